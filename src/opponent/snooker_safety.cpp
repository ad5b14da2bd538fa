/*
 * Looks for a snooker safety or an escape by playing trial shots and reading what each would
 * leave. The safety stage nests its loops as spin, pass, ball on, power and contact point; Judge
 * either settles on a clean trial or lets the sweep go on, with the best pose so far held in
 * Computer().ChosenPose. The escape stage tries directions all round the white at rising power.
 * Both first hand a TrialsAhead the list of trials they may ask for, then run them through tryshot
 * in the same order, stopping early once one is accepted.
 */
#include "opponent/snooker_safety.h"

#include <cmath>

#include "foundation/det_math.h"
#include "foundation/random.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/cue_pose.h"
#include "opponent/computer_state.h"
#include "opponent/computer_window.h"
#include "opponent/skill_levels.h"
#include "opponent/trial_shots.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

constexpr double kSafetyTwoPi = 2 * 3.14159265358979323846;

// Halves go to the even neighbour in the default rounding mode: 15 reds times 0.7 is 10.5, which
// becomes 10.
int16_t HalfEven(double x) { return static_cast<int16_t>(std::nearbyint(x)); }

// The sweep of the safety stage: powers low..high by step, offsets -K..K
// in N steps, and the trials' contact limit.
struct Sweep {
    double low = 0.05;
    double high = 0.3;
    double step = 0.05;
    int16_t maxContacts = 0;
    // In ball radii. At an offset of 2 the white would only graze the ball, so each level's K
    // stays just below that.
    double K = 0;
    // N steps make N + 1 contacts: K of 1.95 with N of 4 tries -1.95, -0.975, 0, 0.975 and 1.95.
    int N = 4;
};

// The order matters: the break's values replace the general ones, and the level's replace both, so
// a Novice has a contact limit of 100 even on the break. Some levels draw random numbers here, so
// this is called once per stage; another call would shift a seeded game's sequence and change the
// sweep.
Sweep SweepFor(const SnookerSearch& search, bool breakShot) {
    const RefereeState& ref = Referee();
    Sweep w;
    w.maxContacts = HalfEven(ref.NumReds * 0.7);
    if (search.pack0 < 20) w.maxContacts = HalfEven(w.maxContacts * 1.5);
    if (breakShot) {
        w.low = 0.35;
        w.high = 0.45;
        w.maxContacts = 30;
        w.N = 21;
    }
    switch (search.level) {
    case kNovice:
        w.K = 1.95;
        w.maxContacts = 100;
        break;
    case kAmateur: w.K = 1.97; break;
    case kClub: w.K = 1.97 + 0.015 * Rnd(); break;
    default:  // Pro and Master
        if (breakShot) {
            if (ref.CurrentGame.Venue.contains(QStringLiteral("CLASSIC"), Qt::CaseInsensitive)) {
                w.low = 0.55 + 0.1 * Rnd();
                w.high = 0.8;
            } else {
                w.low = 0.35 + 0.1 * Rnd();
                w.high = 0.45;
            }
            w.step = 0.025;
            w.N = 21;
        } else {
            w.low = 0.05;
            w.high = 0.25;
            w.step = 0.05;
            w.N = 6;
        }
        w.K = 1.98 + 0.019 * Rnd();
        break;
    }
    return w;
}

// The stage's spin variants: side first, then top and back.
Vec2 SafetySpin(int s, float R, bool breakShot) {
    // Variant 1 is the plain strike of the default case. Run gives a Master all five, a Pro the
    // first two and the others only the plain one.
    const float side = breakShot ? 0.125f * R : 0.25f * R;
    switch (s) {
    case 2: return {-side, 0};
    case 3: return {side, 0};
    case 4: return {0, 0.25f * R};
    case 5: return {0, -0.25f * R};
    default: return {0, 0};
    }
}

// The escape's trial along the direction theta (radians from +y towards +x).
TrialAsk EscapeAsk(double theta, double power) {
    const Vec3 aim{static_cast<float>(det::sin(theta)), static_cast<float>(det::cos(theta)), 0};
    return {aim, static_cast<float>(power), {0, 0}, 3, 3, 10, 0};
}

