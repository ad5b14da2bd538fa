/*
 * Checks a strike from the player's command to the balls at rest. Shoot tests the turn and the
 * connection, sends the shot when the game is on line and sets the cue moving; whack is called
 * directly where only the stroke itself matters, and cycle then runs the physics tick by tick. The
 * aim has to be set before either call, because the cue's speed comes from how far it was drawn
 * back. The tests read the results from the shared game state and from recorders for the window,
 * the link and the log.
 */
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "input/strike.h"
#include "rules/shot_runner.h"
#include "rules/update_cue.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "online/link/exit_program.h"
#include "physics/ball_queries.h"
#include "physics/ball_snapshots.h"
#include "physics/simulation_tick.h"
#include "physics/physics_world.h"
#include "online/link/link_state.h"
#include "online/link/scripted_relay.h"
#include "aim_fixture.h"

namespace {

// Lets a test decide whether the machine counts as connected. The other calls do nothing, except
// that InputBox answers with its default, so no test waits for a person.
class FixedInternet : public LeavingCalls {
public:
    bool InternetConnected() override { return connected; }
    void SetQuitComputerGo() override {}
    void SetProgramEnding() override {}
    void CloseRoomSocket() override {}
    QString InputBox(const QString&, const QString&, const QString& Default) override { return Default; }
    bool connected = true;
};

class StrikeTest : public AimFixture {
protected:
    StrikeTest() {
        InstallRulesWindow(&ui);
        InstallLeavingCalls(&internet);
        ResetLogForTests();
        Place(1, 0, 0);
        Place(2, 0.2f, 0.5f);
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        ctx.referee.IAmPlayer = 1;
        ctx.link.myGUID = QStringLiteral("g");
        Modes().mode = 2;
    }
    ~StrikeTest() {
        // The installed pointers lead to members of this fixture, which are destroyed right after
        // this body, so they are taken out first.
        InstallLeavingCalls(nullptr);
        InstallRulesWindow(nullptr);
        ResetLogForTests();
    }

    // A nonzero OpponentIndex makes the game an on-line one; setting it back to 0 ends that.
    void OnLine() { ctx.referee.CurrentGame.OpponentIndex = 3; }

    QStringList NewsSent() const { return aim.log.filter(QStringLiteral("News ")); }

