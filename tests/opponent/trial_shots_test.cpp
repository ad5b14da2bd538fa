// Trial shots on the driver's table under the real referee: what each kind
// of trial returns, that every trial leaves the live table and referee
// exactly as they were, and that a trial is the real shot of its pose.
#include <gtest/gtest.h>

#include <cstring>

#include "opponent/trial_shots.h"
#include "physics/ball_snapshots.h"
#include "physics/physics_world.h"
#include "physics/simulation_tick.h"
#include "physics/tick_window.h"
#include "rules/shot_runner.h"
#include "rules/update_cue.h"
#include "turn_recorders.h"

namespace {

bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// The fields of a ball that a shot can change, compared bit for bit.
std::string BallDifference(const BallRecord& a, const BallRecord& b) {
    std::string out;
    auto check = [&](const char* name, const void* x, const void* y, size_t n) {
        if (!SameBits(x, y, n)) out += std::string(name) + " ";
    };
    check("Position", &a.Position, &b.Position, sizeof(Vec3));
    check("Velocity", &a.Velocity, &b.Velocity, sizeof(Vec3));
    check("Spin", &a.Spin, &b.Spin, sizeof(Vec3));
    check("SpinOffset", &a.SpinOffset, &b.SpinOffset, sizeof(Vec2));
    check("EventTime", &a.EventTime, &b.EventTime, sizeof(float));
    if (a.OnTable != b.OnTable) out += "OnTable ";
    if (a.AtRest != b.AtRest) out += "AtRest ";
    if (a.Respot != b.Respot) out += "Respot ";
    if (a.Sliding != b.Sliding) out += "Sliding ";
    if (a.Supported != b.Supported) out += "Supported ";
    if (a.RestingInPocket != b.RestingInPocket) out += "RestingInPocket ";
    if (a.CushionTouched != b.CushionTouched) out += "CushionTouched ";
    if (a.EventCount != b.EventCount) out += "EventCount ";
    for (int c = 1; c <= 3; ++c) {
        if (a.Contacts[c].OtherBall != b.Contacts[c].OtherBall ||
            a.Contacts[c].TriangleIndex != b.Contacts[c].TriangleIndex ||
            !SameBits(&a.Contacts[c].Normal, &b.Contacts[c].Normal, sizeof(Vec3)))
            out += "Contacts ";
    }
    return out;
}

// Everything a trial must give back.
struct Kept {
    std::array<BallRecord, MaxBalls + 1> balls;
    bool cueHasStruck;
    float earliest, remaining;
    bool ripple, foulSound;
    int16_t nominated;
    int16_t ballOn;
    uint8_t group;
    QByteArray ballFile;
    // The live shot's record, which only the trial's own referee may change.
    bool fouled;
    int16_t points, worstfoul, firstHit, contacts;
    std::vector<int16_t> potted;
};

// The interaction mode the tick reads: 33 while the computer thinks.
class ModeTickWindow : public TickWindow {
public:
    int32_t mode() const override { return currentMode; }
    bool PausedGame() const override { return false; }
    bool BallTrailsChecked() const override { return false; }
    void ExtendTrails() override {}
    int32_t currentMode = 33;
};

class TrialShotTest : public ::testing::Test, protected ComputerTurnFixture {
protected:
    TrialShotTest() { InstallTickWindow(&tick); }
    ~TrialShotTest() override { InstallTickWindow(nullptr); }
    ModeTickWindow tick;