// What a clean trial of the sweep decides.
enum class Verdict { Choose, Keep, Next };

// One object serves one run of the stage. Run fills the members, SweepPower plays the trials, and
// Judge reads and updates what has been found so far.
class SafetySweep {
public:
    explicit SafetySweep(SnookerSearch& search) : search_(search) {}

    // Chosen means a pose is stored in ChosenPose, whether a trial settled the stage or the sweep
    // ran out with only a best so far. NotChosen means no clean trial gave a pose.
    StageEnd Run() {
        ComputerState& computer = Computer();
        const RefereeState& ref = Referee();
        breakShot_ = ref.Breakshot;
        ComputerUi().AddCommentary(QStringLiteral("Snookering"), true, false);
        search_.shotKind = 1;
        sweep_ = SweepFor(search_, breakShot_);

        bestCanSee_ = 100;
        // A zero RefPoint marks the pose as unset; the test at the end relies on it, so a pose
        // from an earlier stage must be wiped here.
        computer.ChosenPose.RefPoint = {0, 0, 0};
        const int spins = search_.level == kMaster ? 5 : search_.level == kPro ? 2 : 1;
        needSnookers_ = NeedSnookers(Live(), Referee(), ref.CurrentPlayer, true);
        packNow_ = PackDeveloped(Live());
        // With the pack still little developed, the level's powers give way to seven from 0.05 to
        // 0.5; its offsets and contact limit stay.
        if (packNow_ < 40 && !breakShot_) {
            sweep_.low = 0.05;
            sweep_.high = 0.5;
            sweep_.step = 0.075;
        }
        safeFound_ = false;

        const float R = Physics().BallRadius;
        TableState& table = Table();
        bool chosen = false;
        for (int s = 1; s <= spins && !chosen; ++s) {
            spin_ = s;
            for (int pass = -1; pass <= 1 && !chosen; pass += 2) {
                for (int b = 2; b <= table.NumBalls && !chosen; ++b) {
                    const auto ball = static_cast<int16_t>(b);
                    if (IsBallOn(Live(), ball) != 1) continue;
                    ComputerUi().AddCommentary(QStringLiteral("Snookering off ") + table.Ball(b).Name,
                                               false, false);
                    // Built afresh for each spin, pass and ball, and kept alive until all the
                    // powers for that ball have been tried.
                    TrialsAhead ahead(SweepAsks(ball, static_cast<int16_t>(pass), SafetySpin(s, R, breakShot_)));
                    for (int k = 0; !chosen; ++k) {
                        const double power = sweep_.low + k * sweep_.step;
                        // The margin keeps rounding from losing the last step: 0.05 + 5 * 0.05
                        // must still count as 0.3.
                        if (power > sweep_.high + 0.001) break;
                        const StageEnd end = SweepPower(ball, static_cast<int16_t>(pass), power,
                                                        SafetySpin(s, R, breakShot_), chosen);
                        // NotChosen is not passed on: it only means that this power settled
                        // nothing, and the next one follows.
                        if (end == StageEnd::Abandoned) return end;
                    }
                }
            }
        }

        if (IsUnset(computer.ChosenPose.RefPoint)) return StageEnd::NotChosen;
        ComputerUi().AddCommentary(safeFound_ ? QStringLiteral("playing safe")
                                              : QStringLiteral("Leaving ") +
                                                    QString::number(bestCanSee_) +
                                                    QStringLiteral(" on."),
                                   false, false);
        return StageEnd::Chosen;
    }

private:
    // One power's sweep of contacts on ball; chosen is set when the stage
    // has settled.
    // The aim of the sweep's j-th contact on ball, false when the white's
    // path there is blocked.
    bool SweepAim(int16_t ball, int16_t pass, int j, Vec3& aim) const {
        const TableState& table = Table();
        const float R = Physics().BallRadius;
        // The sideways offset in ball radii, from -K at j = 0 to K at j = N.
        const double f = -sweep_.K + j * (2 * sweep_.K / sweep_.N);
        const Vec3 white = table.Ball(1).Position;
        const Vec3 target = table.Ball(ball).Position;
        Vec3 T = SideOffsetPoint(white, target, static_cast<float>(f * R));
        const Vec3 back = Vec3Sub(white, target);
        const float apart = Vec3Length(back);
        // back points from the target to the white, so a close ball has its aim point drawn
        // towards the white: by 1.2 R at 3 R apart, by 0.8 R at 6 R, and not at all from 8 R on.
        if (apart < 4 * R) T = Vec3Add(T, Vec3Scale(Vec3Normalize(back), 1.2f * R));
        else if (apart < 8 * R) T = Vec3Add(T, Vec3Scale(Vec3Normalize(back), 0.8f * R));
        if (!PathIsClear(Live(), T, ball, false, 2, 0, pass)) return false;
        aim = Vec3Normalize(Vec3Sub(T, white));
        return true;
    }
    // Whether the sweep's j-th contact is within the sweep.
    bool InSweep(int j) const { return -sweep_.K + j * (2 * sweep_.K / sweep_.N) <= sweep_.K + 0.0001; }
    // Both the list made ahead and the live loop build their trials here, so the two ask for the
    // same shots.
    TrialAsk SweepAsk(const Vec3& aim, double power, const Vec2& spin) const {
        return {aim, static_cast<float>(power), spin, static_cast<int16_t>(breakShot_ ? 5 : 3), 2,
                sweep_.maxContacts, 0.05f};
    }
    // Every trial of ball's sweep, power by power, in the order tried.
    std::vector<TrialAsk> SweepAsks(int16_t ball, int16_t pass, const Vec2& spin) const {
        // Repeats the power loop of Run and the contact loop of SweepPower, including the margin
        // and the skipping of blocked contacts. A change to either loop has to be made here as
        // well, or the list no longer matches the trials played.
        std::vector<TrialAsk> asks;
        for (int k = 0;; ++k) {
            const double power = sweep_.low + k * sweep_.step;
            if (power > sweep_.high + 0.001) break;
            Vec3 aim;
            for (int j = 0; InSweep(j); ++j)
                if (SweepAim(ball, pass, j, aim)) asks.push_back(SweepAsk(aim, power, spin));
        }
        return asks;
    }

