// The reflections as pictures: a ball's reflection picture holds the table
// in its cells and transparent black outside them, and the shell it makes
// changes the view only over the ball, only while the ball holds a slot
// and only with reflections on.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/cls_view.h"
#include "engine/vertex_records.h"
#include "render/ball_reflections.h"
#include "render/frame_parts.h"
#include "render/lit_scene_fixture.h"
#include "render/table_markings.h"
#include "render/quiet_drawing_window.h"
#include "render/view_passes.h"
#include "render/view_renderer.h"
#include "support/quiet_view_passes.h"

namespace render_test {
namespace {

constexpr int kSize = 320;

// The game's shells; the guides pass leaves the modulating alpha operation
// as the game's guide drawing does.
class ShellPasses : public QuietViewPasses {
public:
    // The leading :: is needed because the member of the same name hides the free function.
    void MirrorBalls(ClsCamera& cam, int16_t ExcludeBall) override {
        ::MirrorBalls(*parts, *targets, cam, ExcludeBall);
    }
    void drawTrajectories(int16_t) override { parts->engine.DrawFatlines(); }
    // Both pointers are filled in after construction: the renderer is built with these passes, and
    // the passes in turn need the renderer's parts.
    FrameParts* parts = nullptr;
    TableTargets* targets = nullptr;
};

class ReflectionPictureTest : public LitSceneTest {
protected:
    void SetUp() override {
        LitSceneTest::SetUp();
        // A red bed under the whole table, facing both ways.
        clsscene& scene = *inPlay.Scene;
        // The same four corners are added twice, reversed the second time, so that one of the two
        // faces survives culling from either side. Material 4 is the fixture's red, the colour
        // looked for in the reflection cells.
        std::vector<std::pair<float, float>> corners{{-2.0f, -1.0f}, {-2.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, -1.0f}};
        for (int side = 0; side < 2; ++side) {
            scene.Addskin(4, true, 0);
            for (const auto& [x, y] : corners) {
                const int16_t v = static_cast<int16_t>(scene.addvert(Vec3{x, y, 0}));
                scene.Continueskin(v, Vec2{x, y}, Vec3{0, 0, 1});
            }
            std::reverse(corners.begin(), corners.end());
        }
        scene.UpdateSkins(true);
        table.NumBalls = 3;
        table.Ball(1).Position = {0, 0, R};
        table.Ball(2).Position = {0.25f, 0.12f, R};
        table.Ball(3).Position = {-0.3f, -0.2f, R};
        for (int i = 1; i <= 3; ++i) table.Ball(i).OnTable = true;
        // Set before Make, which builds the reflection mesh only when it is on.
        withReflections = true;
        ClsView& view = AddView(3, kSize, kSize);
        view.camera.Setup(eye, {0, 0, R}, {0, 0, 1}, 0.05f, 20, 0.5f, 1, 3);
        Make();
        UsePicture(kSize, kSize);
    }

    ClsView& View() { return views->view(1); }
    // The view as flip draws it, with or without reflections, ball 1
    // holding slot 1 or none.
    QImage Draw(bool reflections, bool slot) {
        // Builds a new renderer for each picture, while the resources and targets live on between
        // calls. The two switches are independent: reflections goes into the frame's parts, and
        // slot decides whether ball 1 gets a reflection picture.
        ShellPasses passes;
        QuietDrawingWindow window;
        SceneImposters imposters;
        TableMarks marks;
        TableRenderer renderer{FrameParts{*engine, *pool, res, marks, window, passes, imposters, reflections}};
        passes.parts = &renderer.Parts();
        passes.targets = &targets;
        // Slots are kept in the shared resources, so one left by an earlier Draw would otherwise
        // still put a shell on the ball.
        for (int i = 1; i <= 3; ++i) res.DrawnBalls.Ball(i).ReflectionSlot = 0;
        if (slot) {
            MakeReflectionTexture(renderer, targets, 1, table.Ball(1).Position, eye, View(), 1, 1);
            res.DrawnBalls.Ball(1).ReflectionSlot = 1;
        }
        // The target is cleared and the view's camera applied after the reflection picture is made
        // and before flip, so the view starts from a clean background with its own camera.
        ClearPicture();
        engine->ApplyCamera(View().camera, false);
        renderer.flip(View().name, 1, View(), View().camera, true, false, 0, eye);
        return ReadBack();
    }

