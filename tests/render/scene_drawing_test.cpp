// The edited scene and the editor's marks on the recording device: which
// material each skin is drawn in, the corners and normals sent, the light
// markers' placement, the outlines, labels, bud and path lines.
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <cstring>
#include <cmath>

#include "engine/cls_view.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_records.h"
#include "engine/view_host.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/light_models.h"
#include "render/render_fixture.h"
#include "render/scene_drawing.h"
#include "context/game_context.h"

namespace {

// The index of the last call starting with prefix before index before; -1 when none.
int LastCall(const QStringList& calls, const QString& prefix, int before = -1) {
    // A negative before searches the whole list. Otherwise the entry at before is itself left out,
    // so passing the index of a draw finds the last state set ahead of it.
    const int end = before < 0 ? static_cast<int>(calls.size()) : before;
    for (int i = end - 1; i >= 0; --i)
        if (calls[i].startsWith(prefix)) return i;
    return -1;
}

using render_test::AddSkin;
using render_test::Corner;

// Answers from plain fields, so that a test can change the mode, the dialog or the grid between
// two draws of the same SceneDrawing.
class RecordingSceneWindow : public SceneDrawingWindow {
public:
    int32_t mode() const override { return currentMode; }
    bool StripFormVisible() const override { return dialog; }
    float GridMinor() const override { return minor; }
    int32_t currentMode = 9;
    bool dialog = false;
    float minor = 0.1f;
};

class OneView : public ViewHost {
public:
    ClsView* Currentview() override { return view; }
    // Null until EditorLabels points it at its own view; the other tests here draw without a
    // current view.
    ClsView* view = nullptr;
};

// Marker models of point and spot lights, each using materials 1 and 2.
class RecordingModels : public LightModels {
public:
    // Keeps a reference to the device log, which DrawSubset reads at the moment of each marker's
    // draw.
    explicit RecordingModels(engine_test::DeviceLog& log) : log_(log) {}
    bool UsesMaterial(int16_t type, int16_t m) const override { return (type == 1 || type == 2) && m <= 2; }
    // Copies the world matrix and the material as they stand at the call, since the drawing code
    // goes on to change both. The three lists grow together, so one index means the same draw in
    // each of them.
    void DrawSubset(int16_t type, int16_t m) override {
        drawn << QStringLiteral("%1/%2").arg(type).arg(m);
        worlds.push_back(log_.transforms[D3DTS_WORLD]);
        materials.push_back(log_.material);
    }
    QStringList drawn;
    std::vector<Matrix> worlds;
    std::vector<D3DMaterial> materials;

private:
    engine_test::DeviceLog& log_;
};

// Copies the raw bytes of a draw into typed vertices. Record must be a plain struct laid out as
// the vertices were sent: 96 bytes give three records of 32 bytes. The division drops a partial
// record at the end.
template <class Record>
std::vector<Record> Records(const QByteArray& bytes) {
    std::vector<Record> out(static_cast<size_t>(bytes.size()) / sizeof(Record));
    std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(Record));
    return out;
}