    StageEnd SweepPower(int16_t ball, int16_t pass, double power, const Vec2& spin, bool& chosen) {
        RefereeState& ref = Referee();
        for (int j = 0; InSweep(j); ++j) {
            Vec3 aim;
            if (!SweepAim(ball, pass, j, aim)) continue;

            Cue().Spin = spin;
            const int32_t outcome =
                tryshot(SweepAsk(aim, power, Cue().Spin), search_.canSee, search_.potValue, search_.packAfter,
                        search_.bestScore);
            if (ComputerUi().QuitComputerGo()) return StageEnd::Abandoned;
            // Outcome 1 gives up the remaining contacts at this power only; Run goes on to the
            // next power.
            if (outcome == 1) return StageEnd::NotChosen;
            if (outcome == 0 && !Computer().TrialReferee.ShotFouled) {
                const Verdict v = Judge(pass);
                // Choose takes the live cue as the trial left it. Keep also ends the stage, but
                // with the pose Judge stored earlier, and Next carries on.
                if (v == Verdict::Choose) Computer().ChosenPose = Cue();
                if (v != Verdict::Next) {
                    chosen = true;
                    return StageEnd::Chosen;
                }
            }
            // Events handled here can end the game, so gameover is tested straight afterwards.
            Window().DoEvents();
            if (ref.gameover) return StageEnd::Abandoned;
        }
        return StageEnd::NotChosen;
    }