    static constexpr float R = 0.03125f;
    Vec3 eye{-0.35f, -0.1f, 0.12f};
};

// Asks for all 32 bits to be zero, so a pixel with no alpha but some leftover colour fails.
bool Transparent(QRgb c) { return c == 0u; }

TEST_F(ReflectionPictureTest, ThePictureHoldsTheTableInItsCellsAndNothingBetweenThem) {
    Draw(true, true);
    ASSERT_TRUE(targets.ReflectionTextures[1]);
    const QImage picture = engine->d3ddevice->GetSurfaceImage(targets.ReflectionTextures[1]->GetSurfaceLevel(0));
    Save(picture, QStringLiteral("reflection_picture.png"));
    ASSERT_EQ(picture.size(), QSize(256, 256));
    // The picture has three columns of cells in two rows. Columns 170 and 255 and row 255 are
    // gaps, and the lower right block has no cell, since five cells fill the rest.
    for (int y = 0; y < 128; ++y) {
        EXPECT_TRUE(Transparent(picture.pixel(170, y))) << "column 170, row " << y;
        EXPECT_TRUE(Transparent(picture.pixel(255, y))) << "column 255, row " << y;
    }
    for (int x = 0; x < 256; ++x) EXPECT_TRUE(Transparent(picture.pixel(x, 255))) << "row 255, column " << x;
    for (int y = 128; y < 256; ++y)
        for (int x = 170; x < 256; ++x) ASSERT_TRUE(Transparent(picture.pixel(x, y))) << x << ", " << y;
    // Every cell but the one looking up sees the red bed, and the shadow
    // under the ball, opaque; nothing is above the ball.
    const QRect cells[] = {{0, 0, 85, 128}, {85, 0, 85, 128}, {171, 0, 84, 128}, {0, 128, 85, 127}, {85, 128, 85, 127}};
    for (int c = 0; c < 5; ++c) {
        int red = 0, opaque = 0;
        // QRect's bottom and right are the last row and column inside the rectangle, hence <=. A
        // lower cell starts at 128 with height 127 and so ends at 254, just short of the empty row
        // 255.
        for (int y = cells[c].top(); y <= cells[c].bottom(); ++y)
            for (int x = cells[c].left(); x <= cells[c].right(); ++x) {
                const QRgb p = picture.pixel(x, y);
                opaque += qAlpha(p) == 255;
                // The shadow is opaque but too dark to count as red, so the two counts have
                // separate limits. For an 85 by 128 cell of 10880 pixels, more than 2720 must be
                // opaque and more than 544 red.
                red += qAlpha(p) == 255 && qRed(p) > qGreen(p) + 100;
            }
        const int area = cells[c].width() * cells[c].height();
        if (c == 1) {
            EXPECT_EQ(opaque, 0) << "cell 2";
        } else {
            EXPECT_GT(opaque, area / 4) << "cell " << c + 1;
            EXPECT_GT(red, area / 20) << "cell " << c + 1;
        }
    }
}

TEST_F(ReflectionPictureTest, AShellTintsItsBallOnlyWithASlotAndWithReflectionsOn) {
    // The three pictures differ in one switch at a time: plain has no slot, shell has both, and
    // off has the slot but no reflections.
    const QImage plain = Draw(true, false);
    const QImage shell = Draw(true, true);
    const QImage off = Draw(false, true);
    Save(plain, QStringLiteral("reflection_view_plain.png"));
    Save(shell, QStringLiteral("reflection_view_shell.png"));
    int differ = 0;
    // The mask drops alpha, so just the visible colour is compared.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) differ += (off.pixel(x, y) & 0xFFFFFFu) != (plain.pixel(x, y) & 0xFFFFFFu);
    EXPECT_EQ(differ, 0);  // reflections off: no shell, whatever the slots

    ClsCamera& cam = View().camera;
    const QPointF centre = Pixel(cam, table.Ball(1).Position, kSize, kSize);
    // A horizontal unit vector at right angles to the line from ball to eye. A point 1.05 R along
    // it lies near the ball's outline as seen from the eye, so its distance from the centre in
    // pixels gives the radius of the area the shell may change.
    const Vec3 side = Vec3Normalize(Vec3Cross({0, 0, 1}, Vec3Sub(eye, table.Ball(1).Position)));
    const QPointF edge = Pixel(cam, Vec3Add(table.Ball(1).Position, Vec3Scale(side, 1.05f * R)), kSize, kSize);
    const double radius = std::hypot(edge.x() - centre.x(), edge.y() - centre.y());
    // A tiny disc would make the share of changed pixels below meaningless.
    ASSERT_GT(radius, 10);
    int changed = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const QRgb a = plain.pixel(x, y), b = shell.pixel(x, y);
            const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            // The half pixel measures from the pixel's centre, and the extra 1.5 pixels leave room
            // for the outline. A colour difference of up to 6, summed over three channels, counts
            // as unchanged.
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius + 1.5) {
                outside += d > 6;
                continue;
            }
            changed += d > 6;
        }
    // At least a quarter of the disc must change: for a radius of 10 pixels that is about 78 of
    // 314.
    const double disc = M_PI * radius * radius;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(changed, disc / 4);
}

}  // namespace
}  // namespace render_test
