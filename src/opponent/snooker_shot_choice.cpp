/*
 * Picks the computer's strike by asking a chain of stages in turn, each of which chooses, passes
 * on or abandons. The stages share one SnookerSearch and leave the strike in
 * Computer().ChosenPose, which ChooseSnookerShot then copies, spoils by the level's error and
 * returns. The pot stage sweeps spin, candidate and power, and sends its first trials ahead so
 * that other threads can play them. Trial results come back through the search's fields,
 * Computer().TrialReferee and the live cue, so each must be read before the next trial overwrites
 * it.
 */
#include "opponent/snooker_shot_choice.h"

#include <array>
#include <cmath>

#include "foundation/referee_voice.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "opponent/computer_state.h"
#include "opponent/computer_window.h"
#include "opponent/pot_list.h"
#include "opponent/skill_levels.h"
#include "opponent/snooker_safety.h"
#include "opponent/snooker_search.h"
#include "opponent/trial_shots.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"

namespace {

// cos 70 degrees: the thinnest cut tried below Master.
constexpr float kCos70 = 0.34202f;

// Under the default rounding mode halves go to the even neighbour: 10.5 gives 10 and 11.5 gives
// 12.
int16_t ShotHalfEven(double x) { return static_cast<int16_t>(std::nearbyint(x)); }

PlayerRecord& OnTurn() {
    RefereeState& ref = Referee();
    return ref.Player(ref.CurrentPlayer);
}

// The potting spin variants 1..5: plain, top, back, right side, left side.
Vec2 PotSpin(int s, float R) {
    // The numbers match the indexes of spinNames in ChooseSnookerShot, so both must change
    // together. Offsets are a quarter of the ball radius; 1 falls through to the plain centre
    // strike.
    switch (s) {
    case 2: return {0, 0.25f * R};
    case 3: return {0, -0.25f * R};
    case 4: return {-0.25f * R, 0};
    case 5: return {0.25f * R, 0};
    default: return {0, 0};
    }
}

// A pot trial of candidate i of list: the white at its potting point,
// judged as a pot of its ball.
TrialAsk PotAsk(const ClsPotlist& list, int i, float power, const Vec2& spin, int16_t maxCueCushions,
                int16_t maxContacts) {
    // The aim comes from the white's present place. An ask built ahead and one built later match
    // bit for bit only while the white has not moved between them.
    const Vec3 aim = Vec3Normalize(Vec3Sub(list.PositionAt(i), Table().Ball(1).Position));
    return {aim, power, spin, maxCueCushions, 3, maxContacts, 0.05f, list.BallAt(i)};
}

// What Taken needs to describe the pot. The strike itself is read from ChosenPose.
struct BestPot {
    CuePose pose;
    int16_t points = 0;
    int16_t canSee = 0;
    int16_t potValue = 0;
    int16_t ball = 0;
    int spin = 1;
};

// Soft strikes straight at each colour on, hoping to leave the opponent no
// ball on to see.
StageEnd RollUpStage(SnookerSearch& search) {
    TableState& table = Table();
    ComputerUi().AddCommentary(QStringLiteral("rolling up"), false, false);
    // Set before anything is found; if no roll-up is chosen, PotStage::Run puts it back to 0.
    search.shotKind = 1;
    for (int b = 2; b <= table.NumBalls; ++b) {
        const auto ball = static_cast<int16_t>(b);
        if (IsBallOn(Live(), ball) != 1) continue;
        ComputerUi().AddCommentary(QStringLiteral("Snooker behind ") + table.Ball(b).Name, false, false);
        // Five powers are tried: 0.03, 0.055, 0.08, 0.105 and 0.13. The next, 0.155, is past the
        // limit of 0.151.
        for (int k = 0;; ++k) {
            const double power = 0.03 + k * 0.025;
            if (power > 0.15 + 0.001) break;
            const Vec3 target = table.Ball(b).Position;
            if (!PathIsClear(Live(), target, ball, false, 2, 0, 1)) continue;
            const Vec3 aim = Vec3Normalize(Vec3Sub(target, table.Ball(1).Position));
            // One cushion for each side and one contact are allowed. This overload takes its spin
            // from the live cue.
            const int32_t outcome = tryshot(aim, static_cast<float>(power), 1, 1, 1, search.canSee,
                                            search.potValue, 0.05f, search.packAfter, search.bestScore);
            if (outcome == 0 && search.canSee == 0) {
                // The trial handed the live cue back as it was lifted, so this keeps the raised
                // butt and not just the aim and power asked for.
                Computer().ChosenPose = Cue();
                return StageEnd::Chosen;
            }
        }
    }
    return StageEnd::NotChosen;
}

// Sweeps spin variants, then candidates, then rising powers. TryPower keeps each pot that passes
// two trials and says whether it is good enough to stop at; without such a pot, the last one kept
// is played.
class PotStage {
public:
    PotStage(SnookerSearch& search, const std::array<QString, 6>& spinNames)
        : search_(search), spinNames_(spinNames) {}