    // A clean trial: keeps the best so far and says whether the stage settles.
    Verdict Judge(int16_t pass) {
        // Expects the trial just played to be unfouled, with its results still in search_, Cue()
        // and the computer's trial state.
        ComputerState& computer = Computer();
        RefereeState& ref = Referee();
        const RefereeState& judged = computer.TrialReferee;
        const int16_t ballOn = ref.Player(ref.CurrentPlayer).BallOn;
        const int16_t level = search_.level;
        const bool high = level == kPro || level == kMaster;

        // Strictly fewer, so the earlier of two equal trials stays. Once a safe pose is held, a
        // lower count no longer replaces it.
        if (search_.canSee < bestCanSee_ && !safeFound_) {
            bestCanSee_ = search_.canSee;
            computer.ChosenPose = Cue();
        }
        // Only Pro and Master take points that turn up by chance, and only from a simple trial,
        // with under two cushions for each ball and under three contacts, or when the last ball is
        // on.
        if (judged.ShotPoints > 0 && high &&
            ((computer.TrialCueCushions < 2 && computer.TrialObjectCushions < 2 && judged.ContactCount < 3) ||
             ballOn == Table().NumBalls)) {
            ComputerUi().AddCommentary(QStringLiteral("Plant/Inoff/Double"), false, false);
            return Verdict::Choose;
        }
        // A pot value of 0 means the trial leaves nothing to pot. The first such pose is held as
        // the fallback while the tests below decide whether to stop at once.
        if (search_.potValue == 0) {
            ComputerUi().AddCommentary(QStringLiteral("Goes safe"), false, false);
            if (!safeFound_) {
                computer.ChosenPose = Cue();
                safeFound_ = true;
            }
            // Whatever does not settle here goes on to the break-shot gamble.
            if (packNow_ > 50) {
                // A player who needs snookers does not settle for a merely safe shot, with the
                // pack open or closed.
                if (!needSnookers_) return Verdict::Choose;
            } else if (needSnookers_) {
            } else if (breakShot_) {
                // On the break, Pro and Club want the white to touch exactly two cushions, Novice
                // and Amateur take the first safe trial, and a Master searches on.
                if (level == kPro || level == kClub) {
                    if (computer.TrialCueCushions == 2) return Verdict::Choose;
                } else if (level != kMaster) {
                    return Verdict::Choose;
                }
            } else if (pass == 1) {
                return Verdict::Choose;
            } else {
                // In the first pass a safe shot settles only if it opens the pack by less than 10
                // over pack0, pack0 is under 50 and the white ends behind the baulk point, against
                // the table axis. The second pass takes any safe shot.
                const Vec3 fromBaulk = Vec3Sub(computer.TrialCueBallEnd, Table().BaulkPoint);
                if (computer.TrialPotDevelopment < search_.pack0 + 10 && search_.pack0 < 50 &&
                    Vec3Dot(fromBaulk, InPlay().TableFrame.TableAxis) < 0) {
                    ComputerUi().AddCommentary(QStringLiteral("Returning to balk"), false, false);
                    return Verdict::Choose;
                }
            }
            // The random number is drawn only below Master on a break; moving Rnd forward in the
            // condition would change seeded games. Keep plays the first safe pose, which need not
            // be this trial's.
            if (level != kMaster && breakShot_ && Rnd() > 0.7 &&
                computer.TrialCueCushions == 2)
                return Verdict::Keep;
        } else if (ballOn == Table().NumBalls && spin_ == 2) {
            // With only the last ball on, one full round of plain strikes is enough: the first
            // clean trial with spin that still leaves a pot ends the search with the pose held.
            return Verdict::Keep;
        }
        // Reached also by trials that leave a pot value or were not settled above: no ball on in
        // direct sight is good enough at any level.
        if (search_.canSee == 0) {
            ComputerUi().AddCommentary(QStringLiteral("Snooker"), false, false);
            return Verdict::Choose;
        }
        return Verdict::Next;
    }

    SnookerSearch& search_;
    Sweep sweep_;
    bool breakShot_ = false;
    bool needSnookers_ = false;
    // While true, ChosenPose is the first safe trial's and only a Choose verdict replaces it.
    bool safeFound_ = false;
    // The pack's development on the live table when the stage starts; a trial's own result is in
    // TrialPotDevelopment.
    int16_t packNow_ = 0;
    int16_t bestCanSee_ = 100;
    int spin_ = 1;
};

}  // namespace