    // The computer on turn in a game of type, thinking, with only the white
    // and the given balls on the table.
    void Setup(int32_t type, std::initializer_list<std::pair<int, Vec3>> balls, float white_x, float white_y) {
        NewGame(type, 2, true);
        ctx.referee.Breakshot = false;
        ctx.referee.CurrentPlayer = 2;
        ctx.computer.InComputerGo = true;
        for (int i = 2; i <= ctx.table.NumBalls; ++i) Remove(i);
        for (const auto& [i, p] : balls) Place(i, p.x, p.y);
        Place(1, white_x, white_y);
        ctx.physics.SelectedCueBall = 1;
        // Ball file 0 holds the table at the last strike, for the miss rule;
        // here it is unlike the table, so a trial that wrote it would show.
        QFile lastStrike(BallFileName(0));
        ASSERT_TRUE(lastStrike.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lastStrike.write("the table at the last strike");
    }

    // Ball i off the bed, free to fall.
    void Hang(int i) {
        ctx.table.Ball(i).AtRest = false;
        ctx.table.Ball(i).Supported = false;
    }

    Kept Keep() const {
        const RefereeState& ref = ctx.referee;
        return {ctx.table.Balls,
                ctx.simulation.CueHasStruck,
                ctx.simulation.EarliestFraction,
                ctx.simulation.RemainingFraction,
                ref.PlayedRipple,
                ref.FoulSoundPlayed,
                ref.NominatedBall,
                ref.Players[2].BallOn,
                ref.Players[2].Group,
                FileBytes(BallFileName(0)),
                ref.ShotFouled,
                ref.ShotPoints,
                ref.worstfoul,
                ref.FirstBallHit,
                ref.ContactCount,
                ref.PottedBalls};
    }

    void ExpectRestored(const Kept& before, const char* name) {
        for (int i = 1; i <= MaxBalls; ++i) {
            EXPECT_EQ(BallDifference(before.balls[i], ctx.table.Balls[i]), "") << name << ": ball " << i;
        }
        EXPECT_EQ(ctx.simulation.CueHasStruck, before.cueHasStruck) << name;
        EXPECT_TRUE(SameBits(&ctx.simulation.EarliestFraction, &before.earliest, sizeof(float))) << name;
        EXPECT_TRUE(SameBits(&ctx.simulation.RemainingFraction, &before.remaining, sizeof(float))) << name;
        EXPECT_EQ(ctx.referee.PlayedRipple, before.ripple) << name;
        EXPECT_EQ(ctx.referee.FoulSoundPlayed, before.foulSound) << name;
        EXPECT_EQ(ctx.referee.NominatedBall, before.nominated) << name;
        EXPECT_EQ(ctx.referee.Players[2].BallOn, before.ballOn) << name;
        EXPECT_EQ(ctx.referee.Players[2].Group, before.group) << name;
        // The miss rule's table at the last strike is not the trial's to change.
        EXPECT_EQ(FileBytes(BallFileName(0)), before.ballFile) << name;
        const RefereeState& ref = ctx.referee;
        EXPECT_EQ(ref.ShotFouled, before.fouled) << name;
        EXPECT_EQ(ref.ShotPoints, before.points) << name;
        EXPECT_EQ(ref.worstfoul, before.worstfoul) << name;
        EXPECT_EQ(ref.FirstBallHit, before.firstHit) << name;
        EXPECT_EQ(ref.ContactCount, before.contacts) << name;
        EXPECT_EQ(ref.PottedBalls, before.potted) << name;
        // A trial's fouls are called to nobody: no box, however the rules of the game read.
        EXPECT_TRUE(window.boxes.empty()) << name;
    }

    // The referee that judged the last trial.
    const RefereeState& Judged() const { return ctx.computer.TrialReferee; }

    int32_t Try(const Vec3& aim, float power, int16_t cue = 9, int16_t object = 9, int16_t contacts = 9) {
        canSee = -1;
        potValue = -1;
        packAfter = -1;
        bestScore = -1;
        return tryshot(aim, power, cue, object, contacts, canSee, potValue, 0.3f, packAfter, bestScore);
    }

    int16_t canSee = 0, potValue = 0, packAfter = 0;
    float bestScore = 0;
};

const Vec3 kAlongX{1, 0, 0};

TEST_F(TrialShotTest, EachKindOfTrialEndsAsItShouldAndGivesEverythingBack) {
    struct Case {
        const char* name;
        int32_t type;
        float redX, redY;  // the first ball on (a red, or the 9 Ball's lowest)
        Vec3 aim;
        float power;
        int16_t cue, object, contacts;
        int32_t capSeconds;
        int32_t outcome;
        bool fouled;
        bool breakshot = false;
        int ball = 2;
    } cases[] = {
        {"clean pot", kFullSnooker, 1.5f, -0.75f, Vec3Normalize({1, -0.5f, 0}), 0.5f, 9, 9, 9, 120, 0, false},
        {"nothing hit", kFullSnooker, 0.5f, 0.5f, {0, -1, 0}, 0.3f, 9, 9, 9, 120, 1, true},
        {"the white's cushions", kFullSnooker, 0.3f, 0.02f, kAlongX, 1.0f, 0, 9, 9, 120, 2, false},
        {"the object ball's cushions", kFullSnooker, 0.5f, 0.3f, Vec3Normalize({1, 0.6f, 0}), 0.8f, 9, 0, 9, 120, 3,
         false},
        {"too many contacts", kFullSnooker, 0.5f, 0, kAlongX, 0.5f, 9, 9, 0, 120, 4, false},
        {"a break short of two cushions", kPool, 0.3f, 0, kAlongX, 0.2f, 9, 9, 9, 120, 9, true, true},
        {"cut short", kFullSnooker, 0.5f, 0, kAlongX, 1.0f, 9, 9, 9, 1, 4, true},
        // The break runs on past the object ball's cushions and the contacts.
        {"the break's limits", kFullSnooker, 0.5f, 0.3f, Vec3Normalize({1, 0.6f, 0}), 0.8f, 9, 0, 0, 120, 0, false,
         true, 12},
    };
    for (const Case& c : cases) {
        Setup(c.type, {{c.ball, {c.redX, c.redY, 0}}}, 0, 0);
        ctx.referee.Breakshot = c.breakshot;
        ctx.referee.PushoutShot = false;
        ctx.computer.TrialCapSeconds = c.capSeconds;
        ctx.referee.PlayedRipple = true;
        ctx.simulation.EarliestFraction = 0.25f;
        ctx.simulation.RemainingFraction = 0.5f;
        ctx.simulation.CueHasStruck = true;
        // Pots of an earlier trial never excuse this one from the cushion rules.
        ctx.referee.PottedCount = 1;
        ctx.referee.PottedBalls = {0, 5};
        const Kept before = Keep();
        const int32_t outcome = Try(c.aim, c.power, c.cue, c.object, c.contacts);
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(Judged().ShotFouled, c.fouled) << c.name;
        // The cushion rules leave the foul's value to the end of the shot.
        if (c.fouled && c.outcome != 9) EXPECT_GE(Judged().worstfoul, 4) << c.name;
        ExpectRestored(before, c.name);
    }
}

TEST_F(TrialShotTest, APotAndAFoulAreReportedAndTheBallOnStays) {
    // The driver's bed has no holes: a red hanging over the head's -y
    // corner pocket drops while the white plays a red. The player stays on
    // a red whatever the trial potted.
    struct Case {
        const char* name;
        int first;  // the ball in the white's way
        bool fouled;
        int16_t points;
        QList<int> asked;  // balls whose pots the position after the trial is scored on
    } cases[] = {
        // After the red the player would be on a colour: the black is asked.
        {"a red first, a red potted", 2, false, 1, {22}},
        // A foul is not scored on.
        {"a colour first", 17, true, 1, {}},  // the referee's count, foul or not
    };
    for (const Case& c : cases) {
        Setup(kFullSnooker, {{c.first, {0.6f, 0, 0}}, {3, {1.88f, -0.95f, 0}}, {22, {-1.0f, 0.5f, 0}}}, 0, 0);
        Hang(3);
        ctx.referee.Players[2].BallOn = kBallOnAnyRed;
        opponent.asked.clear();
        const Kept before = Keep();
        Try(kAlongX, 0.3f);
        EXPECT_EQ(opponent.asked, c.asked) << c.name;
        EXPECT_EQ(Judged().ShotFouled, c.fouled) << c.name;
        EXPECT_EQ(Judged().ShotPoints, c.points) << c.name;
        EXPECT_EQ(Judged().PottedBalls, (std::vector<int16_t>{0, 3})) << c.name;
        ExpectRestored(before, c.name);
    }
}

// In an on-line game the player on turn may search with the computer's
// trials: the trials are judged with no nomination, but the nomination in
// play stays; neither a nomination nor the trials' cue positions go to the
// opponent (the strike carries the whole aim it is played with), while the
// player's own aim still does.
TEST_F(TrialShotTest, ATrialOnLineKeepsTheNominationAndSendsNothing) {
    Setup(kFullSnooker, {{2, {0.6f, 0, 0}}, {17, {0.9f, 0.4f, 0}}}, 0, 0);
    ctx.referee.CurrentGame.OpponentIndex = 3;
    ctx.referee.IAmPlayer = 2;
    ctx.referee.Players[2].BallOn = kBallOnAnyColour;
    ctx.referee.NominatedBall = 17;
    ctx.referee.LastNominationSent = 17;
    // The last aim went out long before: the pace of aim messages lets the next through.
    ctx.shotControl.LastAimSendTime = -10;
    link.sends.clear();
    const Kept before = Keep();
    Try(Vec3Normalize({0.3f, 0.4f, 0}), 0.4f);
    Try(kAlongX, 0.4f);
    EXPECT_TRUE(link.sends.isEmpty()) << link.sends.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ctx.referee.LastNominationSent, 17);
    ExpectRestored(before, "on line");