// Compares exactly, which suits colours that are handed on unchanged. A colour worked out anew
// could differ by rounding and fail here.
bool SameColour(const ColourValue& a, const ColourValue& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Differs from every editor tint, so a skin drawn in its library material can't be taken for a
// tinted one.
constexpr ColourValue kLibraryColour{0.3f, 0.6f, 0.9f, 1};

// Tests build a scene through scene or Strip, call Clear, run one method of drawing and then read
// the recorded calls, vertices and events. Materials 1 and 2 are ready for use, and the view host
// and light models are installed for as long as the test runs.
class SceneDrawingTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Three entries for a count of 2: skins name their material from 1, so entry 0 only fills
        // the place.
        for (const char* texture : {"", "pics\\cloth.png", "pics\\wood.png"}) {
            Material m;
            m.texture = QString::fromLatin1(texture);
            m.alpha = 1;
            m.lit = true;
            m.red = kLibraryColour.r;
            m.green = kLibraryColour.g;
            m.blue = kLibraryColour.b;
            m.specular = 20;
            ctx.materials.entries.push_back(m);
        }
        ctx.materials.count = 2;
        InstallViewHost(&viewHost);
        InstallLightModels(&models);
    }
    // The installed pointers refer to members of this fixture, so they are withdrawn before the
    // fixture is destroyed.
    void TearDown() override {
        InstallLightModels(nullptr);
        InstallViewHost(nullptr);
    }
    // Forgets what building the scene or an earlier case recorded, so that counts and indices
    // apply to the next draw alone. The transforms and the current material in the log stay, and
    // so do the lists in models.
    void Clear() {
        Log().calls.clear();
        Log().drawn.clear();
        Log().drawnMaterials.clear();
        events.clear();
    }
    // A triangle strip of n corners along x, material m, in object o.
    int16_t Strip(int n, int16_t m = 1, int16_t o = 0, bool fan = false) {
        // Corners go in pairs along x through the integer division: five of them lie at (0, 0),
        // (0, 0.1), (0.1, 0), (0.1, 0.1) and (0.2, 0). Each carries its index as u, which lets a
        // test recognise it in the vertices sent. The result is the new skin's number, counted
        // from 1.
        std::vector<Corner> corners;
        for (int i = 0; i < n; ++i)
            corners.push_back({Vec3{0.1f * float(i / 2), 0.1f * float(i % 2), 0}, Vec2{float(i), 0}});
        AddSkin(scene, m, fan, o, corners);
        return scene.skins();
    }
    SceneRecord& S() { return scene.Data(); }
    // The line vertices of the one line-list draw.
    std::vector<LineVertex> DrawnLines() {
        // An EXPECT, because ASSERT can't be used in a function that returns a value. With nothing
        // drawn the list comes back empty, and the size check in the calling test stops it before
        // any element is read.
        EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP 2 ")), 1);
        return Log().drawn.empty() ? std::vector<LineVertex>{} : Records<LineVertex>(Log().drawn.back());
    }

    GameContext ctx;
    RecordingSceneWindow window;
    OneView viewHost;
    RecordingModels models{Log()};
    // Declared after window, because members are built in order of declaration and this one is
    // constructed with it.
    SceneDrawing drawing{*engine, pool, window};
    clsscene scene;
};

// One skin is drawn under each combination of flags, dialog and mode, which fixes the order of
// precedence. Degenerate wins everywhere, even with the dialog open or in mode 93. Next, the open
// dialog and modes 91 and 95 show the library material, while 90 and 96 on either side still tint.
// Last, the highlight goes before the selection.
TEST_F(SceneDrawingTest, TintsOfTheEditedSkins) {
    // The order must match the array want in the loop below, which is indexed by these values.
    enum Tint { Library, Yellow, Magenta, Red };
    struct Case {
        const char* what;
        bool highlighted, selected, degenerate, dialog;
        int32_t mode;
        Tint tint;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, 9, Library},
        {"highlighted", true, false, false, false, 9, Yellow},
        {"selected", false, true, false, false, 9, Magenta},
        {"highlighted and selected", true, true, false, false, 9, Yellow},
        {"degenerate and highlighted", true, true, true, false, 9, Red},
        {"material dialog open", true, true, false, true, 9, Library},
        {"dialog open, degenerate", false, false, true, true, 9, Red},
        {"texturing mode 91", true, false, false, false, 91, Library},
        {"texturing mode 95", false, true, false, false, 95, Library},
        {"mode 96", false, true, false, false, 96, Magenta},
        {"mode 90", true, false, false, false, 90, Yellow},
        {"texturing, degenerate", true, false, true, false, 93, Red},
    };
    const int16_t si = Strip(3);
    const EditorMaterials& tints = drawing.Tints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skin& skin = S().Skins[static_cast<size_t>(si)];
        // Skin numbers start at 1, so 0 stands for no highlighted skin.
        S().Highlight.skin = c.highlighted ? si : int16_t{0};
        skin.Selected = c.selected;
        skin.Degenerate = c.degenerate;
        window.dialog = c.dialog;
        window.currentMode = c.mode;
        // Specular light is on before each case, so that switching it off for a tint has to appear
        // as a call. It comes before Clear to keep this call itself out of the log.
        engine->SpecularEnable(true, true);
        Clear();
        drawing.DrawSkinsOfMaterial(S(), 1);
        ASSERT_EQ(Log().drawnMaterials.size(), 1u);
        const ColourValue colour = Log().drawnMaterials[0].Diffuse;
        const ColourValue want[] = {kLibraryColour, tints.Highlight.Diffuse, tints.Selection.Diffuse,
                                    tints.Degenerate.Diffuse};
        EXPECT_TRUE(SameColour(colour, want[c.tint]));
        // A tinted skin is drawn without specular light, which comes back after it.
        const int draw = static_cast<int>(Log().calls.indexOf(Log().Matching(QStringLiteral("DrawPrimitiveUP")).value(0)));
        // Searches backwards from the draw and gives -1 when specular light was not switched off
        // before it, as is expected for the library material.
        const int off = static_cast<int>(Log().calls.lastIndexOf(QStringLiteral("SetRenderState 29 0"), draw));
        EXPECT_EQ(off >= 0, c.tint != Library);
        // The last change of the specular state must be the one that turns it on. For a library
        // draw that made no such change both sides are -1, and the check still holds.
        EXPECT_EQ(LastCall(Log().calls, QStringLiteral("SetRenderState 29 ")),
                  Log().calls.lastIndexOf(QStringLiteral("SetRenderState 29 1")));
    }
}

