// A ranked game against the computer restored from the servers program's
// game service: the state uploaded at the strike is fetched by a fresh game,
// loaded, and its strike played again to the same table, bit for bit.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

#include "online/link/game_server_client.h"
#include "online/link/link_window.h"
#include "snapshot_fixture.h"
#include "support/event_waits.h"
#include "support/server_process.h"
#include "support/recording_link_window.h"

namespace {

// Restores through the shell's own LoadState.
class RestoringLinkWindow : public RecordingLinkWindow {
public:
    explicit RestoringLinkWindow(SnapshotWindow& host) : host_(host) {}
    bool LoadState(const QString& file, bool SetCameras) override {
        RecordingLinkWindow::LoadState(file, SetCameras);
        return ::LoadState(host_, file, SetCameras);
    }

private:
    SnapshotWindow& host_;
};

// Every ball's place, velocity and state as bytes.
QByteArray Balls(TableState& table) {
    QByteArray out;
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        for (const Vec3* v : {&b.Position, &b.Velocity})
            out.append(reinterpret_cast<const char*>(v), sizeof(Vec3));
        out.append(b.AtRest ? '1' : '0');
    }
    return out;
}

class GameRestore : public snapshot_test::SnapshotFixture<> {
protected:
    GameRestore() {
        ctx.foundation.temppath = folders.dataFolder;
        InstallLinkWindow(&linkWindow);
        EXPECT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                                  {QStringLiteral("--game"), QStringLiteral("--game-port"), QStringLiteral("0"),
                                   QStringLiteral("--data"), data.path()}))
            << servers.Output().toStdString();
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.ArSocket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        ctx.link.ArSocket.SetRemotePort(servers.Port(QStringLiteral("game")));
        ctx.link.ArSocket.Bind(0);
        ctx.link.ArSocket.DataArrival = [](int n) { ArSocket_DataArrival(n); };
        InstallGameLink(&ctx.onlineLink);
    }
    ~GameRestore() override {
        InstallGameLink(nullptr);
        InstallLinkWindow(nullptr);
    }

    RestoringLinkWindow linkWindow{host};
    QTemporaryDir data;
    ServerProcess servers;
};

TEST_F(GameRestore, TheStateUploadedAtTheStrikeIsRestoredInAFreshGameAndTheStrikeReplayed) {
    StartGameIdRequest();
    Tmr_GGID_Timer();
    ASSERT_TRUE(Until([&] { return ctx.referee.GameID != 0; }));
    const int32_t id = ctx.referee.GameID;

    // The game goes on, then the player strikes: the state is saved and uploaded.
    PlayALittle();
    ctx.referee.CurrentPlayer = 1;
    ctx.referee.Player(2).IsComputer = true;
    Place(1, -1.0f, 0.0f);
    ctx.cuePose.Tip = {-1.03f, 0.0f, 0.035f};
    ctx.cuePose.Butt = {-2.4f, 0.0f, 0.3f};
    ctx.cuePose.RefPoint = {-1.03f, 0.0f, 0.035f};
    ctx.cuePose.Draw = 0.7f;
    ctx.cuePose.CueFade = 1;
    ctx.cuePose.CueStopped = true;
    saveState(host, ar);
    const QByteArray before = Balls(ctx.table);
    whack(ctx.world, ctx.referee);
    const QString stored = data.path() + QStringLiteral("/states/") + QString::number(id) + QStringLiteral(".state");
    ASSERT_TRUE(Until([&] { return QFile::exists(stored); }));
    ASSERT_TRUE(RunShotToRest(ctx.world, 40000));
    const QByteArray played = Balls(ctx.table);
    ASSERT_NE(played, before);

    // A fresh game with the stored id fetches it, loads it and strikes again.
    NewGame(kFullSnooker);
    ASSERT_NE(Balls(ctx.table), played);
    ctx.referee.GameID = id;
    ctx.link.GotGame = false;
    StartGameFetch();
    GetGameTimer_Timer();
    ASSERT_TRUE(Until([&] { return ctx.link.GotGame; }));
    EXPECT_TRUE(linkWindow.calls.contains(QStringLiteral("LoadState %1 1").arg(ar)));
    EXPECT_EQ(ui.currentMode, 22);
    EXPECT_TRUE(ctx.referee.CurrentGame.ForPoints);
    EXPECT_EQ(ctx.referee.Player(1).Score, 40);
    ASSERT_TRUE(RunShotToRest(ctx.world, 40000));
    EXPECT_EQ(Balls(ctx.table), played);
}

}  // namespace
