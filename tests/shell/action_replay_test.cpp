#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <functional>

#include "foundation/records.h"
#include "physics/cue_pose.h"
#include "shell/action_replay.h"
#include "shell/main_loop.h"
#include "snapshot_fixture.h"

namespace {

// The strike notes the cue it was given.
class ReplayHost : public snapshot_test::Host<ReplayWindow> {
public:
    void whack() override {
        RecordWriter w;
        WriteCuePose(w, Cue());
        strikes.push_back(w.Data());
        if (strike) strike();
    }
    std::function<void()> strike;
    void HideNonMessage() override { ++nonMessageHidden; }
    std::vector<QByteArray> strikes;
    int nonMessageHidden = 0;
};

QByteArray CueBytes(const CuePose& cue) {
    RecordWriter w;
    WriteCuePose(w, cue);
    return w.Data();
}

class ActionReplay : public snapshot_test::SnapshotFixture<ReplayHost> {
protected:
    ActionReplay() {
        ctx.foundation.temppath = folders.dataFolder;
        InstallLoop(&loop);
        // The table before the last shot, with the cue that struck it.
        PlayALittle();
        ctx.cuePose.Tip = {-1.0f, 0.2f, 0.04f};
        ctx.cuePose.Butt = {-2.2f, 0.25f, 0.3f};
        ctx.cuePose.Draw = 0.7f;
        ctx.cuePose.Spin = {0.004f, -0.006f};
        // As a fresh stroke has it.
        ctx.cuePose.CueFade = 1;
        ctx.cuePose.CueStopped = true;
        storedCue = CueBytes(ctx.cuePose);
        saveState(host, ar);
        beforeShot = State();
        // The shot ran: the live game is elsewhere.
        Place(1, 0.4f, -0.3f);
        Remove(9);
        P(2).Score = 50;
        ctx.referee.CurrentPlayer = 1;
        ctx.cuePose.Draw = 0.2f;
        ui.currentMode = 1;
        views.view(2).camera.fov = 1.4f;
        live = State();
        current = folders.dataFolder + QStringLiteral("current.dat");
    }
    ~ActionReplay() override { InstallLoop(nullptr); }

    LoopState loop;
    QByteArray storedCue, beforeShot, live;
    QString current;
};

}  // namespace

TEST_F(ActionReplay, NothingHappensDuringAnOnLineGame) {
    ctx.referee.CurrentGame.OpponentIndex = 3;
    NextReplay(host);
    EXPECT_FALSE(QFile::exists(current));
    EXPECT_FALSE(loop.ActionReplay);
    EXPECT_TRUE(host.strikes.empty());
    EXPECT_EQ(State(), live);
}

TEST_F(ActionReplay, TheLastShotIsStruckAgainWithItsOwnCueAndTheGameComesBack) {
    NextReplay(host);
    EXPECT_EQ(Bytes(current), live);
    EXPECT_TRUE(loop.ActionReplay);
    EXPECT_TRUE(loop.PausedGame);
    EXPECT_EQ(Replay().ModeBeforeReplay, 1);
    EXPECT_FLOAT_EQ(views.view(2).camera.fov, 0.7f);  // the camera of the shot
    ASSERT_EQ(host.strikes.size(), 1u);
    EXPECT_EQ(host.strikes[0], storedCue);
    EXPECT_TRUE(ctx.shotRecord.CueMeetsBall);
    EXPECT_EQ(ui.modes.last(), QStringLiteral("22 0 1"));

    // Replayed again after the player turned a camera: current.dat and the
    // camera stay, the table starts from the shot's beginning once more.
    views.view(2).camera.fov = 1.2f;
    Place(3, 0.9f, 0.1f);
    NextReplay(host);
    EXPECT_EQ(Bytes(current), live);
    EXPECT_FLOAT_EQ(views.view(2).camera.fov, 1.2f);
    ASSERT_EQ(host.strikes.size(), 2u);
    EXPECT_EQ(host.strikes[1], storedCue);

    Replay().ReplayType = 2;
    EndActionReplay(host);
    EXPECT_EQ(State(), live);
    EXPECT_FALSE(loop.ActionReplay);
    EXPECT_EQ(Replay().ReplayType, 0);
    EXPECT_EQ(ui.modes.last(), QStringLiteral("1 1 1"));
    EXPECT_EQ(host.nonMessageHidden, 1);
}

TEST_F(ActionReplay, AReplayThatInterruptedTheComputerHandsItBackItsTurn) {
    // The flag the replay key sets while the computer thinks.
    ctx.computer.InterruptedThinking = true;
    NextReplay(host);
    EndActionReplay(host);
    EXPECT_EQ(ui.modes.last(), QStringLiteral("33 0 1"));
    EXPECT_FALSE(ctx.computer.InterruptedThinking);
}

TEST_F(ActionReplay, AReplayedBreakEndsExactlyWhereTheLiveOneDid) {
    NewGame(kFullSnooker);
    PlaceWhite(-1.2f, 0.05f);
    ui.currentMode = 1;
    const Vec3 stroke{4.5f, 0.1f, 0};
    const auto table = [&] {
        QByteArray b;
        for (int i = 1; i <= ctx.table.NumBalls; ++i) {
            const BallRecord& r = Ball(i);
            b.append(reinterpret_cast<const char*>(&r.Position), sizeof r.Position);
            b.append(r.OnTable ? '1' : '0');
        }
        return b;
    };
    const QByteArray racked = table();
    // What the strike does before a live shot.
    saveState(host, ar);
    ASSERT_TRUE(StrikeReal(stroke));
    const QByteArray live = table();
    // The white broke the pack: more than the white moved.
    EXPECT_NE(live.mid(13), racked.mid(13));
    bool ran = false;
    host.strike = [&] { ran = StrikeReal(stroke); };
    NextReplay(host);
    ASSERT_TRUE(ran);
    EXPECT_EQ(table(), live);
}
