// The guides, a jump's shadow, the cue's shadow and the ball trails as the
// main window draws them in its Cue Cam and Overhead views, on the shipped
// start table. Each is found by drawing the window with and without it and
// looking where the table puts it. With FELTMARK_SHOTS set to a folder the
// pictures are saved there (pictures-*.png), for a person to look at.
#include <QImage>
#include <QLineF>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera_type.h"
#include "physics/cue_pose.h"
#include "input/strike.h"
#include "rules/shot_runner.h"
#include "rules/update_cue.h"
#include "physics/guide_state.h"
#include "physics/guides.h"
#include "physics/physics_world.h"
#include "render/ball_trails.h"
#include "rules/modes.h"
#include "window_picture_fixture.h"

namespace {

class AimingPictureTest : public WindowPictureTest {
protected:
    // Where p falls in the window's picture of view i.
    static QPoint OnPicture(Holder& holder, int16_t i, const Vec3& p) {
        const Vec3 s = holder.ViewSet()->view(i).Toscreen(p);
        return ViewRect(holder, i).topLeft() + QPoint(int(std::lround(s.x)), int(std::lround(s.y)));
    }
    // Pixels in the box of half-size r round at that are at least 8 grey
    // levels darker (sign -1) or lighter (sign 1) in a than in b.
    static int Shifted(const QImage& a, const QImage& b, QPoint at, int r, int sign) {
        int n = 0;
        for (int y = at.y() - r; y <= at.y() + r; ++y)
            for (int x = at.x() - r; x <= at.x() + r; ++x) {
                if (!a.rect().contains(x, y)) continue;
                if (sign * (qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) >= 8) ++n;
            }
        return n;
    }
    // The white aimed at ball 2 (in the pack), the cue pitched by pitch radians
    // (the butt raised) and drawn back drawBack metres behind the ball.
    static void Aim(GameContext& game, float pitch, float drawBack, float draw) {
        const Vec3 white = game.table.Ball(1).Position;
        Vec3 aim = Vec3Sub(game.table.Ball(2).Position, white);
        aim.z = 0;
        aim = Vec3Normalize(aim);
        const float back = game.physics.BallRadius + drawBack;
        game.cuePose.RefPoint = Vec3Add(Vec3Sub(white, Vec3Scale(aim, back * std::cos(pitch))),
                                        Vec3{0, 0, back * std::sin(pitch)});
        game.cuePose.Draw = draw;
        game.cuePose.CueVisible = true;
        game.cuePose.CueFade = 1;
    }
};

// Points a quarter, half and three quarters along each of the segments
// between a guide's first n points.
std::vector<Vec3> Along(const GuideRecord& g, int n) {
    std::vector<Vec3> at;
    for (int d = 0; d + 1 < n; ++d)
        for (const float t : {0.25f, 0.5f, 0.75f})
            at.push_back(Vec3Lerp(g.Points[size_t(d)], g.Points[size_t(d + 1)], t));
    return at;
}

}  // namespace

