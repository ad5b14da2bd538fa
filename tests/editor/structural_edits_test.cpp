// Structural edits on small scenes: deleting the selection, grouping and
// releasing skins, cutting strips and fans, clearing pockets, and the head,
// foot and buds keeping their vertices when lower vertices go.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "editor/structural_edits.h"
#include "editor/undo_ring.h"
#include "engine/cls_camera.h"
#include "foundation/random.h"
#include "physics/table_load_fixture.h"
#include "platform/system/desktop.h"
#include "rules/modes.h"
#include "scene/scene_arrays.h"
#include "support/quiet_mode_window.h"

namespace {

class HelpLines : public QuietModeWindow {
public:
    void ShowHelp(const QString& text, const QString& cssClass) override { help << cssClass + QStringLiteral(": ") + text; }
    QStringList help;
};

class StructuralEditsTest : public ::testing::Test, protected TableLoadFixture {
protected:
    StructuralEditsTest() {
        Undo() = UndoRing{};
        InPlay().Scene = scene;
        InstallModeWindow(&lines);
        // The camera looks straight down from z = 10 with y up, so the vertical segments used for
        // cutting run along its line of sight.
        camera.Setup({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.1f, 100, 0.8f, 1, 0);
    }
    ~StructuralEditsTest() override {
        // lines is a member and dies after this body, so the installed pointer has to be withdrawn
        // here first.
        InstallModeWindow(nullptr);
        Undo() = UndoRing{};
    }

    SceneRecord& S() { return scene->Data(); }
    Skin& SkinOf(int i) { return S().Skins[size_t(i)]; }
    // A skin of object o (0: none) over the given vertices.
    int16_t SkinOn(const std::vector<int16_t>& verts, int16_t o = 0, bool isfan = false) {
        const int16_t si = scene->Addskin(1, isfan, o);
        // Texture u is the vertex number, which lets a test follow a coordinate to its vertex
        // after a cut.
        for (int16_t v : verts) scene->Continueskin(v, {float(v), 0}, {0, 0, 1});
        return si;
    }
    int16_t Vert(const Vec3& p) { return static_cast<int16_t>(scene->addvert(p)); }
    std::vector<int> Indices(int si) {
        std::vector<int> out;
        for (int k = 1; k <= SkinOf(si).VertexCount; ++k) out.push_back(SkinOf(si).Indices[size_t(k)]);
        return out;
    }
    int16_t Object(const char* name) { return scene->AddObject(QString::fromLatin1(name), 0, 0, 0, 0); }

    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
    HelpLines lines;
    ClsCamera camera;
};

TEST_F(StructuralEditsTest, DeletingTheSelectionKeepsWhatOthersStillUse) {
    // Skins 1 (object 1) and 2 (object 2) share vertices 2 and 3; a path over
    // 5 and 6; a free vertex 7; two lights.
    for (int i = 0; i < 7; ++i) Vert({float(i), float(i % 2), 0});
    const int16_t a = Object("a"), b = Object("b");
    SkinOn({1, 2, 3}, a);
    SkinOn({2, 3, 4}, b);
    scene->AddPath();
    scene->extendpath(5);
    scene->extendpath(6);
    scene->Addlight({0, 0, 1}, {0, 0, -1}, 1);
    scene->UpdateSkins(true);
    SkinOf(1).Selected = true;
    S().Paths[1].Selected = true;
    // Vertices 2 and 3 are selected too although skin 2, which uses them, is not; selection alone
    // must not delete a vertex that is still in use.
    for (int v : {1, 2, 3, 5, 7}) S().Vertices[size_t(v)].Selected = true;
    S().Lights[1].Selected = true;

    DeleteSelectedSkins(*scene);
    EXPECT_TRUE(QFile::exists(folders.dataFolder + QStringLiteral("undo0")));
    // Vertices 1, 5 and 7 go; 2 and 3 stay for skin 2; 4 and 6 were not selected.
    EXPECT_EQ(S().VertexCount, 4);
    ASSERT_EQ(S().SkinCount, 1);
    // Skin 2 was 2, 3, 4. With vertex 1 gone its numbers drop by one, and old vertex 2, at x = 1,
    // is now vertex 1.
    EXPECT_EQ(Indices(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scene->GetVertexPosition(1).x, 1.0f);
    EXPECT_EQ(S().PathCount, 0);
    EXPECT_EQ(S().LightCount, 1);
    EXPECT_TRUE(calls.contains(QStringLiteral("ApplyAllLights 4")));
    // Object a lost its only skin and went; b is now object 1.
    ASSERT_EQ(scene->objects(), 1);
    EXPECT_EQ(scene->GetObject(1).name, QStringLiteral("b"));
    // Objects close up as well, so the skin's own link has to be lowered from 2 to 1.
    EXPECT_EQ(SkinOf(1).ObjectIndex, 1);

    // The last object's last skin takes the object with it.
    SkinOf(1).Selected = true;
    DeleteSelectedSkins(*scene);
    EXPECT_EQ(scene->objects(), 0);
}

TEST_F(StructuralEditsTest, GroupingAndReleasingSkins) {
    for (int i = 0; i < 4; ++i) Vert({float(i), float(i % 2), 0});
    const int16_t o1 = Object("one"), o2 = Object("two"), o3 = Object("three");
    SkinOn({1, 2, 3}, o1);
    SkinOn({2, 3, 4}, o2);
    SkinOn({1, 3, 4}, o2);
    SkinOn({1, 2, 4}, o3);
    scene->UpdateSkins(true);

    GroupIntoObject(*scene, QStringLiteral("nothing"), 0, 0, 0);
    EXPECT_EQ(scene->objects(), 3);

    SkinOf(2).Selected = SkinOf(3).Selected = true;
    // Both skins of object 2 move out, so "two" is left empty and goes, "three" moves down to 2
    // and the new object becomes 3. The count is 3 before and after, which is why the names are
    // checked.
    GroupIntoObject(*scene, QStringLiteral("moved"), 1, 2, 3);
    ASSERT_EQ(scene->objects(), 3);
    EXPECT_EQ(scene->GetObject(1).name, QStringLiteral("one"));
    EXPECT_EQ(scene->GetObject(2).name, QStringLiteral("three"));
    EXPECT_EQ(scene->GetObject(3).name, QStringLiteral("moved"));
    EXPECT_EQ(scene->GetObject(3).ip2, 2);
    EXPECT_EQ(SkinOf(2).ObjectIndex, 3);
    EXPECT_EQ(SkinOf(4).ObjectIndex, 2);

    // The skins return to object 0, none, and "moved", now empty, is removed. They stay selected,
    // so the material below reaches them but not skin 1.
    Explode(*scene);
    EXPECT_EQ(SkinOf(2).ObjectIndex, 0);
    EXPECT_EQ(scene->objects(), 2);
    SetSelectedStripsMaterial(*scene, 7);
    EXPECT_EQ(SkinOf(3).MaterialIndex, 7);
    EXPECT_EQ(SkinOf(1).MaterialIndex, 1);
}

TEST_F(StructuralEditsTest, CuttingStripsAndFans) {
    const auto down = [](float x, float y) { return Segment{{x, y, 9}, {x, y, -9}}; };
    // For a strip cut at triangle t, the first part keeps everything up to place t + 2 and the
    // second starts with places t + 1 and t + 2: at 2, places 1 to 4 stay and 3 to 6 form the new
    // skin.
    const struct {
        const char* name;
        bool isfan;
        Vec2 at;
        std::vector<int> kept, cut;
        const char* help;
        int beeps;
    } cases[] = {
        {"strip at 2", false, {0.6f, 0.7f}, {1, 2, 3, 4}, {3, 4, 5, 6}, "help: Cut at trinagle 2", 0},
        {"strip at its last", false, {1.7f, 0.7f}, {1, 2, 3, 4, 5, 6}, {}, "help: Thats already the last triangle ", 1},
        {"fan at 2", true, {0.3f, 0.7f}, {1, 2, 3, 4}, {1, 4, 5, 6}, nullptr, 0},
        {"nothing there", false, {5, 5}, {1, 2, 3, 4, 5, 6}, {}, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *scene = clsscene{};
        lines.help.clear();
        // Triangle 2 is vertices 2, 3, 4; (0.6, 0.7) lies beyond the diagonal x + y = 1 and so
        // inside it. (1.7, 0.7) falls in triangle 4 (4, 5, 6), the last, leaving nothing to cut
        // off.
        const std::vector<Vec3> strip{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
        // Triangle 2 of the fan is 1, 3, 4 and holds (0.3, 0.7). The new fan needs the centre as
        // well as the shared rim vertex, so it is 1, 4, 5, 6.
        const std::vector<Vec3> fan{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
        for (const Vec3& p : c.isfan ? fan : strip) Vert(p);
        SkinOn({1, 2, 3, 4, 5, 6}, 0, c.isfan);
        scene->UpdateSkins(true);
        const int beeps = platform::BeepCount();

        CutAtTriangle(*scene, down(c.at.x, c.at.y), camera);
        EXPECT_EQ(Indices(1), c.kept);
        ASSERT_EQ(S().SkinCount, c.cut.empty() ? 1 : 2);
        if (!c.cut.empty()) {
            EXPECT_EQ(Indices(2), c.cut);
            EXPECT_EQ(SkinOf(2).isfan, c.isfan);
            // cut counts from 0 and TexCoords from 1, so both name the new skin's second vertex;
            // its u of 4 shows that the coordinates went along with the vertices.
            EXPECT_EQ(SkinOf(2).TexCoords[2].x, float(c.cut[1]));
        }
        EXPECT_EQ(lines.help, c.help ? QStringList{QString::fromLatin1(c.help)} : QStringList{});
        EXPECT_EQ(platform::BeepCount() - beeps, c.beeps);
    }
}

TEST_F(StructuralEditsTest, ClearingSixPockets) {
    for (int i = 0; i < 12; ++i) Vert({float(i), 0, 0});
    for (int16_t p = 1; p <= 6; ++p) scene->SetPocketAimPoint(p, static_cast<int16_t>(p + 6));
    ClearPockets(*scene);
    // All twelve are checked, so a link left at either end of a pair would show.
    for (int v = 1; v <= 12; ++v) EXPECT_EQ(S().Vertices[size_t(v)].AimVertex, 0);
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral(": Cleared 6 pockets")));
}

TEST_F(StructuralEditsTest, OldOptimizeWeldsSkinsToTheMidpointAndDeletesNothing) {
    Vert({0, 0, 0});
    Vert({0.0004f, 0, 0});
    Vert({1, 0, 0});
    Vert({1.0004f, 0, 0});
    SkinOn({1, 3, 4});
    scene->AddPath();
    scene->extendpath(1);
    // The pairs 1, 2 and 3, 4 lie 0.0004 apart, within the 0.001; the two pairs are about 1 apart
    // and stay separate.
    oldOptimize(*scene, 0.001f);
    EXPECT_EQ(S().VertexCount, 4);
    EXPECT_EQ(Indices(1), (std::vector<int>{2, 4, 4}));
    // 2 moved halfway to the skin's 1; 4 to 3; the paths keep theirs.
    EXPECT_FLOAT_EQ(scene->GetVertexPosition(2).x, 0.0002f);
    EXPECT_FLOAT_EQ(scene->GetVertexPosition(4).x, 1.0002f);
    EXPECT_EQ(S().Paths[1].Indices[1], 1);
    // The vertices that were replaced, 1 and 3, are left selected, while the ones the skin now
    // uses are not.
    EXPECT_TRUE(S().Vertices[1].Selected && S().Vertices[3].Selected);
    EXPECT_FALSE(S().Vertices[2].Selected || S().Vertices[4].Selected);
}

TEST_F(StructuralEditsTest, GrowingBudsFromASeededGenerator) {
    // The stalk: two points up its z axis; the leaf: three.
    QDir().mkpath(folders.programFolder + QStringLiteral("tables"));
    const QString stalkFile = folders.programFolder + QStringLiteral("tables/stalk.scn");
    clsscene stalk;
    stalk.addvert({0, 0, 0});
    stalk.addvert({0, 0, 1});
    stalk.save(stalkFile, 0, {});
    clsscene leaf;
    for (float x : {0.0f, 0.1f, 0.2f}) leaf.addvert({x, 0, 0});
    leaf.save(folders.programFolder + QStringLiteral("tables/leaf.scn"), 0, {});

    // Bud 1 at (1, 1, 0) pointing along x, up z; bud 2 grown already.
    auto budAt = [&](clsscene& s, const Vec3& o) {
        // BudAt and BudUp are not told which bud they mean, so they must directly follow its
        // AddBud. A bud takes three vertices.
        s.AddBud(static_cast<int16_t>(s.addvert(o, 1)));
        s.BudAt(static_cast<int16_t>(s.addvert(Vec3Add(o, {1, 0, 0}), 1)));
        s.BudUp(static_cast<int16_t>(s.addvert(Vec3Add(o, {0, 0, 1}), 1)));
    };
    budAt(*scene, {1, 1, 0});
    budAt(*scene, {5, 5, 0});
    S().Buds[2].Grown = -1;
    // Copied before the first growth so that the same starting state can be grown twice.
    const clsscene before = *scene;

    auto grow = [&](clsscene& s) {
        RandomSource seeded(7);
        SetRandomSource(&seeded);
        growbuds(s, 1);
        // seeded lives only inside this call, so the global pointer must be cleared before it
        // goes.
        SetRandomSource(nullptr);
    };
    grow(*scene);
    EXPECT_TRUE(QFile::exists(folders.dataFolder + QStringLiteral("undo0")));
    // Six vertices belong to the two buds and two to one stalk; bud 2, marked grown, adds nothing,
    // and no leaf point is added.
    ASSERT_EQ(S().VertexCount, 8);
    EXPECT_EQ(S().Buds[1].Grown, -1);
    // A stalk at full size on day 1, rooted at the bud, turned at random.
    const Vec3 root = scene->GetVertexPosition(7), tip = scene->GetVertexPosition(8);
    EXPECT_NEAR(Vec3Dist(root, {1, 1, 0}), 0, 1e-5f);
    EXPECT_NEAR(Vec3Dist(tip, root), 1, 1e-5f);
    // The same seed grows the same plant.
    clsscene again = before;
    grow(again);
    EXPECT_EQ(again.GetVertexPosition(8).x, tip.x);
    EXPECT_EQ(again.GetVertexPosition(8).z, tip.z);

    // A missing part is reported; the bud still counts as grown.
    QFile::remove(stalkFile);
    budAt(*scene, {3, 3, 0});
    // Counted after the new bud's own three vertices, so equality means the growth added none.
    const int16_t verts = S().VertexCount;
    grow(*scene);
    EXPECT_EQ(S().VertexCount, verts);
    EXPECT_EQ(S().Buds[3].Grown, -1);
    ASSERT_FALSE(window.plainMessages.isEmpty());
    EXPECT_TRUE(window.plainMessages.last().endsWith(QStringLiteral("stalk.scn is missing")));
}

}  // namespace