    RecordingRulesWindow ui;
    FixedInternet internet;
};

TEST_F(StrikeTest, TheCueMovesAsFastAsItWasDrawnBack) {
    // Drawn back by half of the full draw: half the speed of a full stroke,
    // straight at the ball.
    whack(ctx.world, ctx.referee);
    const CuePose& cue = ctx.cuePose;
    // A full stroke moves at Maxd / 4.1. The direction given to AimFrom points back towards the
    // butt, so (0, -1, 0) sends the cue along +y.
    EXPECT_FLOAT_EQ(cue.CueVelocity.y, 0.5f * ctx.physics.Maxd / 4.1f);
    EXPECT_FLOAT_EQ(cue.CueVelocity.x, 0);
    EXPECT_FALSE(cue.CueStopped);
    EXPECT_FALSE(cue.CueContact);
    EXPECT_FALSE(Ball(1).Supported);
    EXPECT_TRUE(SameVec(sc.CameraBallPosition, Ball(1).Position));
    EXPECT_EQ(ctx.simulation.EarliestFraction, 2);
    EXPECT_EQ(ctx.simulation.RemainingFraction, 1);
    EXPECT_TRUE(aim.log.contains(QStringLiteral("ResetCounters")));
    EXPECT_TRUE(aim.log.contains(QStringLiteral("ResetTrails")));

    // Not drawn back at all: the cue does not move.
    AimFrom(Vec3{0, -1, 0}, 0);
    whack(ctx.world, ctx.referee);
    EXPECT_FLOAT_EQ(Vec3Length(ctx.cuePose.CueVelocity), 0);
}

TEST_F(StrikeTest, SideSpinTurnsTheBallOffTheCushionTowardsTheSideStruck) {
    // Cued straight up the table at the top cushion, along +y: a positive
    // side spin puts the chalk spot on +x. Both physics models turn the ball
    // off the cushion towards the side it was struck on; the strike hands the
    // ball the side the player set, not its mirror.
    const float R = ctx.physics.BallRadius;
    struct Case {
        const char* name;
        bool accurate;
        float side;  // the sign of the spin's x
    };
    const Case cases[] = {
        {"+x, simple physics", false, 1},
        {"-x, simple physics", false, -1},
        {"+x, accurate physics", true, 1},
        {"-x, accurate physics", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.physics.AccuratePhysics = c.accurate;
        // With ball 2 out of play, the cushion is what can send the white back down the table.
        ctx.table.NumBalls = 1;
        Place(1, 0, 0.8f);
        AimFrom(Vec3{0, -1, 0}, 0.4f);
        const Vec2 aimed{0.5f * R * c.side, 0};
        ctx.cuePose.Spin = aimed;
        updatecue(Live(), true);
        ASSERT_TRUE(ctx.shotRecord.CueMeetsBall);
        // Multiplying by the side lets one check serve both signs: for side -1 the spot lies about
        // 0.5 R to the left, and the product is again about 0.5 R, above the 0.3 R asked for.
        EXPECT_GT((ctx.shotRecord.ChalkSpot.x - Ball(1).Position.x) * c.side, 0.3f * R);

        // On line, so that the spin the strike reads back is also sent.
        OnLine();
        link.sends.clear();
        Shoot();
        // Off line again at once, so that the ticks below and the aiming of the next case run as a
        // local game.
        ctx.referee.CurrentGame.OpponentIndex = 0;
        EXPECT_NEAR(ctx.cuePose.Spin.x, aimed.x, 2e-2f * R);
        EXPECT_NEAR(ctx.cuePose.Spin.y, aimed.y, 2e-2f * R);
        const QStringList shot = Queued().filter(QStringLiteral("SHOOT^"));
        ASSERT_EQ(shot.size(), 1);
        // Split at '^', the line gives SHOOT, the cue ball, the reference point and then the spin
        // at index 3.
        const Vec2 sent = Vec2FromText(shot[0].split(QLatin1Char('^'))[3]);
        EXPECT_NEAR(sent.x, aimed.x, 2e-2f * R);
        EXPECT_NEAR(sent.y, aimed.y, 2e-2f * R);
        // The sideways speed the first bounce off the cushion adds.
        float turn = 0;
        bool bounced = false;
        // No ball moves until the cue has reached the white, so the loop also goes on while the
        // cue is under way; testing the balls alone would end it before the first tick. The limit
        // of 4000 ticks keeps a shot that never settles from hanging the test.
        for (int t = 0; t < 4000 && !bounced && (BallsMoving(Table()) || !ctx.cuePose.CueStopped); ++t) {
            const Vec3 before = Ball(1).Velocity;
            cycle(Live());
            // The bounce is the tick in which the speed along y changes from up the table to down
            // it.
            if (before.y > 0 && Ball(1).Velocity.y < 0) {
                bounced = true;
                // Taking the difference leaves out any sideways speed the ball already had before
                // the cushion.
                turn = Ball(1).Velocity.x - before.x;
            }
        }
        ASSERT_TRUE(bounced);
        EXPECT_GT(turn * c.side, 0) << turn;
    }
}

// Keeps the balls, the cue and the chalk spot as the strike saves them for
// the replay.
class KeepingRulesWindow : public RecordingRulesWindow {
public:
    // A person's strike saves twice, for the action replay and for the retake, and each save
    // overwrites these copies, so they hold the state at the last one.
    void saveState(const QString& file) override {
        RecordingRulesWindow::saveState(file);
        balls = Table().Balls;
        cue = Cue();
        shot = Shot();
    }
    // Balls are numbered from 1, hence the extra element.
    std::array<BallRecord, MaxBalls + 1> balls{};
    CuePose cue;
    ShotRecord shot;
};

// Plays each shot live, puts back what was saved at the strike, strikes again as a replay and
// compares the two final tables. Any state that influences the shot but is neither saved nor
// rebuilt would show up as a difference.
TEST_F(StrikeTest, AStrikeReplayedFromWhatItSavedEndsWhereTheLiveOneDid) {
    KeepingRulesWindow keeping;
    InstallRulesWindow(&keeping);
    const float R = ctx.physics.BallRadius;
    // Raw bytes make the comparison exact: a position or speed that differs in its last bit fails,
    // where a tolerance would hide it.
    const auto table = [&] {
        QByteArray b;
        for (int i = 1; i <= ctx.table.NumBalls; ++i) {
            b.append(reinterpret_cast<const char*>(&Ball(i).Position), sizeof(Vec3));
            b.append(reinterpret_cast<const char*>(&Ball(i).Velocity), sizeof(Vec3));
        }
        return b;
    };
    // False when balls still move after 4000 ticks, so that an unfinished shot is never compared.
    const auto runToRest = [&] {
        for (int t = 0; t < 4000 && (BallsMoving(Table()) || !ctx.cuePose.CueStopped); ++t) cycle(Live());
        return !BallsMoving(Table());
    };
    struct Case {
        const char* name;
        bool accurate;
        float whiteY;  // near the bottom cushion a level cue is lifted over it
        float buttUp;  // the rise of the cue's direction
        bool lifted;
    };
    // In the last two cases the white stands 0.01 off the bottom cushion and the cue is aimed
    // level, so the aiming code has to raise it. With a rise of 0.28 the cue needs no lifting.
    const Case cases[] = {
        {"simple physics", false, -1.0f, 0.28f, false},
        {"accurate physics", true, -1.0f, 0.28f, false},
        {"simple physics, the cue over the cushion", false, -kHalfLength + R + 0.01f, 0, true},
        {"accurate physics, the cue over the cushion", true, -kHalfLength + R + 0.01f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.physics.AccuratePhysics = c.accurate;
        // The previous case left this set, and a strike during a replay saves nothing. Without the
        // reset the live strike would leave the old copies in place.
        Loop().ActionReplay = false;
        Place(1, 0.1f, c.whiteY);
        Place(2, 0.12f, 0.2f);
        Place(3, -0.3f, 0.9f);
        ctx.physics.SelectedCueBall = 1;
        AimFrom(Vec3Normalize(Vec3{0, -1, c.buttUp}), 0.8f);
        ctx.cuePose.Spin = {0.37f * R, -0.21f * R};
        // A positive z in the result of updatecue tells that the cue was lifted.
        EXPECT_EQ(updatecue(Live(), true).z > 0, c.lifted);
        ASSERT_TRUE(ctx.shotRecord.CueMeetsBall);
        Shoot();
        ASSERT_TRUE(runToRest());
        // Makes sure the white really travelled; if it had stayed where it was saved, the
        // comparison below would prove nothing.
        EXPECT_GT(Vec3Dist(Ball(1).Position, keeping.balls[1].Position), 0.1f);
        const QByteArray live = table();

        // The replay as the game runs it: the saved state back, the guides
        // made from the cue rebuilt by the aiming code, the cue as saved.
        ctx.table.Balls = keeping.balls;
        ctx.cuePose = keeping.cue;
        ctx.shotRecord = keeping.shot;
        updatecue(Live(), true);
        SetSpinFromChalkSpot(Live());
        // The two calls above may change the cue while they rebuild the guides, so the saved cue
        // is put back a second time. The strike must start from the very numbers the live one
        // used.
        ctx.cuePose = keeping.cue;
        Loop().ActionReplay = true;
        // A replay goes straight to whack, past the checks and the sending that Shoot does for a
        // player.
        whack(ctx.world, ctx.referee);
        ASSERT_TRUE(runToRest());
        EXPECT_EQ(table(), live);
    }
    // The local window ends with this function, so the fixture's own one takes its place again.
    InstallRulesWindow(&ui);
}

TEST_F(StrikeTest, TheStrikeClearsWhatThePreviousShotLeft) {
    RefereeState& ref = ctx.referee;
    SimulationState& sim = ctx.simulation;
    // Each field is given a value that differs from its cleared state, so a reset that is left out
    // fails below.
    ref.CueBallInHand = ref.ShotFouled = ref.WrongBallStruck = ref.MiscueCalled = ref.MissFlag = ref.RedPotted = true;
    ref.ShotPoints = 7;
    ref.worstfoul = 6;
    ref.FirstBallHit = 2;
    ref.PottedCount = 2;
    ref.PottedBalls = {0, 2, 5};
    sim.CueHasStruck = true;
    sim.CueCushionCount = 2;
    sim.ObjectCushionCount = 3;
    Ball(2).CushionTouched = true;
    ref.CurrentPlayer = 2;

    whack(ctx.world, ctx.referee);

    EXPECT_FALSE(ref.CueBallInHand);
    EXPECT_FALSE(ref.ShotFouled);
    EXPECT_FALSE(ref.WrongBallStruck);
    EXPECT_FALSE(ref.MiscueCalled);
    // A miss is judged afresh at each shot: without this the next foul by
    // anyone would count as a miss.
    EXPECT_FALSE(ref.MissFlag);
    EXPECT_FALSE(ref.RedPotted);
    EXPECT_EQ(ref.ShotPoints, 0);
    EXPECT_EQ(ref.worstfoul, 0);
    EXPECT_EQ(ref.FirstBallHit, 0);
    EXPECT_EQ(ref.PottedCount, 0);
    // Element 0 is a filler that stays: {0, 2, 5} with a count of 2 becomes {0} with a count of 0.
    EXPECT_EQ(ref.PottedBalls, std::vector<int16_t>(1, 0));
    EXPECT_FALSE(sim.CueHasStruck);
    EXPECT_EQ(sim.CueCushionCount, 0);
    EXPECT_EQ(sim.ObjectCushionCount, 0);
    EXPECT_FALSE(Ball(2).CushionTouched);
    // The shooter is taken from CurrentPlayer, set to 2 above, so a shot that runs on can still be
    // credited after the turn passes.
    EXPECT_EQ(ref.Shooter, 2);
    EXPECT_EQ(ref.ShotClock, 90);
    EXPECT_TRUE(aim.log.contains(QStringLiteral("ShotClockTimer")));
}

TEST_F(StrikeTest, TheNineBallShooterIsOnTheLowestBall) {
    ctx.referee.CurrentGame.GameType = kNineBall;
    // A value left from earlier, so that the 1 below has to come from the strike.
    ctx.referee.Players[1].BallOn = 4;
    whack(ctx.world, ctx.referee);
    EXPECT_EQ(ctx.referee.Players[1].BallOn, 1);
}

TEST_F(StrikeTest, TheStateBeforeTheStrikeIsKeptAndStoredGamesUploaded) {
    const QString arDat = Shared().temppath + QStringLiteral("ar.dat");
    const QString retake = Shared().temppath + QStringLiteral("retake.dat");
    struct Case {
        const char* name;
        bool replay, spectating, computerOpponent;
        int32_t gameId;
        QString storedId;
        QStringList saved, sent;
        QString storedAfter;
    };
    const QString upload = QStringLiteral("game state: 77 ") + arDat;
    // Both snapshots are saved in each case but the replay. The upload also needs a nonzero game
    // id, a computer opponent and a player who is not just watching. The id is stored only over
    // "0": with "12" already there, game 77 is uploaded but "12" stays. An id of 2000000000 is
    // left out of the store.
    const Case cases[] = {
        {"a game of no id", false, false, true, 0, "0", {arDat, retake}, {}, "0"},
        {"a stored game against the computer", false, false, true, 77, "0", {arDat, retake}, {upload}, "77"},
        {"a stored game between people", false, false, false, 77, "0", {arDat, retake}, {}, "77"},
        {"an id already stored", false, false, true, 77, "12", {arDat, retake}, {upload}, "12"},
        {"an id too large to store", false, false, false, 2000000000, "0", {arDat, retake}, {}, "0"},
        {"spectating", false, true, true, 77, "0", {arDat, retake}, {}, "0"},
        {"an action replay", true, false, true, 77, "0", {}, {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders add up over calls, so they are emptied for each case.
        ui.savedStates.clear();
        link.sends.clear();
        Loop().ActionReplay = c.replay;
        link.spectating = c.spectating;
        ctx.referee.Players[2].IsComputer = c.computerOpponent;
        ctx.referee.GameID = c.gameId;
        ctx.hive.SetValue(QStringLiteral("GameID"), c.storedId);
        whack(ctx.world, ctx.referee);
        EXPECT_EQ(ui.savedStates, c.saved);
        EXPECT_EQ(link.sends, c.sent);
        EXPECT_EQ(ctx.hive.GetValue(QStringLiteral("GameID"), QString()), c.storedAfter);
    }
}

// The retake puts back a person's own last shot, so the computer's strike
// leaves that state alone.
TEST_F(StrikeTest, OnlyAPersonsStrikeIsKeptForTheRetake) {
    const QString arDat = Shared().temppath + QStringLiteral("ar.dat");
    // A game without an id uploads nothing, which leaves the saved files as the thing under test.
    ctx.referee.GameID = 0;
    for (const bool computer : {false, true}) {
        SCOPED_TRACE(computer);
        ui.savedStates.clear();
        ctx.referee.Players[ctx.referee.CurrentPlayer].IsComputer = computer;
        whack(ctx.world, ctx.referee);
        QStringList expected{arDat};
        // The replay snapshot comes first and is saved for both kinds of player; the retake
        // follows for a person.
        if (!computer) expected << RetakeSnapshot();
        EXPECT_EQ(ui.savedStates, expected);
    }
    ctx.referee.Players[ctx.referee.CurrentPlayer].IsComputer = false;
}

TEST_F(StrikeTest, TheBreakEndsTheChoiceOfWhoBreaks) {
    ctx.referee.Breakshot = true;
    ui.menuEnabled[QStringLiteral("PassBreak")] = true;
    whack(ctx.world, ctx.referee);
    // The default of true makes the check fail also when the menu entry is missing.
    EXPECT_FALSE(ui.menuEnabled.value(QStringLiteral("PassBreak"), true));
}

TEST_F(StrikeTest, OnlyAStrikeAfterAnotherReportsItsTime) {
    Shoot();
    // There is no earlier strike to measure from, so the first one just records its time, 1000 on
    // the test clock.
    EXPECT_TRUE(NewsSent().isEmpty());
    EXPECT_EQ(ctx.referee.LastShotTime, 1000.0);

    clock.Advance(12.345);
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    Shoot();
    // The interval goes out in milliseconds, 12.345 s as 12345, after the player's own id "g".
    EXPECT_EQ(NewsSent(), QStringList{QStringLiteral("News ST^g^12345^]")});

    // The other player's strike on this machine (a hot-seat game) is not timed.
    clock.Advance(3);
    ctx.referee.CurrentPlayer = 2;
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    Shoot();
    // The count includes the line from the second strike, so 1 means that the third added none.
    EXPECT_EQ(NewsSent().size(), 1);
}

TEST_F(StrikeTest, AnOffLineShotStrikesAndSendsNothing) {
    Shoot();
    // The whole log is compared, so the order counts as well: the cursor is released and the mode
    // set to 22, the running shot, before the stroke resets its counters and trails.
    EXPECT_EQ(aim.log, (QStringList{"ReleaseCursor", "Setmode 22 0 1", "ShotClockTimer", "ResetCounters",
                                    "ResetTrails"}));
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_GT(ctx.cuePose.CueVelocity.y, 0);
    // The ball file is written off line too, although nothing is sent.
    EXPECT_TRUE(QFile::exists(BallFileName(0)));
}

TEST_F(StrikeTest, AnOnLineShotSendsTheTableAndTheCueAsTheOpponentWillSeeThem) {
    OnLine();
    CuePose& cue = ctx.cuePose;
    // The digits are finer than the text form may carry. The checks below compare the decoded text
    // with the cue after Shoot, so both machines must go on from the same rounded numbers.
    cue.RefPoint = Vec3{0.0000017f, -0.2000003f, 0.0312519f};
    cue.Tip = Vec3{0.1234567f, -0.1f, 0.04f};
    cue.Butt = Vec3{0.1f, -1.7f, 0.3f};
    ctx.shotRecord.PowerPercent = 64;
    ctx.referee.NominatedBall = 5;
    ctx.physics.SelectedCueBall = 1;

    Shoot();

    // The aim the strike measures may follow; the shot's own lines come first.
    const QStringList queued = Queued().mid(0, 3);
    ASSERT_EQ(queued.size(), 3);
    EXPECT_TRUE(queued[0].startsWith(QStringLiteral("PB^1^")));
    EXPECT_TRUE(queued[1].startsWith(QStringLiteral("PB^2^")));
    // Dropping the closing ']' keeps it out of the last vector. The eight fields are SHOOT, the
    // cue ball, the reference point, the spin, the nominated ball, the power in percent, the tip
    // and the butt.
    const QStringList f = queued[2].chopped(1).split(QLatin1Char('^'));
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f[0], QStringLiteral("SHOOT"));
    EXPECT_EQ(f[1], QStringLiteral("1"));
    EXPECT_EQ(f[4], QStringLiteral("5"));
    EXPECT_EQ(f[5], QStringLiteral("64"));
    EXPECT_TRUE(queued[2].endsWith(QLatin1Char(']')));
    // This machine goes on with exactly the vectors the opponent decodes.
    EXPECT_TRUE(SameVec(Vec3FromText(f[2]), cue.RefPoint));
    // The spin is a pair, its two parts separated by '|'.
    EXPECT_EQ(f[3].split(QLatin1Char('|')).size(), 2);
    EXPECT_TRUE(SameVec(Vec3FromText(f[6]), cue.Tip));
    EXPECT_TRUE(SameVec(Vec3FromText(f[7]), cue.Butt));

    // The hourglass until the shot has run.
    EXPECT_EQ(aim.log.mid(0, 3), (QStringList{"Pointer 11", "ReleaseCursor", "Setmode 22 0 1"}));
}

// The strike's lines leave with the strike, not at the link's next tick.
TEST_F(StrikeTest, AnOnLineShotLeavesAtOnce) {
    OnLine();
    // Replaces the recording link with the real one, so that the shot leaves as datagrams.
    InstallGameLink(&ctx.onlineLink);
    ScriptedRelay relay;
    ctx.link.ServerIP = QStringLiteral("127.0.0.1");
    ctx.link.MyIndex = 5;
    ctx.link.UDPsocket = std::make_unique<platform::DatagramSocket>();
    // The relay listens on this machine at a port of its own, which the game's socket takes as its
    // target; binding to 0 lets the system choose the local port.
    ctx.link.UDPsocket->SetRemotePort(relay.socket.localPort());
    ctx.link.UDPsocket->Bind(0);

    Shoot();

    // The test runs no tick: what arrives left during the strike. The
    // datagrams' texts without their numbers and trailers, in order.
    const auto sent = [&] {
        // A datagram such as "7:5^SHOOT^1^...#9" is cut down to "SHOOT^1^...". The rests are
        // joined before the search, so text split over two datagrams is still found.
        static const QRegularExpression head(QStringLiteral("^\\d+:\\d+\\^")), tail(QStringLiteral("#[^#]*$"));
        QString text;
        for (QString line : relay.lines) text += line.remove(head).remove(tail);
        return text;
    };
    // Waits up to about two seconds, and stops as soon as the line is there. Only the relay's
    // socket is served here, not the link.
    for (int i = 0; i < 100 && !sent().contains(QStringLiteral("SHOOT^1^")); ++i) {
        relay.socket.waitForReadyRead(20);
        relay.Read();
    }
    EXPECT_TRUE(sent().contains(QStringLiteral("SHOOT^1^"))) << sent().toStdString();
}

// The refusal has to come before any effect of a strike: nothing is sent or saved and the cue
// stays still. The mode goes to 110, in which the opponent plays.
TEST_F(StrikeTest, AShotOutOfTurnOnLineIsRefused) {
    OnLine();
    ctx.referee.CurrentPlayer = 2;
    Shoot();
    EXPECT_TRUE(link.sends.isEmpty());
    EXPECT_EQ(Vec3Length(ctx.cuePose.CueVelocity), 0);
    EXPECT_TRUE(ui.savedStates.isEmpty());
    EXPECT_EQ(aim.log, (QStringList{"ReleaseCursor", "Setmode 110 1 1"}));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("It's not your turn"));
    EXPECT_EQ(window.boxes[0].buttons, 680);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Attention"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Shot refused: not your turn (116)")));
}

