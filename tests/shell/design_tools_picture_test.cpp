// The "!Design" menu on the start table in design mode: its items in order,
// the menu open on screen, tools entered from it, the snap tick, the align
// tool's refusal without a selection, and a strip drawn with the strip tool
// in the Overhead view. With FELTMARK_SHOTS set to a folder the screen with
// the menu open and the window with the strip are saved there as
// design_menu_open.png and design_strip.png, for a person to look at.
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "box_recorder.h"
#include "engine/camera_type.h"
#include "engine/cls_grid.h"
#include "input/window_mouse.h"
#include "physics/table_in_play.h"
#include "rules/modes.h"
#include "scene/cls_scene.h"
#include "window_picture_fixture.h"

namespace {

class DesignToolsPictureTest : public WindowPictureTest {
protected:
    // The captions of a menu's items, a submenu's items after its own
    // caption, indented.
    static QStringList Captions(const QMenu* menu, const QString& indent = {}) {
        QStringList out;
        for (QAction* a : menu->actions()) {
            out << indent + a->text();
            if (a->menu()) out << Captions(a->menu(), indent + QStringLiteral("  "));
        }
        return out;
    }
    // A press and release of the left button at world point p of view i.
    static void ClickAt(Holder& holder, int16_t i, const Vec3& p) {
        ClsView& view = holder.ViewSet()->view(i);
        const Vec3 s = view.Toscreen(p);
        const RECT r = view.FormRect();
        const float x = s.x + static_cast<float>(r.Left), y = s.y + static_cast<float>(r.Top);
        Form_MouseMove(0, 0, x, y);
        Form_MouseDown(1, 0, x, y);
        Form_MouseUp(1, 0, x, y);
    }
};

TEST_F(DesignToolsPictureTest, TheDesignMenuAndAStripDrawnWithIt) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    QAction* design = holder.Item(QStringLiteral("MnuDesign"));
    ASSERT_TRUE(design && design->menu());
    EXPECT_FALSE(design->isVisible());
    ShiftEscape(holder);
    HideBoxes();
    ASSERT_TRUE(holder.EditingTable());
    EXPECT_TRUE(design->isVisible());
    EXPECT_EQ(design->text(), "!Design");
    EXPECT_EQ(Captions(design->menu()),
              (QStringList{"!New Table", "!Table from parameters", "!Grid", "  !Reset", "  !Size",
                           "  !Align By 3 points", "  !Align with triangle", "  !Snap (G)", "!Add Pockets",
                           "!Add Strips", "!Add Fans", "!Repeat", "  !Reflect Vertical", "  !Reflect Horizontal",
                           "  !Repeat In a line", "  !Repeat  in an arc", "!Thicken", "!Head/Foot", "!Add Path",
                           "!Revolve", "!Extrude", "!Group Into Object", "!Flatten Into Object",
                           "!Explode Object(s)", "!Align", "!Save", "!Insert fom file", "!Add Lights", "!Optimize",
                           "!Add Vertices", "!Rotate", "!Project Texture", "!Add Bud", "!Redefine Pockets"}));

    // The menu open over the table, as the screen shows it.
    Frames(holder);
    holder.menuBar()->setActiveAction(design);
    for (int i = 0; i < 20; ++i) holder.DoEvents();
    EXPECT_TRUE(design->menu()->isVisible());
    const QImage open = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    Save(open, "design_menu_open.png");
    design->menu()->close();
    holder.DoEvents();

    // Tools: slot 2 replaces a running tool, slot 0 pushes above it.
    holder.Item(QStringLiteral("MnuAddPockets"))->trigger();
    EXPECT_EQ(Modes().mode, kPocketCentre);
    EXPECT_EQ(Modes().ModeStackPointer, 2);
    holder.Item(QStringLiteral("MnuAddLights"))->trigger();
    EXPECT_EQ(Modes().mode, kLightPosition);
    EXPECT_EQ(Modes().ModeStackPointer, 3);
    // The snap tick follows the grid's snapping.
    QAction* snap = holder.Item(QStringLiteral("MnuGridSnap"));
    const bool snapping = Grid().SnapOn;
    snap->trigger();
    EXPECT_EQ(Grid().SnapOn, !snapping);
    EXPECT_EQ(snap->isChecked(), !snapping);
    snap->trigger();
    EXPECT_EQ(snap->isChecked(), snapping);
    // The align tool wants a selection first.
    clsscene& scene = *InPlay().Scene;
    for (int v = 1; v <= scene.verts(); ++v) scene.Data().Vertices[size_t(v)].Selected = false;
    {
        BoxRecorder recorder;
        holder.Item(QStringLiteral("MnuAlign"))->trigger();
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_TRUE(recorder.boxes[0].endsWith(
            "You don't have anything selected to align - shift click to select one or more objects first"));
    }
    EXPECT_EQ(Modes().mode, kLightPosition);

    // A strip of four presses across the bed in the Overhead view.
    ClsViewSet& views = *holder.ViewSet();
    const int16_t overhead = views.FindView(CameraTypeOverhead);
    ASSERT_GT(overhead, 0);
    views.CurrentViewIndex = overhead;
    const QImage before = Frames(holder);
    holder.Item(QStringLiteral("MnuAddStrips"))->trigger();
    EXPECT_EQ(Modes().mode, kStartStrip);
    EXPECT_EQ(Modes().ModeStackPointer, 2);
    const int16_t skins = scene.skins();
    const int16_t verts = scene.verts();
    for (const Vec3& p : {Vec3{-0.8f, -0.3f, 0}, Vec3{-0.8f, 0.3f, 0}, Vec3{0.8f, -0.3f, 0}, Vec3{0.8f, 0.3f, 0}})
        ClickAt(holder, overhead, p);
    EXPECT_EQ(Modes().mode, kZigZagStrip);
    ASSERT_EQ(scene.skins(), skins + 1);
    const Skin& strip = scene.Data().Skins[size_t(scene.skins())];
    EXPECT_EQ(strip.VertexCount, 4);
    EXPECT_EQ(scene.verts(), verts + 4);
    const Vec3 first = scene.GetVertexPosition(strip.Indices[1]);
    EXPECT_NEAR(first.x, -0.8f, 0.02f);
    EXPECT_NEAR(first.y, -0.3f, 0.02f);

    const QImage picture = Frames(holder);
    Save(picture, "design_strip.png");
    EXPECT_GT(Changed(before, picture, ViewRect(holder, overhead)), 200);
}

}  // namespace