TEST_F(AimingPictureTest, GuidesJumpShadowAndCueShadowInCueCamAndOverhead) {
    // A jump (the butt raised well above 0.4 m, struck down through the
    // ball: a true guide), and a level cue (straight guides).
    const struct {
        const char* name;
        float pitch;
        bool jump;
    } cases[] = {{"jump", 0.5f, true}, {"level", 0.12f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Holder holder({}, ProgramDir());
        Start(holder, 2);
        GameContext& game = holder.Game();
        game.referee.CurrentGame.Level = 3;
        game.referee.TrueGuides = true;
        holder.SetMenuChecked(QStringLiteral("MnuCueBallPath"), true);
        ClsViewSet& views = *holder.ViewSet();
        const int16_t cueCam = views.FindView(CameraTypeCue);
        const int16_t overhead = views.FindView(CameraTypeOverhead);
        ASSERT_GT(cueCam, 0);
        ASSERT_GT(overhead, 0);

        Aim(game, c.pitch, 0.05f, 0.8f);
        Setmode(2, 0, true);
        updatecue(Live(), true);
        GrowTrueGuides(Live(), 1000);
        const CuePose cue = game.cuePose;
        ASSERT_EQ(cue.Butt.z > 0.4f, c.jump);
        const GuideRecord& white = game.guides.Guides[1];
        ASSERT_TRUE(white.Visible);
        const int n = std::min<int>(white.MaxCount, int(std::lround(50 - 40 * std::fabs(0.15 - cue.Butt.z))));
        const std::vector<Vec3> path = Along(white, n);
        if (c.jump) ASSERT_GT(white.Points[0].z, 0.002f) << "the white never leaves the cloth";
        const int16_t hit = game.guides.GuideHitBall;
        if (!c.jump) ASSERT_TRUE(hit > 0 && game.guides.Guides[size_t(hit)].Visible);

        const QImage all = Settled(holder);
        ASSERT_TRUE(Vec3Equal(game.cuePose.Tip, cue.Tip));
        std::array<bool, 31> shown{};
        for (int b = 1; b <= 30; ++b) {
            shown[size_t(b)] = game.guides.Guides[size_t(b)].Visible;
            game.guides.Guides[size_t(b)].Visible = false;
        }
        const QImage noGuides = Frames(holder);
        for (int b = 1; b <= 30; ++b) game.guides.Guides[size_t(b)].Visible = shown[size_t(b)];
        // A cue of no thickness casts no shadow; its model keeps its own.
        game.cuePose.TipRadius = 0;
        const QImage noShadow = Frames(holder);
        game.cuePose.TipRadius = cue.TipRadius;
        const QString name = QStringLiteral("pictures-%1").arg(QLatin1String(c.name));
        Save(all, qPrintable(name + QStringLiteral("-guides.png")));
        Save(noGuides, qPrintable(name + QStringLiteral("-no-guides.png")));
        Save(noShadow, qPrintable(name + QStringLiteral("-no-cue-shadow.png")));

        for (const int16_t view : {cueCam, overhead}) {
            SCOPED_TRACE(view == cueCam ? "Cue Cam" : "Overhead");
            const QRect r = ViewRect(holder, view);
            // The white's guide lightens the cloth along its path (in the
            // air at the path's height).
            int lit = 0, seen = 0;
            for (const Vec3& m : path) {
                const QPoint at = OnPicture(holder, view, m);
                if (!r.contains(at)) continue;
                ++seen;
                lit += Shifted(all, noGuides, at, 1, 1) > 0;
            }
            ASSERT_GT(seen, 2);
            EXPECT_GE(lit * 4, seen * 3) << lit << " of " << seen;
            // The ball it meets shows its path from where it is struck (from
            // behind the cue the pack hides it).
            if (!c.jump && view == overhead) {
                const GuideRecord& object = game.guides.Guides[size_t(hit)];
                const QPoint at = OnPicture(holder, view, Vec3Lerp(object.Points[0], object.Points[1], 0.5f));
                EXPECT_GT(Changed(all, noGuides, QRect(at - QPoint(1, 1), QSize(3, 3))), 0);
            }
            // The cue's shadow darkens the cloth under the cue and nowhere
            // else. A level cue hides all but a fringe of it from above and
            // all of it from behind; a raised cue leaves it in sight.
            const QPoint tip = OnPicture(holder, view, Vec3{cue.Tip.x, cue.Tip.y, 0.001f});
            // The cloth under the butt, or under the last of the cue in front of the eye.
            const ClsCamera& eye = views.view(view).camera;
            Vec3 far{cue.Butt.x, cue.Butt.y, 0.001f};
            for (float f = 1; f > 0 && Vec3Dot(eye.invector(), Vec3Sub(far, eye.GetPosition())) < 0.1f; f -= 0.02f)
                far = Vec3Lerp(Vec3{cue.Tip.x, cue.Tip.y, 0.001f}, Vec3{cue.Butt.x, cue.Butt.y, 0.001f}, f);
            const QPoint butt = OnPicture(holder, view, far);
            const QLineF under(tip, butt);
            int darker = 0, astray = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (all.pixel(x, y) == noShadow.pixel(x, y)) continue;
                    const QPointF p(x, y);
                    const QPointF d = under.p2() - under.p1();
                    const double t = std::clamp(QPointF::dotProduct(p - under.p1(), d) / QPointF::dotProduct(d, d), 0.0, 1.0);
                    const QPointF gap = p - (under.p1() + t * d);
                    if (qGray(all.pixel(x, y)) < qGray(noShadow.pixel(x, y)) && std::hypot(gap.x(), gap.y()) < 8)
                        ++darker;
                    else
                        ++astray;
                }
            EXPECT_EQ(astray, 0);
            if (c.jump || view == overhead) EXPECT_GT(darker, 0);
        }
        if (!c.jump) continue;
        // The jump's shadow lies on the cloth under the raised path, narrower
        // than the path, which covers it from straight above and from behind
        // the cue alike; it shows where the path starts, 0.7 R ahead of its
        // first point, as a dark stub on the cloth.
        Vec3 ahead = Vec3Sub(white.Points[1], white.Points[0]);
        ahead.z = 0;
        const Vec3 stub = Vec3Add(Vec3{white.Points[0].x, white.Points[0].y, 0.001f},
                                  Vec3Scale(Vec3Normalize(ahead), 0.35f * game.physics.BallRadius));
        for (const int16_t view : {cueCam, overhead})
            EXPECT_GT(Shifted(all, noGuides, OnPicture(holder, view, stub), 1, -1), 0)
                << (view == cueCam ? "Cue Cam" : "Overhead");
    }
}