    StageEnd Run() {
        ComputerState& computer = Computer();
        RefereeState& ref = Referee();
        TableState& table = Table();
        ComputerUi().AddCommentary(QStringLiteral("Potting"), false, false);
        search_.shotKind = 0;
        // A zero RefPoint marks that no pot has been kept. The check after the sweep relies on it,
        // since ChosenPose may still hold an older strike.
        computer.ChosenPose.RefPoint = {0, 0, 0};

        // Counts from ball 1, so the white is included.
        int16_t ballsOnTable = 0;
        for (int i = 1; i <= MaxBalls; ++i)
            if (table.Ball(i).OnTable) ++ballsOnTable;
        const int level = search_.level;
        const int spins = level >= kPro ? 5 : level == kClub ? 3 : 1;

        const int16_t other = static_cast<int16_t>(3 - ref.CurrentPlayer);
        // With 30 points, 27 left and an opponent on 70, 30 + 27 + 20 = 77 is enough: pots are
        // skipped in favour of a snooker. Against 80 it is hopeless, and the computer pots on.
        const bool hopeless = OnTurn().Score + PointsLeftOnTable(Live(), ref) + 20 < ref.Player(other).Score;
        if (NeedSnookers(Live(), ref, ref.CurrentPlayer, true) && !hopeless) return StageEnd::NotChosen;

        const int16_t ballOn = OnTurn().BallOn;
        // The default sweep is 0.1, 0.25, 0.4, 0.55, 0.7. Novice plays four powers from 0.2 to
        // 0.8, Pro seven from 0.1 to 0.7.
        double low = 0.1, high = 0.7, step = 0.15;
        if (level == kNovice) {
            low = 0.2;
            high = 0.8;
            step = 0.2;
        } else if (level == kPro) {
            step = 0.1;
        }
        if (ballOn == kBallOnAnyColour && PackDeveloped(Live()) < 30) high = 0.8;

        ClsPotlist list;
        // The highest value the next ball on can have after the pot: 7 after a red, 1 after a
        // colour with reds left, 2 when yellow follows, 3 after yellow. Amateur compares potValue
        // with it in TryPower.
        int16_t weight = 0;
        if (ballOn == kBallOnAnyRed) weight = 7;
        else if (ballOn == kBallOnAnyColour) weight = CountRedsOnTable(Live(), ref) > 0 ? 1 : 2;
        else weight = static_cast<int16_t>(table.Ball(ballOn).Value + 1);
        // The white is ball 1 and the reds follow, so with 15 reds yellow is 17 and black 22. On
        // the black, as at Master, cuts to about 87 degrees are allowed.
        const bool blackAlone = ballOn == ref.NumReds + 7;
        const float minCos = blackAlone || level == kMaster ? 0.05f : kCos70;
        for (int b = 2; b <= table.NumBalls; ++b) {
            const auto ball = static_cast<int16_t>(b);
            if (IsBallOn(Live(), ball) != 1) continue;
            int16_t found = 0;
            EvaluatePotLine(Live(), list, ball, minCos, 1, weight, found);
        }
        if (search_.pack0 < 40 && !ref.Breakshot) high = 0.8;

        // With 21 balls on the table this gives 10 for an opened pack and 42 otherwise. tryago
        // stops a trial only beyond twice this number.
        const int16_t maxContacts =
            search_.pack0 > 30 ? ShotHalfEven(ballsOnTable * 0.5) : static_cast<int16_t>(ballsOnTable * 2);
        const float R = Physics().BallRadius;
        BestPot best;
        for (int s = 1; s <= spins; ++s) {
            PlayNextQueued();
            // Each variant's first trials, played ahead in the order tried.
            std::vector<TrialAsk> asks;
            // Must give the same asks in the same order as the loop below: they are matched by
            // exact bits, and a match further on gives up those skipped.
            for (int i = list.count; i >= 1; --i) {
                for (int k = 0;; ++k) {
                    const double power = low + k * step;
                    if (power > high + 0.001) break;
                    asks.push_back(PotAsk(list, i, static_cast<float>(power), PotSpin(s, R), 3, maxContacts));
                }
            }
            // Copies the live table now, so nothing may move on it until this spin's loop ends.
            // Leaving the loop early waits for the trials still running.
            TrialsAhead ahead(std::move(asks));
            for (int i = list.count; i >= 1; --i) {
                for (int k = 0;; ++k) {
                    const double power = low + k * step;
                    if (power > high + 0.001) break;
                    // A trial hands the cue back with the spin it read off the lifted cue:
                    // every trial starts again from its variant's own offset.
                    Cue().Spin = PotSpin(s, R);
                    bool accepted = false;
                    // A failed pot only moves the sweep on to the next power; nothing but an
                    // abandoned turn ends it here.
                    if (TryPower(list, i, static_cast<float>(power), maxContacts, weight, s, best,
                                 accepted) == StageEnd::Abandoned)
                        return StageEnd::Abandoned;
                    if (accepted) return Taken(best);
                }
            }
        }
        if (IsUnset(computer.ChosenPose.RefPoint)) return StageEnd::NotChosen;
        return Taken(best);
    }

private:
    // One pot trial of candidate i; a pot that counts is tried again with the
    // white kept to two cushions, and taken as the best when that also pots.
    StageEnd TryPower(const ClsPotlist& list, int i, float power, int16_t maxContacts, int16_t weight,
                      int s, BestPot& best, bool& accepted) {
        RefereeState& ref = Referee();
        ref.TrialTargetBall = list.BallAt(i);
        ref.TrialStrayPot = false;
        // A reference, so after the second trial it shows that trial's verdict and no longer the
        // first one's.
        const RefereeState& judged = Computer().TrialReferee;
        const Vec2 spin = Cue().Spin;
        int32_t outcome = tryshot(PotAsk(list, i, power, spin, 3, maxContacts), search_.canSee,
                                  search_.potValue, search_.packAfter, search_.bestScore);
        if (ComputerUi().QuitComputerGo() || ref.gameover) return StageEnd::Abandoned;
        if (judged.ShotFouled || outcome != 0 || judged.ShotPoints <= 0 || judged.TrialStrayPot)
            return StageEnd::NotChosen;

        // Points and canSee are taken from the first trial, before the second overwrites them;
        // potValue is filled in from the second.
        BestPot pot{Cue(), judged.ShotPoints, search_.canSee, 0, list.BallAt(i), s};
        // Uses the spin the first trial handed back. Its limit of two cushions matches none of the
        // asks sent ahead, so it is played on the spot.
        outcome = tryshot(PotAsk(list, i, power, Cue().Spin, 2, maxContacts), search_.canSee,
                          search_.potValue, search_.packAfter, search_.bestScore);
        if (ComputerUi().QuitComputerGo() || ref.gameover) return StageEnd::Abandoned;
        pot.potValue = search_.potValue;
        if (judged.ShotPoints <= 0 || outcome != 0) return StageEnd::NotChosen;

        Computer().ChosenPose = Cue();
        // Kept even when not accepted, so a later pot replaces an earlier one.
        best = pot;
        const int16_t ballOn = OnTurn().BallOn;
        // Novice stops at the first pot and Amateur at one leaving the full weight. The others
        // want a ball to follow and an opened pack, before the shot or, on a colour, after it.
        switch (search_.level) {
        case kNovice: accepted = true; break;
        case kAmateur: accepted = pot.potValue == weight; break;
        default:
            accepted = pot.potValue > 0 &&
                       (search_.pack0 > 30 || (ballOn == kBallOnAnyColour && search_.packAfter > 40));
            break;
        }
        return StageEnd::Chosen;
    }

