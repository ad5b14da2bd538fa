// The editor's whole walk in the real main window, on a scratch copy of the
// program folder and a fresh data folder, as a person makes it: in design
// mode the pointer in the Cue Cam highlights a skin of a rail, a press
// selects it and a drag with snapping on moves it by whole grid steps; a
// Shift+click selects a skin of the bed and Shift+Up slides its texture.
// "!Save" writes the table as "mytable", "&Load Table" draws its picture
// from the table's own cue camera, a press on the picture loads it with the
// moved vertices and slid coordinates, Shift+Esc makes it ready for play, a
// guest's shot is played on it to the referee's verdict, and a new window on
// the same data folder starts on it. With FELTMARK_SHOTS set to a folder the
// pictures are saved there for a person to look at: design_walk_edits.png
// (the highlight and the selection), table_chooser.png and
// table_reloaded_in_play.png.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <set>

#include "engine/cls_grid.h"
#include "foundation/foundation_state.h"
#include "physics/table_in_play.h"
#include "rules/shot_control_state.h"
#include "scene/cls_scene.h"
#include "shell/table_chooser.h"
#include "shell/table_thumbnail.h"
#include "design_cue_cam.h"
#include "guest_shot.h"
#include "program_folder_copy.h"
#include "table_thumbnail_press.h"

namespace {

class EditorWalkTest : public DesignCueCamTest {
protected:
    // A copy of the build's program folder (ending in "/").
    QString CopyProgramFolder() { return CopyBuiltProgramFolder(copy_.path()); }
    static TableChooser* OpenChooser() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TableChooser*>(w); c && c->isVisible() && !c->Unloaded()) return c;
        return nullptr;
    }
    // The corners and texture coordinates of skin si.
    static std::vector<Vec3> Corners(const SceneRecord& s, int16_t si) {
        const Skin& k = s.Skins[size_t(si)];
        std::vector<Vec3> out;
        for (int i = 1; i <= k.VertexCount; ++i) out.push_back(s.Vertices[size_t(k.Indices[size_t(i)])].Position);
        return out;
    }
    static std::vector<Vec2> Coords(const SceneRecord& s, int16_t si) {
        const Skin& k = s.Skins[size_t(si)];
        std::vector<Vec2> out;
        for (int i = 1; i <= k.VertexCount; ++i) out.push_back(k.TexCoords[size_t(i)]);
        return out;
    }
    // Whether v lies on the grid's lattice of Minor steps.
    static bool OnLattice(float v) {
        const float steps = v / Grid().Minor;
        return std::fabs(steps - std::round(steps)) < 1e-3f;
    }

private:
    QTemporaryDir copy_;
};

