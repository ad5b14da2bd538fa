// The computer's snooker shot search on the start table with placed balls:
// which stage plays, the trials each stage asks for, the commentary, the
// nomination, the skill error and that a search repeats exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>

#include "rules/cue_ball_paths.h"
#include "snooker_search_fixture.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;

bool SameBits(const CuePose& a, const CuePose& b) {
    return std::memcmp(&a.RefPoint, &b.RefPoint, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.Tip, &b.Tip, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.Butt, &b.Butt, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.Spin, &b.Spin, sizeof(Vec2)) == 0;
}

bool Limits(const TrialRecord& t, int cue, int object) {
    return t.maxCueCushions == cue && t.maxObjectCushions == object;
}

class SnookerShotChoiceTest : public ::testing::Test, protected SnookerSearchFixture {
protected:
    // Reds 2 .. 1 + onSpots on their spots, the rest potted: the pack is
    // 100 x (15 - onSpots) / 15 developed.
    void RedsOnSpots(int onSpots) {
        for (int i = 2; i <= 1 + onSpots; ++i) Place(i, Ball(i).Spot.x, Ball(i).Spot.y);
    }
    // The direction the pose strikes the white in.
    Vec3 StrikeDirection(const CuePose& pose) {
        Vec3 d = Vec3Sub(Ball(1).Position, pose.RefPoint);
        d.z = 0;
        return Vec3Normalize(d);
    }
};

TEST_F(SnookerShotChoiceTest, OnlyProAndMasterRollUpOnAColourWhileThePackIsTight) {
    struct Case {
        int level;
        int16_t ballOn;
        int onSpots;  // 5: 67 developed, 4: 73
        bool rollsUp;
    } cases[] = {
        {1, kBallOnAnyColour, 5, false}, {2, kBallOnAnyColour, 5, false},
        {3, kBallOnAnyColour, 5, false}, {4, kBallOnAnyColour, 5, true},
        {5, kBallOnAnyColour, 5, true},  {5, kBallOnAnyRed, 5, false},
        {5, kBallOnAnyColour, 4, false},
    };
    for (const Case& c : cases) {
        const std::string name = "level " + std::to_string(c.level) + " on " +
                                 std::to_string(c.ballOn) + " reds " + std::to_string(c.onSpots);
        Position(c.level, c.ballOn, {{kPink, {-0.5f, 0.3f, 0}}, {kBlack, {-0.2f, -0.4f, 0}}}, -1.2f, 0);
        RedsOnSpots(c.onSpots);
        computerUi.quit = true;  // the turn is stopped at the first pot or safety trial
        const CuePose pose = Search();
        EXPECT_EQ(Errors(), QString()) << name;

        std::vector<float> powers;
        for (const TrialRecord& t : trials) {
            if (!(t.maxCueCushions == 1 && t.maxObjectCushions == 1 && t.maxContacts == 1)) break;
            EXPECT_EQ(t.tolerance, 0.05f) << name;
            powers.push_back(t.power);
        }
        if (!c.rollsUp) {
            EXPECT_TRUE(IsEmptyPose(pose)) << name;
            EXPECT_FALSE(Lines().contains(QStringLiteral("rolling up"))) << name;
            EXPECT_TRUE(powers.empty()) << name;
            continue;
        }
        EXPECT_EQ(Lines().mid(0, 3), (QStringList{QStringLiteral("rolling up"),
                                                  QStringLiteral("Snooker behind Pink"),
                                                  QStringLiteral("Snooker behind Black")}))
            << name;
        // Both colours in the open, five soft powers each, until one leaves
        // the opponent no ball on to see: that one is played.
        const float want[] = {0.03f, 0.055f, 0.08f, 0.105f, 0.13f};
        ASSERT_LE(powers.size(), 10u) << name;
        for (size_t k = 0; k < powers.size(); ++k) EXPECT_EQ(powers[k], want[k % 5]) << name << k;
        const TrialRecord& last = trials[powers.size() - 1];
        const bool snookered = last.outcome == 0 && last.canSee == 0;
        EXPECT_EQ(!IsEmptyPose(pose), snookered) << name;
        if (!snookered) EXPECT_EQ(powers.size(), 10u) << name;
        else EXPECT_GT(Vec3Dot(StrikeDirection(ctx.cuePose), last.aim), 0.9999f) << name;
    }
}