TEST_F(SceneDrawingTest, EditorMaterialsAndLabelCells) {
    const EditorMaterials& t = drawing.Tints();
    struct Case {
        const D3DMaterial& m;
        ColourValue diffuse;
        float ambient;
    } cases[] = {{t.Highlight, {1, 1, 0, 1}, 0.5f},
                 {t.Plain, {1, 1, 1, 1}, 0.4f},
                 {t.Selection, {1, 0, 1, 1}, 0.5f},
                 {t.Degenerate, {1, 0.1f, 0.1f, 1}, 0.5f}};
    // The ambient colour is the diffuse colour times the factor in the table: the degenerate
    // tint's green of 0.1 gives 0.1 x 0.5 = 0.05.
    for (const Case& c : cases) {
        EXPECT_TRUE(SameColour(c.m.Diffuse, c.diffuse));
        EXPECT_FLOAT_EQ(c.m.Ambient.r, c.diffuse.r * c.ambient);
        EXPECT_FLOAT_EQ(c.m.Ambient.g, c.diffuse.g * c.ambient);
        EXPECT_EQ(c.m.Power, 0);
    }
    // Texture coordinates are picture positions divided by 255. Corners 0 and 3 are opposite, so a
    // cell is 14 units each way: 225 to 239 across for the selected picture and 51 to 65 down for
    // the plain one.
    const LabelPictures& l = drawing.Labels();
    EXPECT_FLOAT_EQ(l.Plain[0].x, 191.0f / 255);
    EXPECT_FLOAT_EQ(l.Highlighted[0].x, 210.0f / 255);
    EXPECT_FLOAT_EQ(l.Selected[0].x, 225.0f / 255);
    EXPECT_FLOAT_EQ(l.Selected[3].x, 239.0f / 255);
    EXPECT_FLOAT_EQ(l.Plain[0].y, 51.0f / 255);
    EXPECT_FLOAT_EQ(l.Plain[3].y, 65.0f / 255);
}

TEST_F(SceneDrawingTest, OnlySkinsOfTheMaterialAndOfVisibleObjectsAreDrawn) {
    // Taken before the object is added, because a new object gets the next number. The hidden
    // object added after it is therefore shown + 1.
    const int16_t shown = S().ObjectCount + 1;
    scene.AddObject(QStringLiteral("shown"), 0, 0, 0, 0);
    scene.AddObject(QStringLiteral("hidden"), 0, 0, 0, 0);
    scene.SetObjectInfo(shown, QStringLiteral("shown"), false, true, false);
    scene.SetObjectInfo(static_cast<int16_t>(shown + 1), QStringLiteral("hidden"), false, false, false);
    // Every skin has a different number of corners, so the triangle count in a draw call tells
    // which one was drawn. The skins of 5 and 6 corners would show up as 3 and 4 triangles.
    Strip(3, 1, 0);
    Strip(4, 1, shown);
    Strip(5, 1, static_cast<int16_t>(shown + 1));
    Strip(6, 2, 0);
    Clear();
    drawing.DrawSkinsOfMaterial(S(), 1);
    // Skins of 3 and 4 corners: one and two triangles.
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")),
              (QStringList{QStringLiteral("DrawPrimitiveUP 5 1 32"), QStringLiteral("DrawPrimitiveUP 5 2 32")}));
    // Alpha blending must be switched off after the last skin, or whatever is drawn next would
    // inherit it.
    EXPECT_GT(Log().calls.lastIndexOf(QStringLiteral("SetRenderState 27 0")),
              LastCall(Log().calls, QStringLiteral("DrawPrimitiveUP")));
}