    StageEnd Taken(const BestPot& best) {
        const RefereeState& ref = Referee();
        const TableState& table = Table();
        const int16_t ballOn = OnTurn().BallOn;
        QString line;
        if (ballOn == ref.NumReds + 7) {
            line = QStringLiteral("Potting the black");
        } else {
            line = QStringLiteral("Potting ") + table.Balls[static_cast<size_t>(best.ball)].Name;
            if (best.spin > 1)
                line += QStringLiteral(" using ") + spinNames_[static_cast<size_t>(best.spin)] +
                        QStringLiteral(" spin ");
            if (ballOn == kBallOnAnyColour)
                line += QStringLiteral(" to leave ") + QString::number(best.canSee) +
                        QStringLiteral(" reds available ");
            else
                line += QStringLiteral(" to leave ") +
                        table.Balls[static_cast<size_t>(ref.NumReds)].Name +
                        QString::number(best.potValue) + QStringLiteral(" on ");
        }
        ComputerUi().AddCommentary(line, false, false);
        return StageEnd::Chosen;
    }

    SnookerSearch& search_;
    const std::array<QString, 6>& spinNames_;
};

}  // namespace

CuePose ChooseSnookerShot() {
    ComputerState& computer = Computer();
    RefereeState& ref = Referee();
    Window().DoEvents();
    // The computer never takes a free ball: one handed on after a free-ball
    // snooker is declined, and the ball on is played.
    ref.FreeBallFlag = false;
    // The first two entries are blank so that indexes 2 to 5 line up with PotSpin's variants.
    const std::array<QString, 6> spinNames = {QString(),
                                              QString(),
                                              xlate(QStringLiteral("Top Spin")),
                                              xlate(QStringLiteral("Back Spin")),
                                              xlate(QStringLiteral("Right Side")),
                                              xlate(QStringLiteral("Left Side"))};
    SnookerSearch search;
    search.level = TickedSkillLevel();
    search.pack0 = PackDeveloped(Live());

    StageEnd end = StageEnd::NotChosen;
    if ((search.level == kPro || search.level == kMaster) &&
        OnTurn().BallOn == kBallOnAnyColour && search.pack0 < 70)
        end = RollUpStage(search);
    if (end == StageEnd::NotChosen) end = PotStage(search, spinNames).Run();
    if (end == StageEnd::NotChosen) {
        // The pot trials leave their spin on the live cue, and trials asked for without a spin of
        // their own would inherit it.
        Cue().Spin = {0, 0};
        // With no path to a ball on, end stays NotChosen and the escape follows directly.
        if (ProbeBallPaths()) end = SnookerSafetyStage(search);
    }
    if (end == StageEnd::NotChosen) end = SnookerEscapeStage(search);
    if (end == StageEnd::Abandoned) return CuePose{};

    Window().DoEvents();
    Cue() = computer.ChosenPose;
    HideAllGuides();
    CuePose result = computer.ChosenPose;
    // Only the returned copy is spoiled; the live cue and ChosenPose keep the exact strike. The
    // break is played without error.
    if (!ref.Breakshot) ApplySkillError(result, search.shotKind);
    result.CueFade = 1;
    result.CueVisible = true;
    if (OnTurn().BallOn == kBallOnAnyColour || ref.FreeBallFlag) NominateBall(ref, search.nomination);
    return result;
}