StageEnd SnookerSafetyStage(SnookerSearch& search) { return SafetySweep(search).Run(); }

// Ends with Chosen unless the search is abandoned, so a computer that finds no legal escape still
// has a strike to play.
StageEnd SnookerEscapeStage(SnookerSearch& search) {
    ComputerState& computer = Computer();
    // A reference, so after each tryshot it shows the referee of that latest trial.
    const RefereeState& ref = computer.TrialReferee;
    ComputerWindow& ui = ComputerUi();
    search.shotKind = 2;
    ui.AddCommentary(QStringLiteral("Escaping"), true, false);
    // Declared outside the attempts, so a Master's later and harder attempts must beat the best of
    // the earlier ones.
    int16_t bestCanSee = 100;
    bool found = false;
    for (int attempt = 1; attempt <= 5 && !found; ++attempt) {
        // A new random start for each attempt shifts the whole fan of directions, so attempts of
        // equal spacing do not repeat the same lines.
        const double theta0 = Rnd() * kSafetyTwoPi;
        // Powers run 0.25, 0.4, 0.55, 0.7 and 0.85, so the softest escape is found first.
        const double power = 0.15 * attempt + 0.1;
        // Steps of 7.2 degrees in the first attempt and 3.6 in the others.
        const int n = attempt == 1 ? 50 : 100;
        const double step = kSafetyTwoPi / n;
        std::vector<TrialAsk> asks;
        for (int j = 0;; ++j) {
            const double theta = theta0 + j * step;
            // The margin lets in the full circle, so the last trial repeats the first direction:
            // 51 or 101 trials in all. The loop below has the same bound and must keep it.
            if (theta > theta0 + kSafetyTwoPi + 0.001) break;
            asks.push_back(EscapeAsk(theta, power));
        }
        TrialsAhead ahead(std::move(asks));
        for (int j = 0; !found; ++j) {
            const double theta = theta0 + j * step;
            if (theta > theta0 + kSafetyTwoPi + 0.001) break;
            if (ui.QuitComputerGo()) return StageEnd::Abandoned;
            Cue().Spin = {0, 0};
            tryshot(EscapeAsk(theta, power), search.canSee, search.potValue, search.packAfter, search.bestScore);
            // If no pose is set yet, the first trial's is stored even when it fouls, so that there
            // is something to play if all five attempts fail.
            if (IsUnset(computer.ChosenPose.RefPoint)) computer.ChosenPose = Cue();
            if (ref.ShotFouled) continue;
            // Below Master the first legal trial will do. A Master stops for points, for a table
            // with nothing to pot or for a snooker, and otherwise collects the trial that leaves
            // the fewest balls on in sight.
            if (search.level != kMaster) {
                ui.AddCommentary(QStringLiteral("Escaped"), false, false);
                computer.ChosenPose = Cue();
                search.nomination = ref.FirstBallHit;
                found = true;
            } else if (ref.ShotPoints != 0) {
                computer.ChosenPose = Cue();
                found = true;
            } else if (search.potValue == 0) {
                ui.AddCommentary(QStringLiteral("Safe"), false, false);
                search.nomination = ref.FirstBallHit;
                computer.ChosenPose = Cue();
                found = true;
            } else if (search.canSee < bestCanSee) {
                // found stays false here unless the count is 0, so the search goes on through the
                // remaining directions and attempts for something better.
                ui.AddCommentary(QStringLiteral("Less on") + QString::number(search.canSee), false, false);
                bestCanSee = search.canSee;
                search.nomination = ref.FirstBallHit;
                computer.ChosenPose = Cue();
                if (search.canSee == 0) {
                    ui.AddCommentary(QStringLiteral("Escaped and snookered"), false, false);
                    found = true;
                }
            }
        }
        Window().DoEvents();
    }
    // A Master's partial improvement counts as found.
    if (search.nomination != 0) found = true;
    if (!found) ui.AddCommentary(QStringLiteral("Stuck"), true, false);
    return StageEnd::Chosen;
}