// A fan sends its normals as stored, but a strip does not: A, B, C, D goes out as A, B, B, B.
// Positions and texture coordinates are sent unchanged for both.
TEST_F(SceneDrawingTest, CornersNormalsAndWinding) {
    const Vec3 A{1, 0, 0}, B{0, 1, 0}, C{0, 0, 1}, D{1, 1, 0};
    struct Case {
        bool fan;
        std::vector<Vec3> stored;
        std::vector<Vec3> sent;
        int type;
    } cases[] = {{false, {A, B, C, D}, {A, B, B, B}, D3DPT_TRIANGLESTRIP},
                 {true, {A, B, C, D}, {A, B, C, D}, D3DPT_TRIANGLEFAN},
                 {false, {C, D, A}, {C, C, C}, D3DPT_TRIANGLESTRIP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fan ? "fan" : "strip");
        const int16_t si = Strip(static_cast<int>(c.stored.size()), 1, 0, c.fan);
        Skin& skin = S().Skins[static_cast<size_t>(si)];
        // Corners within a skin are numbered from 1, hence the shift by one here and in the
        // comparison of the positions below.
        for (size_t i = 0; i < c.stored.size(); ++i) skin.Normals[i + 1] = c.stored[i];
        // Culling is set to none ahead of the draw and outside the log, so the call expected below
        // has to come from the drawing code itself.
        engine->CullMode(D3DCULL_NONE, true);
        Clear();
        drawing.DrawSkinsBuffered(S(), si);
        ASSERT_EQ(Log().drawn.size(), 1u);
        EXPECT_TRUE(Log().calls.contains(QStringLiteral("SetRenderState 22 3")));
        // A strip or a fan of n corners makes n - 2 triangles, so 4 corners are sent as 2.
        EXPECT_TRUE(Log().calls.contains(QStringLiteral("DrawPrimitiveUP %1 %2 32").arg(c.type).arg(c.stored.size() - 2)));
        const std::vector<MeshVertex> v = Records<MeshVertex>(Log().drawn[0]);
        ASSERT_EQ(v.size(), c.sent.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const Vec3 p = S().Vertices[static_cast<size_t>(skin.Indices[i + 1])].Position;
            EXPECT_TRUE(Vec3Equal(Vec3{v[i].x, v[i].y, v[i].z}, p)) << i;
            EXPECT_TRUE(Vec3Equal(Vec3{v[i].nx, v[i].ny, v[i].nz}, c.sent[i])) << i;
            EXPECT_EQ(v[i].u, float(i)) << i;
        }
    }
}

// The limit is tested from both sides: 1502 corners raise error 9 before anything reaches the
// device, and 1501 are still accepted.
TEST_F(SceneDrawingTest, ASkinTooLargeForTheVertexArrayIsAnError) {
    const int16_t si = Strip(1502);
    Clear();
    try {
        drawing.DrawSkinsBuffered(S(), si);
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 0);
    const int16_t most = Strip(1501);
    EXPECT_NO_THROW(drawing.DrawSkinsBuffered(S(), most));
}

TEST_F(SceneDrawingTest, LightMarkersStandAtTheLightFacingAlongIt) {
    // Keeps just the unused entry 0, so the three lights added below are numbered 1 to 3. The
    // highlight, the selection and the order of the draws rely on that.
    S().Lights.resize(1);
    S().LightCount = 0;
    const Vec3 p{0.5f, -1, 2};
    struct Light {
        Vec3 direction;
        int16_t type;
    } lights[] = {{{0, 0, -1}, 1}, {{1, 0, 0}, 2}, {{0, 1, 0}, 3}};
    for (const Light& l : lights) scene.Addlight(p, l.direction, l.type);
    S().Lights[2].Selected = true;
    S().Highlight.light = 1;
    Clear();
    drawing.DrawLights(S());
    // The directional light's model uses no material here: nothing drawn for it.
    EXPECT_EQ(models.drawn, (QStringList{"1/1", "1/2", "2/1", "2/2"}));
    const EditorMaterials& tints = drawing.Tints();
    // Two draws are recorded for each of the first two lights. Entry 0 is therefore the
    // highlighted light 1 with its first material, and entry 3 the selected light 2 with its
    // second.
    EXPECT_TRUE(SameColour(models.materials[0].Diffuse, tints.Highlight.Diffuse));
    EXPECT_TRUE(SameColour(models.materials[3].Diffuse, tints.Selection.Diffuse));
    // Draws 0 and 2 are the first of lights 1 and 2, and i / 2 turns them into entries 0 and 1 of
    // the lights table.
    for (int i : {0, 2}) {
        const Matrix& w = models.worlds[static_cast<size_t>(i)];
        const Vec3 direction = lights[i / 2].direction;
        Vec3 origin, forward, up;
        // Sends the model's origin and its z and y axes through the recorded matrix.
        // TransformCoord applies the translation and TransformNormal leaves it out, so the origin
        // gives the marker's place and the axes give its facing and its scale of 0.2.
        D3DXVec3TransformCoord(origin, {0, 0, 0}, w);
        D3DXVec3TransformNormal(forward, {0, 0, 1}, w);
        D3DXVec3TransformNormal(up, {0, 1, 0}, w);
        EXPECT_NEAR(Vec3Length(Vec3Sub(origin, p)), 0, 1e-5f) << i;
        EXPECT_NEAR(Vec3Length(Vec3Sub(forward, Vec3Scale(direction, 0.2f))), 0, 1e-5f) << i;
        EXPECT_NEAR(Vec3Length(up), 0.2f, 1e-5f) << i;  // a proper frame, even pointing straight down
        EXPECT_NEAR(Vec3Dot(up, direction), 0, 1e-5f) << i;
    }
    // The world matrix must be back at identity, or the next thing drawn would be moved to the
    // last light.
    EXPECT_TRUE(D3DXMatrixIsIdentity(Log().transforms[D3DTS_WORLD]));
}