TEST_F(SnookerShotChoiceTest, NeedingSnookersSkipsThePotsUnlessTheFrameIsHopeless) {
    // A red on to the head's +y corner; 15 points left (the red and the black).
    struct Case {
        int16_t theirScore;
        bool pots;
    } cases[] = {{10, true}, {30, false}, {35, false}, {36, true}, {80, true}};
    for (const Case& c : cases) {
        Position(1, kBallOnAnyRed, {{2, {1.475f, 0.569f, 0}}, {kBlack, {1.2f, -0.3f, 0}}}, 1.075f, 0.169f);
        P(1).Score = c.theirScore;
        const CuePose pose = Search();
        int potTrials = 0;
        for (const TrialRecord& t : trials) potTrials += Limits(t, 3, 3) && t.tolerance == 0.05f;
        EXPECT_EQ(Lines().value(1).startsWith(QStringLiteral("Potting Red 1")), c.pots) << c.theirScore << qPrintable(Lines().join(QStringLiteral(" / ")));
        EXPECT_EQ(potTrials > 0, c.pots) << c.theirScore;
        EXPECT_FALSE(IsEmptyPose(pose));
    }
}

TEST_F(SnookerShotChoiceTest, PotTrialsRunSpinThenCandidateThenPowerUpwards) {
    struct Case {
        int level;
        int spins;
        std::vector<float> powers;
    } cases[] = {
        {1, 1, {0.2f, 0.4f, 0.6f, 0.8f}},
        {2, 1, {0.1f, 0.25f, 0.4f, 0.55f, 0.7f}},
        {3, 3, {0.1f, 0.25f, 0.4f, 0.55f, 0.7f}},
        {4, 5, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}},
        {5, 5, {0.1f, 0.25f, 0.4f, 0.55f, 0.7f}},
    };
    const float R = 0.03125f;
    for (const Case& c : cases) {
        // Two reds each with a pot; the pack wide open, so a pot is taken early
        // only with position on the black.
        Position(c.level, kBallOnAnyRed,
                 {{2, {1.475f, 0.569f, 0}}, {3, {-1.3f, -0.5f, 0}}, {kBlack, {1.2f, -0.3f, 0}}}, 1.075f,
                 0.169f);
        Search();
        const Vec2 spins[] = {{0, 0}, {0, 0.25f * R}, {0, -0.25f * R}, {-0.25f * R, 0}, {0.25f * R, 0}};
        // Walk the pot trials: each first trial is the next power of its
        // (spin, candidate) run; a counting pot is retried at once with the
        // white held to two cushions.
        int spin = 0;
        size_t k = 0;
        Vec3 aim{};
        bool first = true;
        for (size_t n = 0; n < trials.size(); ++n) {
            const TrialRecord& t = trials[n];
            if (!Limits(t, 3, 3) && !Limits(t, 2, 3)) break;  // the pot stage is over
            EXPECT_EQ(t.maxContacts, 2) << c.level;  // four balls, half of them
            EXPECT_EQ(t.tolerance, 0.05f);
            if (Limits(t, 2, 3)) {
                const TrialRecord& before = trials[n - 1];
                EXPECT_TRUE(Limits(before, 3, 3) && !before.fouled && before.outcome == 0 &&
                            before.shotPoints > 0)
                    << c.level << " trial " << n;
                EXPECT_EQ(t.power, before.power);
                continue;
            }
            const bool sameRun = !first && k < c.powers.size() && t.aim.x == aim.x && t.aim.y == aim.y;
            if (!sameRun) {
                if (!first) EXPECT_EQ(k, c.powers.size()) << c.level << " trial " << n << " cut a run short";
                k = 0;
                aim = t.aim;
                if (t.spin.x != spins[spin].x || t.spin.y != spins[spin].y) ++spin;
            }
            first = false;
            ASSERT_LT(spin, c.spins) << c.level;
            EXPECT_EQ(t.spin.x, spins[spin].x) << c.level << " trial " << n;
            EXPECT_EQ(t.spin.y, spins[spin].y) << c.level << " trial " << n;
            ASSERT_LT(k, c.powers.size()) << c.level;
            EXPECT_EQ(t.power, c.powers[k]) << c.level << " trial " << n;
            ++k;
        }
        EXPECT_FALSE(first) << c.level;
    }
}