// A break in a game with an id is refused while there is no connection, with a message asking for
// a retry. Player 1 is put back into mode 1, while for player 2 the cursor is released and the
// mode is left alone.
TEST_F(StrikeTest, ARankedBreakNeedsTheInternet) {
    ctx.referee.GameID = 5;
    ctx.referee.Breakshot = true;
    internet.connected = false;
    for (int16_t player : {1, 2}) {
        SCOPED_TRACE(player);
        aim.log.clear();
        window.boxes.clear();
        ctx.referee.CurrentPlayer = player;
        ctx.referee.IAmPlayer = player;
        Shoot();
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Please check your Internet connection and retry the shot"));
        EXPECT_EQ(window.boxes[0].title, QStringLiteral("Internet Required"));
        EXPECT_EQ(window.boxes[0].buttons, 0);
        const QStringList expected = player == 1 ? QStringList{"ReleaseCursor", "Setmode 1 0 1"}
                                                 : QStringList{"ReleaseCursor"};
        // News lines are left out by the negative lookahead, so the comparison covers just the
        // cursor and the mode.
        EXPECT_EQ(aim.log.filter(QRegularExpression(QStringLiteral("^(?!News)"))), expected);
        EXPECT_TRUE(ui.savedStates.isEmpty());
        EXPECT_EQ(Vec3Length(ctx.cuePose.CueVelocity), 0);
    }

    internet.connected = true;
    aim.log.clear();
    // Player 2 is still on turn from the loop. The same shot now goes through, so the refusals
    // have left the break ready to be played.
    Shoot();
    EXPECT_TRUE(aim.log.contains(QStringLiteral("Setmode 22 0 1")));
}

}  // namespace