TEST_F(SceneDrawingTest, BudLines) {
    const int16_t o = static_cast<int16_t>(scene.addvert({0, 0, 0}));
    const int16_t at = static_cast<int16_t>(scene.addvert({1, 0, 0}));
    const int16_t up = static_cast<int16_t>(scene.addvert({0, 0, 1}));
    // BudAt and BudUp apply to the bud added last. The first bud has both lines, the second none
    // and the third only the up line: three lines, or six vertices.
    scene.AddBud(o);
    scene.BudAt(at);
    scene.BudUp(up);
    scene.AddBud(o);  // neither set: no line
    scene.AddBud(o);
    scene.BudUp(up);
    Clear();
    drawing.DrawBuds(S());
    const std::vector<LineVertex> v = DrawnLines();
    ASSERT_EQ(v.size(), 6u);
    const int32_t colours[] = {kBudDirectionColour, kBudDirectionColour, kBudUpColour,
                               kBudUpColour,        kBudUpColour,        kBudUpColour};
    // Only the far end of the first bud's direction line lies at x = 1. Its up line ends in v[3],
    // at z = 1.
    const float ends[] = {0, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].colour, colours[i]) << i;
        EXPECT_EQ(v[i].x, ends[i]) << i;
    }
    EXPECT_EQ(v[3].z, 1);
    // Lighting is off for the lines, because their vertices carry a colour and no normal.
    EXPECT_TRUE(Log().calls.contains(QStringLiteral("SetRenderState 137 0")));
    EXPECT_TRUE(events.contains(QStringLiteral("SetTexture pics\\blank.png 0")));
}

// Highlighting one skin outlines its whole object, even a hidden one, and selected skins are added
// to that. The outlines follow the order of the skin numbers, with the highlighted triangle in a
// colour of its own.
TEST_F(SceneDrawingTest, OutlinesOfHighlightedSelectedAndObjectSkins) {
    const int16_t hidden = static_cast<int16_t>(S().ObjectCount + 1);
    scene.AddObject(QStringLiteral("hidden"), 0, 0, 0, 0);
    scene.SetObjectInfo(hidden, QStringLiteral("hidden"), false, false, false);
    const int16_t highlit = Strip(4, 1, hidden);  // 2 triangles
    const int16_t sameObject = Strip(3, 2, hidden);
    const int16_t selected = Strip(5, 1, 0, true);  // a fan of 3 triangles
    Strip(3);                                       // plain: no outline
    S().Skins[static_cast<size_t>(selected)].Selected = true;
    S().Highlight.skin = highlit;
    // Triangles count from 1, so this is the second of the two in the highlighted strip, and its
    // colour comes second in the expected list.
    S().Highlight.triangle = 2;
    Clear();
    drawing.DrawHighlightSkin(S());
    const std::vector<LineVertex> v = DrawnLines();
    // Three edges of two vertices per outlined triangle: 2 + 1 + 3 triangles.
    ASSERT_EQ(v.size(), 36u);
    std::vector<int32_t> want;
    for (int32_t c : {kHighlitSkinColour, kHighlitTriangleColour, kHighlitSkinColour, kSelectedColour,
                      kSelectedColour, kSelectedColour})
        want.insert(want.end(), 6, c);
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].colour, want[i]) << i;
    // A fan's triangle t has corners 1, t + 1, t + 2: its third triangle's
    // edges run 1-4, 4-5, 5-1.
    const Skin& fan = S().Skins[static_cast<size_t>(selected)];
    const auto at = [&](int corner) { return S().Vertices[static_cast<size_t>(fan.Indices[corner])].Position; };
    // Each triangle takes six line vertices, so the sixth and last one, the fan's third, starts at
    // 5 x 6 = 30.
    const LineVertex* t3 = &v[30];
    EXPECT_TRUE(Vec3Equal(Vec3{t3[0].x, t3[0].y, t3[0].z}, at(1)));
    EXPECT_TRUE(Vec3Equal(Vec3{t3[1].x, t3[1].y, t3[1].z}, at(4)));
    EXPECT_TRUE(Vec3Equal(Vec3{t3[3].x, t3[3].y, t3[3].z}, at(5)));
    EXPECT_TRUE(Vec3Equal(Vec3{t3[5].x, t3[5].y, t3[5].z}, at(1)));
    // Confirms that skins are numbered in the order they were added, which the expected order of
    // colours depends on.
    EXPECT_EQ(sameObject, 2);
    EXPECT_TRUE(events.contains(QStringLiteral("SetTexture pics\\blank.png 0")));
}

