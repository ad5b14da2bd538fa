// The computer's turn on screen: the main window plays a snooker game in
// which the computer is on turn, and the views are pictured while its cue
// moves into line (step 40) and while the power rises (step 80); the Cue
// Cam glides towards its thinking view meanwhile. With
// FELTMARK_SHOTS naming a folder the pictures are saved there.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "holder_fixture.h"
#include "rules/shot_control_state.h"
#include "rules/update_cue.h"
#include "opponent/computer_window.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "engine/view_set.h"
#include "render/pull_camera_in.h"
#include "rules/referee_state.h"
#include "shell/main_loop.h"

namespace {

// Forwards to the window; after each step of the animation (the events
// that follow its redraw) pictures the drawing area at the steps asked.
class PicturingWindow : public WindowServices {
public:
    explicit PicturingWindow(Holder& h) : holder(h) {}
    long MyMsgBox(const QString& p, long b, const QString& t, const MsgBoxOptions& o) override {
        return holder.MyMsgBox(p, b, t, o);
    }
    void PlainMessage(const QString& text, const QString& title) override { holder.PlainMessage(text, title); }
    void LanguageChanged() override { holder.LanguageChanged(); }
    void DoEvents() override {
        holder.DoEvents();
        if (!animating) return;
        ++step;
        if (step == 40 || step == 80) pictures.push_back(holder.Area()->grabFramebuffer());
    }
    void SetHelpLine(const QString& text) override { holder.SetHelpLine(text); }
    void ClearMessage(const QString& title) override { holder.ClearMessage(title); }

    Holder& holder;
    bool animating = false;
    int step = 0;
    std::vector<QImage> pictures;
};

// Aims the white at the pack at 60 %; the animation starts when it returns.
class PackChooser : public ShotChooser {
public:
    explicit PackChooser(PicturingWindow& w) : window(w) {}
    CuePose ChooseSnookerShot() override { return Aim(); }
    CuePose ChoosePoolShot() override { return Aim(); }
    CuePose ChooseNineBallShot() override { return Aim(); }
    CuePose Aim() {
        TableState& table = Table();
        CuePose pose = Cue();
        const Vec3 white = table.Ball(1).Position;
        Vec3 aim = Vec3Sub(table.Ball(2).Position, white);
        aim.z = 0;
        aim = Vec3Normalize(aim);
        pose.RefPoint = Vec3Sub(white, Vec3Scale(aim, 0.03125f + 0.6f * ShotControl().FullDraw));
        pose.CueVisible = true;
        pose.CueFade = 1;
        // The cue's tip and butt follow from the aim, as a trial shot's do.
        const CuePose kept = Cue();
        Cue() = pose;
        updatecue(Live(), false);
        pose = Cue();
        Cue() = kept;
        window.animating = true;
        return pose;
    }
    PicturingWindow& window;
};

using ComputerTurnPictureTest = HolderTest;

TEST_F(ComputerTurnPictureTest, TheCueMovesIntoLineThenThePowerRises) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    MainStart(holder);
    WaitForArea(holder);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(MainPass(holder));
        clock.Advance(0.1);
    }
    RefereeState& ref = holder.Game().referee;
    ASSERT_GE(ref.NumPlayers, 2);
    ref.Player(2).IsComputer = true;
    ref.CurrentPlayer = 2;
    ref.Breakshot = false;
    ref.gameover = false;
    holder.Setmode(110, 1, true);
    // The guest's shot before this turn left the Cue Cam's eye where the
    // running shot puts it for a local shooter: behind the white, 0.6 m up.
    CuePose behind = Cue();
    behind.Butt = Vec3Sub(Table().Ball(1).Position, Vec3{1, 0, 0});
    AimCamPos = PullCameraIn(*holder.ViewSet(), Table().Ball(1).Position, behind, 1.0f, 0.6f);

    PicturingWindow window(holder);
    PackChooser chooser(window);
    SetWindowServices(&window);
    InstallShotChooser(&chooser);
    holder.Computergo();
    SetWindowServices(&holder);
    InstallShotChooser(nullptr);

    // The main window ran the whole turn: the shot is under way.
    EXPECT_EQ(holder.mode(), 22);
    EXPECT_FALSE(holder.Game().computer.InComputerGo);
    EXPECT_FALSE(holder.Game().sound.Muted);
    ASSERT_EQ(window.pictures.size(), 2u);
    const QString shots = QString::fromLocal8Bit(qgetenv("FELTMARK_SHOTS"));
    for (size_t i = 0; i < window.pictures.size(); ++i) {
        const QImage& p = window.pictures[i];
        EXPECT_FALSE(p.isNull());
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            p.save(shots + QStringLiteral("/computer_turn_step%1.png").arg(i == 0 ? 40 : 80));
        }
    }
    Loop().ProgramEnding = true;
    MainShutdown(holder);
}

}  // namespace