TEST_F(SnookerShotChoiceTest, APotIsAnnouncedAndOnlyTheBreakGoesUnspoiled) {
    struct Case {
        const char* name;
        int16_t ballOn;
        int ball;
        bool breakShot;
        const char* line;
        bool freeBall = false;
    } cases[] = {
        {"a red", kBallOnAnyRed, 2, false, "Potting Red 1 to leave Red 140 on "},
        {"the black alone", kBlack, kBlack, false, "Potting the black"},
        {"a red on the break", kBallOnAnyRed, 2, true, nullptr},
        {"a free ball handed on", kBallOnAnyRed, 2, false, "Potting Red 1 to leave Red 140 on ", true},
    };
    for (const Case& c : cases) {
        Position(1, c.ballOn, {{c.ball, {1.475f, 0.569f, 0}}}, 1.075f, 0.169f);
        if (c.ball != kBlack) Place(kBlack, 1.2f, -0.3f);
        ctx.referee.Breakshot = c.breakShot;
        // The computer declines a free ball and plays the ball on.
        ctx.referee.FreeBallFlag = c.freeBall;
        const CuePose pose = Search();
        EXPECT_EQ(Errors(), QString()) << c.name;
        EXPECT_FALSE(ctx.referee.FreeBallFlag) << c.name;
        EXPECT_EQ(ctx.referee.NominatedBall, 0) << c.name;
        if (c.line)
            EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Potting"), QString::fromLatin1(c.line)})) << c.name;
        // The live cue holds the choice before the error.
        EXPECT_EQ(SameBits(pose, ctx.cuePose), c.breakShot) << c.name;
        EXPECT_TRUE(pose.CueVisible);
        EXPECT_EQ(pose.CueFade, 1.0f);
        if (c.line) EXPECT_GT(Vec3Dot(StrikeDirection(ctx.cuePose), Vec3Normalize({0.4f, 0.4f, 0})), 0.99f) << c.name;
    }
}

TEST_F(SnookerShotChoiceTest, ASnookeredComputerEscapesWithoutTryingSnookers) {
    // The only red behind a wall of colours.
    Position(1, kBallOnAnyRed,
             {{2, {-1.2f, 0, 0}}, {kYellow, {0.3f, 0, 0}}, {kGreen, {0.3f, 0.07f, 0}}, {kBrown, {0.3f, -0.07f, 0}}},
             1.0f, 0);
    Search();
    const QStringList lines = Lines();
    EXPECT_EQ(lines.mid(0, 2), (QStringList{QStringLiteral("Potting"), QStringLiteral("=Escaping")}));
    for (const TrialRecord& t : trials) EXPECT_TRUE(Limits(t, 3, 3) && t.maxContacts == 10);
}

TEST_F(SnookerShotChoiceTest, WhenEveryEscapeFoulsTheFirstIsPlayed) {
    // On a red with none left: every trial hits a colour or nothing.
    Position(3, kBallOnAnyRed, {{kPink, {0.5f, 0.2f, 0}}, {kBlack, {1.3f, -0.3f, 0}}}, -0.5f, 0);
    Search();
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Potting"), QStringLiteral("=Escaping"),
                                    QStringLiteral("=Stuck")}));
    EXPECT_EQ(Errors(), QString());
    // Five attempts all round: 51 directions, then 101, at rising power, no
    // spin, limits 3 / 3 / 10, no tolerance; each attempt starts at a random
    // angle and steps by a whole turn over its count.
    ASSERT_EQ(trials.size(), 51u + 4 * 101u);
    size_t n = 0;
    for (int attempt = 1; attempt <= 5; ++attempt) {
        const int count = attempt == 1 ? 50 : 100;
        const double theta0 = std::atan2(trials[n].aim.x, trials[n].aim.y);
        for (int j = 0; j <= count; ++j, ++n) {
            const TrialRecord& t = trials[n];
            EXPECT_TRUE(t.fouled);
            EXPECT_EQ(t.power, static_cast<float>(0.15 * attempt + 0.1)) << attempt;
            EXPECT_EQ(t.spin.x, 0.0f);
            EXPECT_EQ(t.spin.y, 0.0f);
            EXPECT_TRUE(Limits(t, 3, 3) && t.maxContacts == 10 && t.tolerance == 0);
            const double theta = theta0 + j * kTwoPi / count;
            EXPECT_NEAR(t.aim.x, std::sin(theta), 1e-5) << attempt << " " << j;
            EXPECT_NEAR(t.aim.y, std::cos(theta), 1e-5) << attempt << " " << j;
        }
    }
    // The live cue (the choice before the error) strikes along the first trial.
    EXPECT_GT(Vec3Dot(StrikeDirection(ctx.cuePose), trials[0].aim), 0.9999f);
    EXPECT_EQ(ctx.computer.LastShotKind, 2);
}