    ctx.cuePose.RefPoint = Vec3Sub(ctx.table.Ball(1).Position, Vec3{0.3f, 0, 0});
    ctx.shotControl.LastAimSendTime = -10;
    updatecue(Live(), false);
    EXPECT_EQ(link.sends.filter(QStringLiteral("opponent: PP^")).size(), 1)
        << link.sends.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TrialShotTest, PowerIsClampedAndARepeatedTrialGivesTheSameEnd) {
    Setup(kFullSnooker, {{2, {0.6f, 0.1f, 0}}, {3, {0.9f, -0.3f, 0}}}, 0, 0);
    const Vec3 aim = Vec3Normalize({1, 0.15f, 0});
    Try(aim, 1.0f);
    const Vec3 full = ctx.computer.TrialCueBallEnd;
    Try(aim, 0.003f);
    const Vec3 softest = ctx.computer.TrialCueBallEnd;
    Try(Vec3Normalize({1, -0.4f, 0}), 0.7f);  // another trial between
    struct Case {
        float power;
        const Vec3* end;
    } cases[] = {{1.5f, &full}, {1.0f, &full}, {0.0f, &softest}, {-2.0f, &softest}};
    for (const Case& c : cases) {
        Try(aim, c.power);
        EXPECT_TRUE(SameBits(&ctx.computer.TrialCueBallEnd, c.end, sizeof(Vec3))) << c.power;
    }
    // Seven trials: a dot on the commentary line at the fifth, nothing at the others.
    EXPECT_EQ(computerUi.commentary.count(QStringLiteral(".|0|1")), 1);
    EXPECT_EQ(computerUi.commentary.count(QStringLiteral("|0|1")), 6);
}

TEST_F(TrialShotTest, ACueThatCannotBeLiftedIsToldAndPlayedAnyway) {
    Setup(kFullSnooker, {{2, {0.6f, 0, 0}}}, 0, 0);
    // Side spin wider than the ball: the cue's line never meets it.
    ctx.cuePose.Spin = {3 * ctx.physics.BallRadius, 0};
    const Kept before = Keep();
    Try(kAlongX, 0.4f);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Couldn't lift butt")));
    ExpectRestored(before, "unlifted");
}

TEST_F(TrialShotTest, ATrialIsTheRealStrikeOfItsPose) {
    // The same strike played for real (mode 22) from the pose the trial
    // leaves on the cue: the same balls drop, and when none does the white
    // ends on the same bits. (A trial counts a pot sooner, at half a
    // radius below the bed.)
    struct Case {
        const char* name;
        Vec3 aim;
        float power;
        bool drops;
    } cases[] = {
        {"nothing drops", Vec3Normalize({1, 0.2f, 0}), 0.45f, false},
        {"a red drops", Vec3Normalize({1, 0.2f, 0}), 0.45f, true},
    };
    for (const Case& c : cases) {
        Setup(kFullSnooker, {{2, {0.6f, -0.3f, 0}}, {3, {0.7f, 0.2f, 0}}, {4, {1.88f, -0.95f, 0}}}, 0, 0);
        if (c.drops) Hang(4);
        Try(c.aim, c.power);
        const Vec3 trialEnd = ctx.computer.TrialCueBallEnd;
        const std::vector<int16_t> trialPots = Judged().PottedBalls;

        // The strike of the lifted pose, as the real shot runs it.
        ctx.computer.InComputerGo = false;
        tick.currentMode = 22;
        CuePose& cue = ctx.cuePose;
        const Vec3 d = Vec3Sub(ctx.table.Ball(1).Position, cue.RefPoint);
        const float p = (Vec3Length(d) - ctx.physics.BallRadius) / ShotControl().FullDraw;
        cue.CueVelocity = Vec3Scale(Vec3Normalize(d), p * ctx.physics.Maxd / 4.1f);
        cue.CueStopped = false;
        ctx.simulation.EarliestFraction = 2;
        ctx.simulation.RemainingFraction = 1;
        ctx.simulation.CueHasStruck = false;
        ctx.table.Ball(1).Supported = false;
        ctx.referee.PottedCount = 0;
        ctx.referee.PottedBalls.assign(1, 0);
        for (int t = 0; t < 20000 && (BallsMoving(Table()) || !cue.CueStopped); ++t) cycle(Live());
        if (trialPots.size() == 1)
            EXPECT_TRUE(SameBits(&ctx.table.Ball(1).Position, &trialEnd, sizeof(Vec3))) << c.name;
        EXPECT_EQ(ctx.referee.PottedBalls, trialPots) << c.name;
        EXPECT_EQ(trialPots.size() > 1, c.drops) << c.name;
        tick.currentMode = 33;
    }
}

TEST_F(TrialShotTest, TrialsPlayedAheadOnThreadsEndAsTrialsPlayedInPlace) {
    // Three trials handed over to be played ahead on four threads, taken
    // out of order and mixed with one never handed over, against the same
    // trials played one by one: every end, the live cue after each, the
    // commentary and the reports (an unliftable cue reports from a worker)
    // are the same, in the order asked.
    const float R = 0.02625f;
    const TrialAsk a{Vec3Normalize({1, 0.15f, 0}), 0.6f, {0, 0}, 9, 9, 9, 0.3f};
    const TrialAsk b{Vec3Normalize({1, -0.4f, 0}), 0.7f, {0.25f * R, 0}, 9, 9, 9, 0.3f};
    const TrialAsk unlifted{kAlongX, 0.4f, {3 * R, 0}, 9, 9, 9, 0.3f};
    const TrialAsk offPlan{Vec3Normalize({1, 0.3f, 0}), 0.5f, {0, -0.25f * R}, 9, 9, 9, 0.3f};
    struct Seen {
        int32_t outcome;
        int16_t canSee, potValue;
        float bestScore;
        Vec3 end;
        CuePose cue;
        int32_t ticks;
    };
    auto play = [&](bool ahead) {
        Setup(kFullSnooker, {{2, {0.6f, 0.1f, 0}}, {3, {0.9f, -0.3f, 0}}}, 0, 0);
        ctx.computer.TrialCounter = 2;
        // An unliftable cue strikes from the chalk spot last measured: both runs start from the same.
        ctx.shotRecord = ShotRecord{};
        computerUi.commentary.clear();
        const qsizetype errorsBefore = ErrorFormText().size();
        SetTrialThreads(ahead ? 4 : 1);
        std::vector<Seen> seen;
        {
            TrialsAhead played({a, unlifted, b});
            for (const TrialAsk* ask : {&unlifted, &a, &offPlan, &b}) {
                int16_t c = -1, p = -1, pack = -1;
                float best = -1;
                const int32_t outcome = tryshot(*ask, c, p, pack, best);
                seen.push_back(
                    {outcome, c, p, best, ctx.computer.TrialCueBallEnd, ctx.cuePose, ctx.computer.TrialTicks});
            }
        }
        SetTrialThreads(0);
        return std::make_pair(seen, std::make_pair(computerUi.commentary, ErrorFormText().mid(errorsBefore)));
    };
    const auto serial = play(false);
    const auto threaded = play(true);
    ASSERT_EQ(serial.first.size(), threaded.first.size());
    for (size_t i = 0; i < serial.first.size(); ++i) {
        const Seen& x = serial.first[i];
        const Seen& y = threaded.first[i];
        EXPECT_EQ(x.outcome, y.outcome) << i;
        EXPECT_EQ(x.canSee, y.canSee) << i;
        EXPECT_EQ(x.potValue, y.potValue) << i;
        EXPECT_TRUE(SameBits(&x.bestScore, &y.bestScore, sizeof(float))) << i;
        EXPECT_TRUE(SameBits(&x.end, &y.end, sizeof(Vec3))) << i;
        EXPECT_TRUE(SameBits(&x.cue.RefPoint, &y.cue.RefPoint, sizeof(Vec3))) << i;
        EXPECT_TRUE(SameBits(&x.cue.Butt, &y.cue.Butt, sizeof(Vec3))) << i;
        EXPECT_TRUE(SameBits(&x.cue.Spin, &y.cue.Spin, sizeof(Vec2))) << i;
        EXPECT_EQ(x.ticks, y.ticks) << i;
        EXPECT_GT(x.ticks, 0) << i;
    }
    EXPECT_EQ(serial.second.first, threaded.second.first);
    EXPECT_EQ(threaded.second.first.count(QStringLiteral(".|0|1")), 1);
    EXPECT_TRUE(threaded.second.second.contains(QStringLiteral("Couldn't lift butt")));
    EXPECT_EQ(serial.second.second, threaded.second.second);
}

TEST_F(TrialShotTest, ATrialReadsTheGameAsItStoodAtItsStart) {
    // Trials play beside the game's thread, which lets events run between
    // them. A trial's tick takes the window's mode, the pack's development
    // and the tuning settings from its start, however the live game has
    // changed them by the time the trial plays; a trial started afterwards
    // sees the change.
    Setup(kFullSnooker, {{2, {0.6f, 0.1f, 0}}, {3, {0.9f, -0.3f, 0}}}, 0, 0);
    ctx.physics.AccuratePhysics = true;
    const TrialAsk ask{Vec3Normalize({1, 0.15f, 0}), 0.6f, {0, 0}, 9, 9, 9, 0.3f};
    const TrialStart start = TakeTrialStart();
    const TrialEnd before = PlayTrial(start, ask);
    tick.currentMode = 0;
    ctx.referee.packDevelopment = 30;
    for (size_t entry = 6; entry <= 8; ++entry) ctx.settings[entry].value = ctx.settings[entry].min;
    const TrialEnd after = PlayTrial(start, ask);
    const TrialEnd fresh = PlayTrial(TakeTrialStart(), ask);
    ASSERT_TRUE(before.finished && after.finished && fresh.finished);
    EXPECT_TRUE(SameBits(&before.cueBallEnd, &after.cueBallEnd, sizeof(Vec3)));
    EXPECT_EQ(before.ticks, after.ticks);
    EXPECT_EQ(before.outcome, after.outcome);
    EXPECT_FALSE(SameBits(&before.cueBallEnd, &fresh.cueBallEnd, sizeof(Vec3)));
}

TEST_F(TrialShotTest, ATrialBreaksNoGlass) {
    // Cushions of glass: a real shot into one breaks it; a trial leaves no
    // mark, no message and no report.
    Setup(kFullSnooker, {{2, {0.3f, 0.02f, 0}}}, 0, 0);
    for (Material& m : ctx.materials.entries)
        if (m.name == QStringLiteral("Leather")) m.name = QStringLiteral("Glass");
    ctx.hive.SetValue(QStringLiteral("smash"), QStringLiteral("Y"));
    clock.Advance(5);
    Try(kAlongX, 1.0f);
    EXPECT_EQ(ctx.smashes.SmashCount, 0);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(link.sends.isEmpty());

    // The same strike for real (the trial left the live cue posed for it)
    // breaks a pane.
    ctx.computer.InComputerGo = false;
    whack(ctx.world, ctx.referee);
    ASSERT_TRUE(RunShotToRest(ctx.world, 20000));
    EXPECT_EQ(ctx.smashes.SmashCount, 1);
}

TEST_F(TrialShotTest, TheProbeSeesOnlyPastBallsThatAreNotInTheWay) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Vec3>> balls;
        bool open;
    } cases[] = {
        {"a red in the open", {{2, {0.6f, 0, 0}}}, true},
        {"the red behind a wall of colours",
         {{2, {0.6f, 0, 0}}, {17, {0.3f, 0, 0}}, {18, {0.3f, 0.07f, 0}}, {19, {0.3f, -0.07f, 0}}},
         false},
        {"another red in front does not hide it", {{2, {0.6f, 0, 0}}, {3, {0.3f, 0, 0}}}, true},
    };
    for (const Case& c : cases) {
        NewGame(kFullSnooker, 2, true);
        ctx.referee.Breakshot = false;
        for (int i = 2; i <= ctx.table.NumBalls; ++i) Remove(i);
        for (const auto& [i, p] : c.balls) Place(i, p.x, p.y);
        Place(1, 0, 0);
        EXPECT_EQ(ProbeBallPaths(), c.open) << c.name;
    }
}

}  // namespace