TEST_F(EditorWalkTest, EditsSavedLoadedAndPlayed) {
    const QString program = CopyProgramFolder();
    const Vec3 offset{0, -0.2f, 0};
    const Vec2 slide{0, Grid().Minor / 10};
    int16_t rail = 0, bed = 0;
    std::vector<Vec3> railCorners;
    std::vector<Vec2> bedCoords;
    {
        Holder holder({QStringLiteral("/p=") + program}, ProgramDir());
        DesignCueCam(holder);
        if (HasFatalFailure()) return;
        ASSERT_EQ(Shared().ProgramFolder, program);
        AreaHand hand(holder);
        clsscene& scene = *InPlay().Scene;
        SceneRecord& s = scene.Data();
        const int verts = scene.verts();

        // The pointer over the near rail, beyond the cushion, highlights a
        // skin of the rail.
        const Vec3 onRail{-0.6f, -0.98f, 0.01f};
        const QPointF at = hand.Over(CameraTypeCue, onRail);
        hand.MoveTo(at);
        rail = s.Highlight.skin;
        ASSERT_GT(rail, 0);
        for (const Vec3& p : Corners(s, rail)) EXPECT_LT(p.y, -0.91f) << "a skin away from the bed";
        EXPECT_FALSE(s.Skins[size_t(rail)].Selected);
        railCorners = Corners(s, rail);

        // G turns snapping on; a click selects the skin and picks it up at a
        // point of the grid's lattice.
        TypeKey(holder, 'G', Qt::Key_G);
        ASSERT_TRUE(Grid().SnapOn);
        hand.Click(at);
        ASSERT_EQ(Modes().mode, kEditorDrag);
        EXPECT_TRUE(s.Skins[size_t(rail)].Selected);
        const Vec3 pick = ShotControl().PickPoint;
        EXPECT_TRUE(OnLattice(pick.x) && OnLattice(pick.y)) << pick.x << ", " << pick.y;

        // The pointer carried near the lattice point two steps outwards: the
        // rail goes exactly there; a click puts it down.
        const Vec3 aim = Vec3Add(Vec3Add(pick, offset), Vec3{0.02f, 0.03f, 0});
        const QPointF to = hand.Over(CameraTypeCue, aim);
        hand.MoveTo(to);
        const Vec3 moved = Vec3Sub(ShotControl().MousePoint, pick);
        EXPECT_NEAR(moved.x, offset.x, 1e-4f);
        EXPECT_NEAR(moved.y, offset.y, 1e-4f);
        hand.Click(to);
        EXPECT_EQ(Modes().mode, kEditorPick);
        const std::vector<Vec3> dragged = Corners(s, rail);
        ASSERT_EQ(dragged.size(), railCorners.size());
        for (size_t i = 0; i < dragged.size(); ++i) {
            EXPECT_NEAR(dragged[i].x, railCorners[i].x + offset.x, 1e-4f);
            EXPECT_NEAR(dragged[i].y, railCorners[i].y + offset.y, 1e-4f);
            EXPECT_EQ(dragged[i].z, railCorners[i].z);
        }
        railCorners = dragged;
        TypeKey(holder, 'G', Qt::Key_G);
        EXPECT_FALSE(Grid().SnapOn);

        // A Shift+click on the bed selects the skin there without picking it
        // up; Shift+Up slides its texture a tenth of a grid step.
        const QPointF overBed = hand.Over(CameraTypeCue, {0.2f, 0.3f, 0});
        hand.MoveTo(overBed);
        bed = s.Highlight.skin;
        ASSERT_GT(bed, 0);
        ASSERT_NE(bed, rail);
        hand.Click(overBed, Qt::ShiftModifier);
        EXPECT_EQ(Modes().mode, kEditorPick);
        ASSERT_TRUE(s.Skins[size_t(bed)].Selected);
        const std::vector<Vec2> before = Coords(s, bed);
        TypeKey(holder, 38, Qt::Key_Up, Qt::ShiftModifier);
        bedCoords = Coords(s, bed);
        ASSERT_EQ(bedCoords.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_FLOAT_EQ(bedCoords[i].x, before[i].x + slide.x);
            EXPECT_FLOAT_EQ(bedCoords[i].y, before[i].y + slide.y);
        }

        // With the pointer on the moved rail the window shows it highlighted
        // (yellow) and the bed's skin selected (magenta) in the Cue Cam.
        hand.MoveTo(hand.Over(CameraTypeCue, Vec3Add(onRail, offset)));
        EXPECT_EQ(s.Highlight.skin, rail);
        const QImage edits = Frames(holder);
        Save(edits, "design_walk_edits.png");
        const QRect cue = ViewRect(holder, holder.ViewSet()->FindView(CameraTypeCue)).adjusted(4, 4, -4, -4);
        EXPECT_GT(CountPixels(edits, cue, [](int r, int g, int b) { return r > 200 && g > 200 && b < 90; }), 50);
        EXPECT_GT(CountPixels(edits, cue, [](int r, int g, int b) { return r > 180 && b > 180 && g < 90; }), 50);

        // "!Save" proposes the table last loaded; it is saved as "mytable".
        holder.Item(QStringLiteral("MnuSaveDesign"))->trigger();
        TableChooser* chooser = OpenChooser();
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Save as ...."));
        EXPECT_EQ(chooser->TxtFilename->text(), QStringLiteral("snooker7.scn"));
        chooser->TxtFilename->setText(QStringLiteral("mytable"));
        chooser->BtnGo_Click();
        EXPECT_TRUE(chooser->Unloaded());
        const QString tables = program + QStringLiteral("tables/");
        ASSERT_TRUE(QFile::exists(tables + QStringLiteral("mytable.scn")));
        EXPECT_FALSE(QFile::exists(tables + QStringLiteral("mytable.bmp")));
        QCoreApplication::processEvents();

        // "&Load Table" draws the missing picture from the saved table.
        holder.Item(QStringLiteral("mnuLoadTable"))->trigger();
        chooser = OpenChooser();
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(holder.EditingTable());
        const QImage picture(tables + QStringLiteral("mytable.bmp"));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(128, 128));
        std::set<QRgb> colours;
        for (int y = 0; y < 128; y += 4)
            for (int x = 0; x < 128; x += 4) colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 10u) << "a picture of the table, not one colour";
        EXPECT_EQ(InPlay().Scene.get(), &scene) << "the table in play is back after the pictures";
        TableThumbnail* mine = nullptr;
        for (size_t i = 1; i < chooser->Thumb.size(); ++i)
            if (chooser->Thumb[i]->isVisible() && chooser->Thumb[i]->BaseFileName == QStringLiteral("mytable"))
                mine = chooser->Thumb[i];
        ASSERT_TRUE(mine);
        EXPECT_FALSE(mine->thumbnail->Picture().isNull());
        chooser->resize(707, 470);
        QCoreApplication::processEvents();
        Save(chooser->grab().toImage(), "table_chooser.png");

        // A press on the picture loads the saved table with the moved skin
        // and the slid texture; the editor keeps running on it.
        PressOn(mine);
        EXPECT_TRUE(chooser->Unloaded());
        ASSERT_TRUE(InPlay().Scene);
        EXPECT_EQ(InPlay().Venue, QStringLiteral("mytable.scn"));
        const SceneRecord& loaded = InPlay().Scene->Data();
        EXPECT_EQ(InPlay().Scene->verts(), verts);
        ASSERT_GE(loaded.SkinCount, std::max(rail, bed));
        const std::vector<Vec3> reloaded = Corners(loaded, rail);
        ASSERT_EQ(reloaded.size(), railCorners.size());
        for (size_t i = 0; i < reloaded.size(); ++i) {
            EXPECT_FLOAT_EQ(reloaded[i].x, railCorners[i].x);
            EXPECT_FLOAT_EQ(reloaded[i].y, railCorners[i].y);
            EXPECT_FLOAT_EQ(reloaded[i].z, railCorners[i].z);
        }
        const std::vector<Vec2> coords = Coords(loaded, bed);
        ASSERT_EQ(coords.size(), bedCoords.size());
        for (size_t i = 0; i < coords.size(); ++i) {
            EXPECT_FLOAT_EQ(coords[i].x, bedCoords[i].x);
            EXPECT_FLOAT_EQ(coords[i].y, bedCoords[i].y);
        }
        EXPECT_TRUE(holder.EditingTable());
        EXPECT_EQ(Hive().GetValue(QStringLiteral("StartTable"), QString()), QStringLiteral("mytable.scn"));

        // Shift+Esc makes the table of the reloaded scene, the white in
        // hand; a guest's shot on it is played to rest and ruled.
        ShiftEscape(holder);
        HideBoxes();
        EXPECT_FALSE(holder.EditingTable());
        ASSERT_EQ(Modes().mode, kBallInHand);
        ASSERT_TRUE(MainPass(holder));
        GuestShot shot;
        PlayGuestShot(holder, shot);
        if (HasFatalFailure()) return;
        EXPECT_NE(shot.atRest, shot.struckFrom);
        Save(Settled(holder), "table_reloaded_in_play.png");
    }

    // A new window on the same data folder starts on the table last loaded.
    Holder again({QStringLiteral("/p=") + program}, ProgramDir());
    Show(again);
    MainStart(again);
    for (int i = 0; i < 20 && InPlay().Venue != QStringLiteral("mytable.scn"); ++i) {
        again.DoEvents();
        clock.Advance(0.05);
        ASSERT_TRUE(MainPass(again));
    }
    EXPECT_EQ(InPlay().Venue, QStringLiteral("mytable.scn"));
}

}  // namespace