TEST_F(SnookerShotChoiceTest, TheSafetySweepStepsItsContactsAcrossTheBallAtEachPower) {
    // Needing snookers, an Amateur goes on sweeping until the opponent sees no ball on.
    Position(2, kBallOnAnyRed, {{2, {1.475f, 0.569f, 0}}, {kBlack, {1.2f, -0.3f, 0}}}, 1.075f, 0.169f);
    P(1).Score = 30;
    Search();
    EXPECT_EQ(Errors(), QString());
    EXPECT_EQ(Lines().mid(0, 3), (QStringList{QStringLiteral("Potting"), QStringLiteral("=Snookering"),
                                              QStringLiteral("Snookering off Red 1")}));
    // Amateur: K 1.97 radii, four steps across; the pack fully developed:
    // powers 0.05 to 0.3, ten contacts (0.7 of the reds).
    const float R = ctx.physics.BallRadius;
    const Vec3 white = Ball(1).Position;
    const Vec3 red = Ball(2).Position;
    std::vector<Vec3> aims;
    for (int j = 0; j <= 4; ++j) {
        const double f = -1.97 + j * (2 * 1.97 / 4);
        aims.push_back(Vec3Normalize(Vec3Sub(SideOffsetPoint(white, red, static_cast<float>(f * R)), white)));
    }
    const std::vector<float> powers = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
    int lastPower = -1, lastOffset = -1, sweeps = 0;
    size_t safety = 0;
    for (const TrialRecord& t : trials) {
        if (!Limits(t, 3, 2)) continue;
        ++safety;
        EXPECT_EQ(t.maxContacts, 10);
        EXPECT_EQ(t.tolerance, 0.05f);
        const auto p = std::find(powers.begin(), powers.end(), t.power) - powers.begin();
        ASSERT_LT(p, static_cast<long>(powers.size())) << t.power;
        int j = 0;
        while (j < 5 && Vec3Dot(t.aim, aims[static_cast<size_t>(j)]) < 0.999999f) ++j;
        ASSERT_LT(j, 5) << "an aim off the sweep";
        if (p == lastPower) {
            EXPECT_GT(j, lastOffset) << "offsets run from one side to the other";
        } else {
            EXPECT_TRUE(p > lastPower || p == 0 || lastPower == -1) << "powers run upwards";
            if (p < lastPower) ++sweeps;
        }
        lastPower = static_cast<int>(p);
        lastOffset = j;
    }
    EXPECT_GT(safety, 5u);
    EXPECT_LE(sweeps, 1);  // one ball, passes -1 and +1
}

TEST_F(SnookerShotChoiceTest, APotThatDropsAnotherBallIsNotTaken) {
    // The red on to the corner as before; a second red hangs over the foot's
    // -y corner pocket and drops during every trial.
    struct Case {
        bool hanging;
        bool potted;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        Position(1, kBallOnAnyRed, {{2, {1.475f, 0.569f, 0}}, {kBlack, {1.2f, -0.3f, 0}}}, 1.075f, 0.169f);
        if (c.hanging) {
            Place(3, ctx.table.Pockets[1].Centre.x, ctx.table.Pockets[1].Centre.y);
            Ball(3).AtRest = false;
            Ball(3).Supported = false;
        }
        Search();
        EXPECT_EQ(Errors(), QString());
        EXPECT_EQ(Lines().value(1).startsWith(QStringLiteral("Potting Red 1")), c.potted)
            << c.hanging << qPrintable(Lines().join(QStringLiteral(" / ")));
        bool strayDropped = false;
        for (const TrialRecord& t : trials) strayDropped = strayDropped || (Limits(t, 3, 3) && t.shotPoints > 1);
        if (c.hanging) EXPECT_TRUE(strayDropped) << "the hanging red never dropped";
    }
}

// A break-off with the white brought up to 1 m from the rack, so that the
// break's soft powers reach it.
class SnookerBreakTest : public SnookerShotChoiceTest {
protected:
    void BreakOff(int level, const QString& venue = QString()) {
        NewGame(kFullSnooker, 2, true);
        ctx.referee.Breakshot = true;
        ctx.referee.CurrentPlayer = 2;
        ctx.referee.CurrentGame.Venue = venue;
        ctx.computer.InComputerGo = true;
        Place(1, 0.0f, 0.3f);
        P(2).BallOn = kBallOnAnyRed;
        Level(level);
        Seed(7);
        Search();
    }
};