TEST_F(SceneDrawingTest, PathLinesAndTheirColours) {
    // Vertices 1 to 4 lie at x = 0 to 3, and each path runs over the first three of them.
    for (int i = 0; i < 4; ++i) scene.addvert({float(i), 0, 0});
    struct Path {
        bool selected;
        int32_t colour;
    } paths[] = {{false, kPathColour}, {true, kSelectedColour}, {false, kHighlitPathColour},
                 {true, kHighlitPathColour}};
    for (int p = 0; p < 4; ++p) {
        scene.AddPath();
        for (int16_t v = 1; v <= 3; ++v) scene.extendpath(v);
        S().Paths[static_cast<size_t>(p + 1)].Selected = paths[p].selected;
    }
    // Path 3 is not selected and path 4 is. Both must take the highlight colour, so the highlight
    // goes before the selection.
    for (int16_t highlit : {3, 4}) {
        SCOPED_TRACE(highlit);
        S().Highlight.path = highlit;
        Clear();
        drawing.DrawEditorLines(S());
        const std::vector<LineVertex> v = DrawnLines();
        ASSERT_EQ(v.size(), 16u);  // two segments a path
        for (int p = 0; p < 4; ++p) {
            const int32_t want = p + 1 == highlit ? kHighlitPathColour
                                 : paths[p].selected ? kSelectedColour
                                                     : kPathColour;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(v[static_cast<size_t>(4 * p + k)].colour, want) << p;
        }
        // The first path's second segment runs from x = 1 to x = 2. A line list shares no
        // vertices, so the joint between two segments is sent twice.
        EXPECT_EQ(v[2].x, 1);
        EXPECT_EQ(v[3].x, 2);
        // Lighting comes back on as the very last call, ready for the lit drawing that follows.
        EXPECT_EQ(Log().calls.back(), QStringLiteral("SetRenderState 137 1"));
    }
}

TEST_F(SceneDrawingTest, ThePathQueueStopsAt20000Vertices) {
    // Two vertices are enough, because a path may pass through the same vertex again and again.
    scene.addvert({0, 0, 0});
    scene.addvert({1, 0, 0});
    scene.AddPath();
    // Alternating vertices: 10001 segments want 20002 line vertices.
    for (int i = 0; i <= 10001; ++i) scene.extendpath(static_cast<int16_t>(1 + i % 2));
    Clear();
    // Unlike a skin with too many corners, a path that is too long raises no error: the first
    // 10000 segments are drawn and the rest is left out. The queue must be empty afterwards, so
    // that the next draw starts from zero.
    EXPECT_NO_THROW(drawing.DrawEditorLines(S()));
    EXPECT_TRUE(Log().calls.contains(QStringLiteral("DrawPrimitiveUP 2 10000 16")));
    EXPECT_EQ(engine->QuedLineVertexCount, 0);
}