TEST_F(AimingPictureTest, TrailsBehindTheBallsAfterTheBreak) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    GameContext& game = holder.Game();
    holder.SetMenuChecked(QStringLiteral("MnuTrails"), true);
    ClsViewSet& views = *holder.ViewSet();
    const int16_t cueCam = views.FindView(CameraTypeCue);
    const int16_t overhead = views.FindView(CameraTypeOverhead);
    ASSERT_GT(cueCam, 0);
    ASSERT_GT(overhead, 0);

    Aim(game, 0.05f, 0.1f, 1.0f);
    Setmode(2, 0, true);
    updatecue(Live(), false);
    Settled(holder);
    Setmode(22, 0, true);
    whack(game.world, game.referee);
    for (int i = 0; i < 120 && holder.mode() == 22; ++i) {
        holder.redraw(false);
        holder.DoEvents();
    }
    ASSERT_EQ(holder.mode(), 22) << "the break ended before its trails were pictured";

    // The Cue Cam follows the balls: let it come to rest on them.
    const QImage trails = Settled(holder);
    holder.SetMenuChecked(QStringLiteral("MnuTrails"), false);
    const QImage plain = Frames(holder);
    holder.SetMenuChecked(QStringLiteral("MnuTrails"), true);
    Save(trails, "pictures-break-trails.png");
    Save(plain, "pictures-break-no-trails.png");

    // The middle of every trail's newest sections, which the balls have
    // left behind, is coloured on the cloth in both views.
    for (const int16_t view : {cueCam, overhead}) {
        SCOPED_TRACE(view == cueCam ? "Cue Cam" : "Overhead");
        int sampled = 0, drawn = 0;
        for (int b = 1; b <= game.table.NumBalls; ++b) {
            const TrailRecord& t = Trails()[size_t(b)];
            if (t.NextSection < 12) continue;
            const int k = t.NextSection - 10;
            const TexVertex& l = t.vertices[size_t(2 * k)];
            const TexVertex& r = t.vertices[size_t(2 * k + 1)];
            const Vec3 mid{(l.x + r.x) / 2, (l.y + r.y) / 2, (l.z + r.z) / 2};
            const Vec3 eye = views.view(view).camera.GetPosition();
            if (view == cueCam && Vec3Dot(views.view(view).camera.invector(), Vec3Sub(mid, eye)) <= 0) continue;
            if (!ViewRect(holder, view).contains(OnPicture(holder, view, mid))) continue;
            ++sampled;
            drawn += Changed(trails, plain, QRect(OnPicture(holder, view, mid) - QPoint(1, 1), QSize(3, 3))) > 0;
        }
        ASSERT_GT(sampled, 0);
        // Seen from the baulk end a ball running away hides much of its own trail.
        if (view == overhead) EXPECT_GE(drawn * 4, sampled * 3) << drawn << " of " << sampled;
        else EXPECT_GE(drawn * 3, sampled) << drawn << " of " << sampled;
    }
}