TEST_F(SnookerBreakTest, NoviceAndAmateurTakeTheFirstSafeTrialProAndClubOnlyOffTwoCushions) {
    struct Case {
        int level;
        bool firstSafeEnds;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const Case& c : cases) {
        BreakOff(c.level);
        size_t first = trials.size();
        for (size_t n = 0; n < trials.size() && first == trials.size(); ++n) {
            const TrialRecord& t = trials[n];
            if (Limits(t, 5, 2) && t.outcome == 0 && !t.fouled && t.potValue == 0) first = n;
        }
        ASSERT_LT(first, trials.size()) << c.level;
        EXPECT_EQ(Lines().last(), QStringLiteral("playing safe")) << c.level;
        // The first safe trial is the choice either way.
        EXPECT_GT(Vec3Dot(StrikeDirection(ctx.cuePose), trials[first].aim), 0.9999f) << c.level;
        if (c.firstSafeEnds) {
            EXPECT_EQ(trials.size(), first + 1) << c.level;
            continue;
        }
        EXPECT_GT(trials.size(), first + 1) << c.level;
        // None of the safe trials left the white off exactly two cushions.
        for (const TrialRecord& t : trials)
            if (t.outcome == 0 && !t.fouled && t.potValue == 0) EXPECT_NE(t.cueCushions, 2) << c.level;
    }
}

TEST_F(SnookerBreakTest, AClassicTableMakesTheTopLevelsBreakHarder) {
    struct Case {
        int level;
        const char* venue;
        double low, high;
    } cases[] = {
        {4, "Old Classic Hall.scn", 0.55, 0.8}, {5, "old CLASSIC.scn", 0.55, 0.8},
        {4, "Snooker7.scn", 0.35, 0.45},        {5, "", 0.35, 0.45},
    };
    for (const Case& c : cases) {
        BreakOff(c.level, QString::fromLatin1(c.venue));
        std::vector<float> powers;
        for (const TrialRecord& t : trials) {
            if (!Limits(t, 5, 2) || t.maxContacts != 30) continue;
            if (powers.empty() || t.power > powers.back()) powers.push_back(t.power);
            else break;  // the next sweep starts again at the low end
        }
        ASSERT_FALSE(powers.empty()) << c.venue;
        // A random start in the first tenth, then steps of 0.025 to the top.
        EXPECT_GE(powers.front(), c.low) << c.venue;
        EXPECT_LT(powers.front(), c.low + 0.1) << c.venue;
        for (size_t k = 0; k < powers.size(); ++k)
            EXPECT_NEAR(powers[k], powers.front() + 0.025 * k, 1e-6) << c.venue << k;
        EXPECT_LE(powers.back(), c.high + 0.001) << c.venue;
        EXPECT_GT(powers.back() + 0.025, c.high + 0.001) << c.venue;
    }
}

TEST_F(SnookerShotChoiceTest, TheSameSearchRepeatsExactly) {
    // A Master snookered on the colours: the escape draws random angles,
    // the error draws twice, and the escape's ball is nominated.
    auto position = [this] {
        Position(5, kBallOnAnyColour,
                 {{2, {0.45f, 0, 0}}, {3, {0.45f, 0.07f, 0}}, {4, {0.45f, -0.07f, 0}}, {kPink, {0.2f, 0.1f, 0}}},
                 0.6f, 0);
        ctx.computer.LastShotKind = 1;
        ctx.computer.TrialCounter = 3;
    };
    struct Run {
        CuePose pose;
        int16_t nominated;
        QStringList lines;
        size_t trials;
        float next;
    };
    auto run = [&] {
        position();
        Run r{Search(), ctx.referee.NominatedBall, Lines(), trials.size(), 0};
        r.next = Rnd();
        return r;
    };
    const Run first = run();
    EXPECT_EQ(first.nominated, kPink) << qPrintable(first.lines.join(QStringLiteral(" / ")));
    EXPECT_TRUE(first.lines.contains(QStringLiteral("=Escaping")));
    const Run again = run();
    Position(1, kBallOnAnyRed, {{2, {1.475f, 0.569f, 0}}}, 1.075f, 0.169f);  // another search between
    Search();
    const Run after = run();
    for (const Run* r : {&again, &after}) {
        EXPECT_TRUE(SameBits(r->pose, first.pose));
        EXPECT_EQ(r->nominated, first.nominated);
        EXPECT_EQ(r->lines, first.lines);
        EXPECT_EQ(r->trials, first.trials);
        EXPECT_EQ(r->next, first.next);  // as many draws
    }
}

}  // namespace