TEST_F(SceneDrawingTest, CollisionWhiskerAndEdges) {
    scene.addvert({0, 0, 0});
    scene.addvert({3, 0, 0});
    scene.addvert({0, 3, 0});
    // The vertex arrays and their counter are shared and these methods only add to them, so the
    // test sets the counter by hand and reads the arrays directly.
    engine->BufferedVertexCount = 0;
    drawing.DrawCollisionTriangle(S(), 1, 2, 3, {0, 0, 1});
    ASSERT_EQ(engine->BufferedVertexCount, 2);
    const MeshVertex& base = MeshVerts[0];
    const MeshVertex& tip = MeshVerts[1];
    // The whisker starts at the triangle's centre, (0 + 3 + 0) / 3 = 1 in both x and y, and runs
    // 0.05 along the given normal.
    EXPECT_TRUE(Vec3Equal(Vec3{base.x, base.y, base.z}, (Vec3{1, 1, 0})));
    EXPECT_NEAR(tip.z, 0.05f, 1e-7f);
    EXPECT_TRUE(Vec3Equal(Vec3{tip.nx, tip.ny, tip.nz}, (Vec3{0, 0, 1})));
    EXPECT_EQ(tip.u, 0);

    // The line queue takes 20000 vertices; later edges are dropped.
    engine->BufferedVertexCount = 19998;
    // This edge takes the last two places, 19998 and 19999, and ends at vertex 3, where y is 3.
    // The next edge finds no room and leaves the array as it is.
    drawing.DrawCollisionEdge(S(), 2, 3, kSelectedColour);
    drawing.DrawCollisionEdge(S(), 1, 2, kSelectedColour);
    EXPECT_EQ(engine->BufferedVertexCount, 20000);
    EXPECT_EQ(LineVerts[19999].y, 3);
    engine->BufferedVertexCount = 0;
}