namespace {

class TrialCapTest : public ::testing::Test, protected ComputerTurnFixture {};

TEST_F(TrialCapTest, TheCapIsTwiceTheLongestBreak) {
    // Full-power breaks at the nearest ball of the rack, both ball models:
    // the cap must never cut a real shot short.
    struct Case {
        int32_t type;
        bool accurate;
    } cases[] = {{kFullSnooker, false}, {kFullSnooker, true}, {kPool, false},
                 {kPool, true},         {kNineBall, false},   {kNineBall, true}};
    for (const Case& c : cases) {
        NewGame(c.type, 1, false);
        ctx.physics.AccuratePhysics = c.accurate;
        const Vec3 white = ctx.table.Ball(1).Position;
        int nearest = 2;
        for (int i = 2; i <= ctx.table.NumBalls; ++i)
            if (Vec3Length(Vec3Sub(ctx.table.Ball(i).Position, white)) <
                Vec3Length(Vec3Sub(ctx.table.Ball(nearest).Position, white)))
                nearest = i;
        Vec3 aim = Vec3Sub(ctx.table.Ball(nearest).Position, white);
        aim.z = 0;
        aim = Vec3Normalize(aim);
        const float perTick = ctx.physics.Maxv / ctx.physics.CyclesPerSecond;
        ctx.table.Ball(1).Velocity = Vec3Scale(aim, perTick);
        ctx.table.Ball(1).AtRest = false;
        ctx.simulation.CueHasStruck = true;
        ctx.cuePose.CueStopped = true;
        const int cap = ctx.computer.TrialCapSeconds * ctx.physics.CyclesPerSecond;
        int ticks = 0;
        while (BallsMoving(Table()) && ticks < cap) {
            cycle(Live());
            ++ticks;
        }
        EXPECT_LE(2 * ticks, cap) << c.type << " " << c.accurate;
        RecordProperty(QStringLiteral("ticks_%1_%2").arg(c.type).arg(c.accurate).toStdString(), ticks);
    }
}

}  // namespace