namespace {

TEST_F(SnookerShotChoiceTest, OneThreadAndSeveralChooseTheSameStrike) {
    // The Master's pot, safety and escape searches, and a Pro's roll-up,
    // played with every trial in place and with trials played ahead on
    // four threads: the same strike, nomination, commentary (dots and all),
    // trials, reports and draws of the generator.
    struct Case {
        const char* name;
        int level;
        int16_t ballOn;
        std::vector<std::pair<int, Vec3>> balls;
        float white_x, white_y;
        int16_t otherScore;  // the opponent's score: 30 leaves the computer needing snookers
        int redsOnSpots;
        const char* stage;   // a line of the stage that must have run
    };
    const Case cases[] = {
        {"pot", 5, kBallOnAnyRed, {{2, {1.475f, 0.569f, 0}}, {3, {0.9f, -0.3f, 0}}, {kBlack, {1.2f, -0.3f, 0}}},
         1.075f, 0.169f, 0, 0, "Potting"},
        {"safety", 5, kBallOnAnyRed, {{2, {1.475f, 0.569f, 0}}, {kBlack, {1.2f, -0.3f, 0}}}, 1.075f, 0.169f, 30, 0,
         "=Snookering"},
        {"escape", 5, kBallOnAnyColour,
         {{2, {0.45f, 0, 0}}, {3, {0.45f, 0.07f, 0}}, {4, {0.45f, -0.07f, 0}}, {kPink, {0.2f, 0.1f, 0}}}, 0.6f, 0, 0,
         0, "=Escaping"},
        {"roll-up", 4, kBallOnAnyColour, {{kPink, {-0.5f, 0.3f, 0}}, {kBlack, {-0.2f, -0.4f, 0}}}, -1.2f, 0, 0, 5,
         "rolling up"},
    };
    struct Run {
        CuePose pose;
        int16_t nominated = 0;
        QStringList commentary;
        std::vector<TrialRecord> trials;
        QString errors;
        QStringList lines;
        float next = 0;
    };
    for (const Case& c : cases) {
        auto run = [&](int threads) {
            SetTrialThreads(threads);
            Position(c.level, c.ballOn, {}, c.white_x, c.white_y);
            for (const auto& [i, p] : c.balls) Place(i, p.x, p.y);
            for (int i = 2; i <= 1 + c.redsOnSpots; ++i) Place(i, Ball(i).Spot.x, Ball(i).Spot.y);
            P(1).Score = c.otherScore;
            ctx.computer.TrialCounter = 3;
            ctx.computer.LastShotKind = 1;
            // The roll-up starts from the spin the live cue has.
            ctx.cuePose.Spin = {0, 0};
            Run r;
            r.pose = Search();
            r.nominated = ctx.referee.NominatedBall;
            r.commentary = computerUi.commentary;
            r.trials = trials;
            r.errors = Errors();
            r.lines = Lines();
            r.next = Rnd();
            SetTrialThreads(0);
            return r;
        };
        const Run one = run(1);
        const Run four = run(4);
        EXPECT_FALSE(IsEmptyPose(one.pose)) << c.name;
        EXPECT_TRUE(SameBits(four.pose, one.pose)) << c.name;
        EXPECT_EQ(four.nominated, one.nominated) << c.name;
        EXPECT_EQ(four.commentary, one.commentary) << c.name;
        EXPECT_EQ(four.errors, one.errors) << c.name;
        EXPECT_EQ(four.next, one.next) << c.name;
        ASSERT_EQ(four.trials.size(), one.trials.size()) << c.name;
        for (size_t i = 0; i < one.trials.size(); ++i) {
            const TrialRecord& x = one.trials[i];
            const TrialRecord& y = four.trials[i];
            EXPECT_TRUE(std::memcmp(&x.aim, &y.aim, sizeof(Vec3)) == 0 && x.power == y.power &&
                        std::memcmp(&x.spin, &y.spin, sizeof(Vec2)) == 0 && x.outcome == y.outcome &&
                        x.fouled == y.fouled && x.shotPoints == y.shotPoints && x.canSee == y.canSee &&
                        x.potValue == y.potValue && x.cueCushions == y.cueCushions)
                << c.name << " trial " << i;
        }
        EXPECT_TRUE(one.lines.contains(QString::fromLatin1(c.stage)))
            << c.name << ": " << one.lines.join(QStringLiteral(" / ")).toStdString();
    }
}

}  // namespace