// Puts eight vertices on the x axis, each at the x of its own number, before a camera that looks
// along y. The centre of a drawn label then tells which vertex it belongs to.
class EditorLabels : public SceneDrawingTest {
protected:
    void SetUp() override {
        SceneDrawingTest::SetUp();
        view.camera.Setup({0, -2, 0}, {0, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 1, 1);
        viewHost.view = &view;
        for (int i = 1; i <= 8; ++i) scene.addvert({float(i), 0, 0});
    }
    // The labels drawn: each one's centre x (the vertex number) and picture.
    QStringList Drawn() {
        QStringList out;
        EXPECT_LE(Log().drawn.size(), 1u);
        if (Log().drawn.empty()) return out;
        const std::vector<TexVertex> v = Records<TexVertex>(Log().drawn[0]);
        const LabelPictures& l = drawing.Labels();
        // A label is two triangles, six vertices in all. The first and the sixth are opposite
        // corners, so their midpoint is the centre and the smaller u is the left edge of the
        // picture.
        for (size_t q = 0; q + 5 < v.size(); q += 6) {
            const float x = (v[q].x + v[q + 5].x) / 2;
            const float z = (v[q].z + v[q + 5].z) / 2;
            const float u = std::min(v[q].u, v[q + 5].u);
            // The pictures differ in their left edge, which is compared exactly with the cells of
            // drawing. Whatever is neither plain nor highlighted is reported as selected.
            const char* picture = u == l.Plain[0].x ? "plain" : u == l.Highlighted[0].x ? "highlit" : "selected";
            // A plus marks a label raised above its vertex, as the one for a pocket's aim point
            // is.
            out << QStringLiteral("%1%2 %3").arg(x, 0, 'g', 3).arg(z > 0.005f ? "+" : "").arg(picture);
        }
        return out;
    }
    ClsView view;
};

TEST_F(EditorLabels, GroupsInOrderWithTheirPictures) {
    // Skin over 1, 2, 3 (highlighted); path over 3, 4 (highlighted); vertex 5
    // highlighted, 6 always labelled, 7 selected; 8 a pocket aiming at 2.
    render_test::AddSkinOver(scene, 1, false, 0, {{1, {}}, {2, {}}, {3, {}}});
    scene.AddPath();
    scene.extendpath(3);
    scene.extendpath(4);
    S().Paths[1].Selected = false;
    S().Highlight.skin = 1;
    S().Highlight.path = 1;
    S().Highlight.vertex = 5;
    S().Vertices[6].Flags = 1;
    S().Vertices[7].Selected = true;
    S().Vertices[3].Selected = true;
    S().Vertices[8].Flags = 1;
    S().Vertices[8].AimVertex = 2;
    Clear();
    drawing.DrawEditorLabels(S(), 9);
    // The highlighted skin comes first, then the highlighted path, then the single vertices in
    // order. Nothing is merged: the selected vertex 3 belongs to all three groups and is labelled
    // three times. The aim point of pocket 8 follows as a raised label at vertex 2.
    EXPECT_EQ(Drawn(), (QStringList{"1 plain", "2 plain", "3 selected", "3 selected", "4 plain", "3 selected",
                                    "5 highlit", "6 plain", "7 selected", "8 plain", "2+ selected"}));
    // Drawn without the depth test, which comes back after.
    const int draw = static_cast<int>(Log().calls.indexOf(Log().Matching(QStringLiteral("DrawPrimitiveUP")).value(0)));
    // The last change of the depth state ahead of the draw must be the one that switches it off.
    EXPECT_EQ(LastCall(Log().calls, QStringLiteral("SetRenderState 7 "), draw),
              Log().calls.indexOf(QStringLiteral("SetRenderState 7 0")));
    EXPECT_EQ(LastCall(Log().calls, QStringLiteral("SetRenderState 7 ")),
              Log().calls.lastIndexOf(QStringLiteral("SetRenderState 7 1")));
    EXPECT_TRUE(D3DXMatrixIsIdentity(Log().transforms[D3DTS_WORLD]));
    EXPECT_TRUE(events.contains(QStringLiteral("SetTexture pics\\words.png 0")));
}

// Nothing is highlighted or selected here, so the mode alone decides: 24 labels the last path, 16
// and 8 the last skin, and 9 nothing.
TEST_F(EditorLabels, WhatIsUnderConstructionByMode) {
    // The last path over 1, 2; the last skin a fan over 3..7.
    scene.AddPath();
    scene.extendpath(1);
    scene.extendpath(2);
    S().Paths[1].Selected = false;
    render_test::AddSkinOver(scene, 1, true, 0, {{3, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {}}});
    struct Case {
        int32_t mode;
        QStringList labels;
    } cases[] = {{24, {"1 plain", "2 plain"}},
                 {16, {"3 plain", "4 plain", "5 plain", "6 plain", "7 plain"}},
                 {8, {"3 plain", "4 plain", "5 plain", "6 plain", "7 plain"}},
                 {9, {}}};
    for (const Case& c : cases) {
        Clear();
        drawing.DrawEditorLabels(S(), c.mode);
        EXPECT_EQ(Drawn(), c.labels) << c.mode;
    }
}

TEST_F(EditorLabels, AllVerticesAndABudsThree) {
    S().Vertices[8].AimVertex = 2;
    scene.AddBud(3);
    scene.BudAt(4);
    scene.AddBud(5);  // no direction or up vertex
    engine->BufferedVertexCount = 0;
    drawing.LabelAllVertices(S());
    // These methods only queue their labels, six vertices each, so the counter shows how many were
    // made. Nine labels give 54, and the counter is cleared by hand before each call.
    EXPECT_EQ(engine->BufferedVertexCount, 6 * 9);  // eight vertices and one pocket aim point
    engine->BufferedVertexCount = 0;
    drawing.LabelBud(S(), 1);
    // The first bud has its own vertex and a direction but no up vertex, which makes two labels.
    // The second has only its own vertex and gets one.
    EXPECT_EQ(engine->BufferedVertexCount, 6 * 2);
    engine->BufferedVertexCount = 0;
    drawing.LabelBud(S(), 2);
    EXPECT_EQ(engine->BufferedVertexCount, 6);
    engine->BufferedVertexCount = 0;
}

TEST_F(EditorLabels, SizedByTheGridAndFacingTheCamera) {
    // One selected vertex gives a single label, so the extremes over all vertices sent are the
    // edges of that label.
    S().Vertices[1].Selected = true;
    for (float minor : {0.1f, 0.5f}) {
        window.minor = minor;
        Clear();
        drawing.DrawEditorLabels(S(), 9);
        ASSERT_EQ(Log().drawn.size(), 1u);
        const std::vector<TexVertex> v = Records<TexVertex>(Log().drawn[0]);
        float xs[2] = {v[0].x, v[0].x}, zs[2] = {v[0].z, v[0].z};
        for (const TexVertex& t : v) {
            xs[0] = std::min(xs[0], t.x);
            xs[1] = std::max(xs[1], t.x);
            zs[0] = std::min(zs[0], t.z);
            zs[1] = std::max(zs[1], t.z);
            EXPECT_EQ(t.y, 0);  // square to the camera looking along y
        }
        // A label's side is two fifths of the minor grid step: 0.04 for a step of 0.1 and 0.2 for
        // 0.5.
        EXPECT_NEAR(xs[1] - xs[0], 2 * minor / 5, 1e-6f) << minor;
        EXPECT_NEAR(zs[1] - zs[0], 2 * minor / 5, 1e-6f) << minor;
    }
}

}  // namespace
