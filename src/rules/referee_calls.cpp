/*
 * Judges a shot while the physics runs it: contacts and pots arrive from the simulation, are
 * checked against the rules of the game type and leave their result in a RefereeState.
 * FirstContact has to see the white's first touch before PotBall judges a pot, because the snooker
 * pot rules compare the potted ball with FirstBallHit. Fouls and points build up over the shot.
 * RefereeOf picks the state from the world's link, so a trial writes to its own copy.
 */
#include "rules/referee_calls.h"
#include "rules/white_placement.h"

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/referee_voice.h"
#include "foundation/sound_engine.h"
#include "foundation/vector_math.h"
#include "physics/physics_world.h"
#include "physics/table_state.h"
#include "platform/system/program_error.h"
#include "rules/ball_on.h"
#include "rules/integer_math.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"

namespace {

constexpr int16_t kPocketSound = 5;
constexpr int16_t kNineBall9 = 10;
constexpr int16_t kMaximumBreak = 147;

PlayerRecord& OnTurn(RefereeState& ref) { return ref.Player(ref.CurrentPlayer); }

int16_t ValueOf(TableState& table, int16_t ball) { return table.Ball(ball).Value; }

// Reds follow the white: with 15 reds they are balls 2 to 16, and the colours are 17 to 22.
bool IsRed(const RefereeState& ref, int16_t ball) { return ball >= 2 && ball <= ref.NumReds + 1; }

void AddPoints(RefereeState& ref, int16_t points) {
    ref.ShotPoints = Int16(ref.ShotPoints + points);
}

// A foul worth v: worstfoul raised to v, and to 4 at least.
void Foul(RefereeState& ref, int16_t v) {
    // A v of 7 raises a worstfoul of 4 to 7, a v of 2 on a clean shot ends at 4, and a lower v
    // never reduces it.
    ref.ShotFouled = true;
    if (ref.worstfoul < v) ref.worstfoul = v;
    if (ref.worstfoul < 4) ref.worstfoul = 4;
}

void Flag(TableState& table, int16_t ball) { table.Ball(ball).Respot = true; }

// The value of the ball on: 1 on the reds, else the named ball's.
int16_t BallOnValue(TableState& table, int16_t on) { return on == kBallOnAnyRed ? 1 : ValueOf(table, on); }

// heard: the pot is on the live table (a trial's crowd makes no sound).
void Crowd(RefereeState& ref, bool heard) {
    const int total = ref.CurrentBreak + ref.ShotPoints;
    const QString crowd = Shared().ProgramFolder + QStringLiteral("sounds\\crowd\\");
    // Tested before the century, so a 147 cheers even after the ripple has played. It must be hit
    // exactly, whereas the ripple also catches a break that jumps from 96 to 103.
    if (total == kMaximumBreak) {
        if (heard) PlayQueued(crowd + QStringLiteral("cheer.wav"));
    } else if (total >= 100 && !ref.PlayedRipple) {
        if (heard) PlayQueued(crowd + QStringLiteral("ripple.wav"));
        ref.PlayedRipple = true;
    }
}

// Each branch settles foul, respot flag and outcome for one situation, then the shared tail scores
// the pot or raises the foul value. The white is tested first because potting it is a foul
// whatever ball is on.
int16_t SnookerPot(RefereeState& ref, TableState& table, int16_t ball, bool heard) {
    const int16_t value = ValueOf(table, ball);
    const int16_t on = OnTurn(ref).BallOn;
    int16_t outcome = 0;
    if (ball == 1) {
        Foul(ref, 4);
        // Going in off the black costs 7, while off a red the value stays at 4.
        if (ref.FirstBallHit > 0 && ref.worstfoul < ValueOf(table, ref.FirstBallHit))
            ref.worstfoul = ValueOf(table, ref.FirstBallHit);
        Flag(table, ball);
        outcome = kOutcomeWhitePotted;
    } else if (ref.FreeBallFlag) {
        if (ball == ref.NominatedBall) {
            // The nominated ball counts as the ball on, so a pink potted as a free red adds 1, not
            // 6. Returning here keeps the tail from adding the pink's own value as well.
            AddPoints(ref, BallOnValue(table, on));
            if (value != 1) Flag(table, ball);
            return outcome;
        }
        // Another ball may drop without a foul if it is worth as much as the ball on: with the
        // reds on, a red passes and scores 1 in the tail.
        if (on == kBallOnAnyRed && !IsRed(ref, ball)) {
            Foul(ref, value);
        } else if (value != BallOnValue(table, on)) {
            Foul(ref, value);
            Flag(table, ball);
        }
    } else if (on == kBallOnAnyRed) {
        if (ball > ref.NumReds + 1) {
            Foul(ref, value);
            Flag(table, ball);
        }
        ref.RedPotted = true;
    } else if (on == kBallOnAnyColour) {
        if (IsRed(ref, ball)) {
            ref.ShotFouled = true;
            if (ref.worstfoul < 4) ref.worstfoul = 4;
            outcome = kOutcomeWrongBallPotted;
        } else {
            if (ball != ref.FirstBallHit) {
                ref.ShotFouled = true;
                outcome = kOutcomeNotTheBallHit;
            }
            // This raises worstfoul even for a clean pot: a legal yellow leaves it at 4.
            // ShotFouled stays false then, and the tail still scores the ball.
            if (ref.worstfoul < value) ref.worstfoul = value;
            const int16_t hitValue = ValueOf(table, ref.FirstBallHit);
            if (ref.worstfoul < hitValue) ref.worstfoul = hitValue;
            if (ref.worstfoul >= 1 && ref.worstfoul <= 3) ref.worstfoul = 4;
            Flag(table, ball);
        }
    } else if (ball != on) {
        ref.ShotFouled = true;
        outcome = kOutcomeWrongBallPotted;
        Flag(table, ball);
    } else if (ball != ref.FirstBallHit) {
        ref.ShotFouled = true;
        outcome = kOutcomeNotTheBallHit;
        Flag(table, ball);
    }

    if (ref.ShotFouled) {
        // The foul may stem from the first contact, so even a ball that was on scores nothing
        // here, yet it can raise the value: a black dropping after a foul of 4 makes it 7.
        if (ref.worstfoul < value) {
            ref.worstfoul = value;
            if (ref.worstfoul < 4) ref.worstfoul = 4;
        }
    } else {
        AddPoints(ref, value);
    }
    Crowd(ref, heard);
    return outcome;
}

// Only the white is flagged for respotting; object balls stay down. On an open table the player's
// group matches neither kind, so a spot or a stripe scores 1 without a foul.
int16_t PoolPot(PhysicsWorld& w, RefereeState& ref, int16_t ball) {
    TableState& table = w.table;
    const BallRecord& b = table.Ball(ball);
    const uint8_t group = OnTurn(ref).Group;
    if (ball == 1) {
        ref.ShotFouled = true;
        Flag(table, ball);
        return kOutcomeWhitePotted;
    }
    if (b.Group == kSpots || b.Group == kStripes) {
        const uint8_t other = b.Group == kSpots ? kStripes : kSpots;
        if (group == other) {
            ref.ShotFouled = true;
            return kOutcomeOtherGroupPotted;
        }
        AddPoints(ref, 1);
        return 0;
    }
    if (b.Group == kOnTheBlack) {
        if (GroupCleared(w)) {
            AddPoints(ref, 1);
            return 0;
        }
        ref.ShotFouled = true;
        return kOutcomeBlackTooSoon;
    }
    return 0;
}

int16_t NineBallPot(RefereeState& ref, TableState& table, int16_t ball) {
    if (ball == 1) {
        ref.ShotFouled = true;
        Flag(table, ball);
        return kOutcomeWhitePotted;
    }
    if (ball == kNineBall9) {
        ref.ShotPoints = 10;
    } else {
        AddPoints(ref, 1);
    }
    return 0;
}

int16_t SnookerFirstContact(RefereeState& ref, TableState& table, int16_t other) {
    PlayerRecord& player = OnTurn(ref);
    const int16_t on = player.BallOn;
    int16_t outcome = 0;
    // With a free ball only the nominated ball may be touched first. A wrong one costs the
    // nominated ball's value, at least 4, and unlike missFoul leaves MissFlag alone.
    if (ref.FreeBallFlag) {
        if (other != ref.NominatedBall) {
            int16_t v = ValueOf(table, ref.NominatedBall);
            if (v < 4) v = 4;
            if (v > ref.worstfoul) ref.worstfoul = v;
            ref.ShotFouled = true;
            outcome = kOutcomeWrongFirstBall;
        }
        return outcome;
    }
    auto missFoul = [&](int16_t v) {
        ref.ShotFouled = true;
        ref.MissFlag = true;
        ref.worstfoul = v < 4 ? 4 : v;
        outcome = kOutcomeWrongFirstBall;
    };
    if (on == kBallOnAnyRed) {
        if (!IsRed(ref, other)) missFoul(ValueOf(table, other));
    } else if (on == kBallOnAnyColour) {
        if (IsRed(ref, other)) {
            missFoul(4);
            // The pot rule reads BallOn again later in the shot, so a red dropping after this
            // contact is judged with the reds on; the foul already set keeps it from scoring.
            player.BallOn = kBallOnAnyRed;
        }
        // Runs after the red check too: with the black nominated, a red hit first goes from 4 to
        // 7.
        if (ref.NominatedBall > 0 && other != ref.NominatedBall) {
            int16_t v = ValueOf(table, ref.NominatedBall);
            if (v < 4) v = 4;
            if (ref.worstfoul < v) ref.worstfoul = v;
            ref.MissFlag = true;
            ref.ShotFouled = true;
        }
    } else if (other != on) {
        missFoul(ValueOf(table, other));
    }
    return outcome;
}

}  // namespace

int16_t PotBall(PhysicsWorld& w, int16_t ball, int16_t pocket) {
    TableState& table = w.table;
    BallRecord& b = table.Ball(ball);
    if (pocket < 1 || pocket >= static_cast<int>(table.Pockets.size())) {
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    }
    b.OnTable = false;
    b.Position = table.Pockets[static_cast<size_t>(pocket)].Centre;
    b.AtRest = true;

    w.Out().TableSound(kPocketSound, Int16(50 + SpeedVolume(Vec3Scale(b.Velocity, 0.5f))));

    RefereeState& ref = RefereeOf(w);
    if (ball != ref.TrialTargetBall) {
        // Zero matches no ball, so once a stray has dropped, the real target dropping later counts
        // as a stray as well.
        ref.TrialTargetBall = 0;
        ref.TrialStrayPot = true;
    }

    ref.PottedCount = Int16(ref.PottedCount + 1);
    ref.PottedBalls.resize(static_cast<size_t>(ref.PottedCount) + 1);
    ref.PottedBalls[static_cast<size_t>(ref.PottedCount)] = ball;

    int16_t outcome = 0;
    const int32_t gameType = ref.CurrentGame.GameType;
    if (IsSnookerGame(gameType)) {
        outcome = SnookerPot(ref, table, ball, w.ReachesGame());
    } else if (gameType == kPool) {
        outcome = PoolPot(w, ref, ball);
    } else if (gameType == kNineBall) {
        outcome = NineBallPot(ref, table, ball);
    }

    // Velocity is distance per frame: at 100 frames a second, 0.0005 m a frame is 0.05 m/s and
    // counts as slow. This must run before the velocity is zeroed below.
    const double speed = static_cast<double>(Vec3Length(b.Velocity)) * Shared().FramesPerSecond;
    if (speed < 0.1 && outcome == 0) outcome = kOutcomeSlowPot;

    b.Velocity = Vec3{};
    return outcome;
}

int16_t FirstContact(PhysicsWorld& w, int16_t ball, int16_t otherBall) {
    RefereeState& ref = RefereeOf(w);
    // A real shot never resets the count, so a long session would overflow
    // it; it stays at its largest value instead (only trials, which start
    // from 0, read it).
    if (ref.ContactCount < INT16_MAX) ++ref.ContactCount;
    // Contacts between object balls and later touches of the white end here. So does the call that
    // has the white as otherBall; its twin with ball 1 is the one judged.
    if (ref.FirstBallHit != 0 || ball != 1) return 0;
    ref.FirstBallHit = otherBall;

    const int32_t gameType = ref.CurrentGame.GameType;
    if (IsSnookerGame(gameType)) return SnookerFirstContact(ref, w.table, otherBall);
    if (gameType == kPool) {
        const uint8_t group = OnTurn(ref).Group;
        const int16_t hitGroup = w.table.Ball(otherBall).Group;
        // A player with a group must hit it first unless a free shot is pending, so spots hitting
        // a stripe is a foul. On an open table only the black is barred, free shot or not.
        const bool foul = group != kOpenTable ? hitGroup != group && !ref.FreeShotPending
                                              : hitGroup == kOnTheBlack;
        if (foul) {
            ref.ShotFouled = true;
            return kOutcomeWrongFirstBall;
        }
        return 0;
    }
    if (gameType == kNineBall && !ref.PushoutShot && IsBallOn(w, otherBall) != 1) {
        ref.ShotFouled = true;
        return kOutcomeWrongFirstBall;
    }
    return 0;
}

void NominateBall(RefereeState& ref, int16_t ball) {
    if (ball < 0 || ball > ref.NumReds + 7) {
        ReportError(QStringLiteral("Invalid Nomination ") + QString::number(ball), true);
        return;
    }
    ref.NominatedBall = ball;
    if (ref.CurrentGame.OpponentIndex > 0 && ref.CurrentPlayer == ref.IAmPlayer &&
        ball != ref.LastNominationSent) {
        GameLink().QGameData(QStringLiteral("NOMINATE^") + QString::number(ball) +
                             QStringLiteral("]"));
    }
    ref.LastNominationSent = ball;
}

// A null link, or one of another class, makes the cast yield null and leads to the installed
// referee.
RefereeState& RefereeOf(const PhysicsWorld& world) {
    if (auto* rules = dynamic_cast<RulesReferee*>(world.links.referee)) return rules->State();
    return Referee();
}

int16_t RulesReferee::BallOn() const {
    RefereeState& ref = *state_;
    return ref.Player(ref.CurrentPlayer).BallOn;
}

void RulesReferee::SetBallOn(int16_t code) {
    RefereeState& ref = *state_;
    ref.Player(ref.CurrentPlayer).BallOn = code;
}

bool RulesReferee::ShotFouled() const { return state_->ShotFouled; }

void RulesReferee::SetShotFouled(bool fouled) { state_->ShotFouled = fouled; }

int16_t RulesReferee::worstfoul() const { return state_->worstfoul; }

void RulesReferee::Setworstfoul(int16_t value) { state_->worstfoul = value; }

void RulesReferee::SetWrongBallStruck(bool wrong) { state_->WrongBallStruck = wrong; }

int16_t RulesReferee::FirstBallHit() const { return state_->FirstBallHit; }

void RulesReferee::SetFoulSoundPlayed(bool played) { state_->FoulSoundPlayed = played; }

int16_t RulesReferee::Level() const { return state_->CurrentGame.Level; }

bool RulesReferee::SnookerGame() const { return IsSnookerGame(state_->CurrentGame.GameType); }

// The :: selects the free function; without it the method would call itself without end.
bool RulesReferee::validwhitepositiom(const Vec3& position) { return ::validwhitepositiom(position); }

int16_t RulesReferee::CurrentBreak() const { return state_->CurrentBreak; }

bool RulesReferee::RespottedBlack() const { return state_->RespottedBlack; }

bool RulesReferee::FreeBallFlag() const { return state_->FreeBallFlag; }

// ShotPoints, NominatedBall, RedPotted and the trial fields keep their values, so a caller that
// needs them fresh must set them itself. PottedBalls keeps its unused entry 0, which PotBall's
// numbering relies on.
void RulesReferee::ResetShotRecord() {
    RefereeState& ref = *state_;
    ref.ContactCount = 0;
    ref.PottedBalls.assign(1, 0);
    ref.PottedCount = 0;
    ref.worstfoul = 0;
    ref.FirstBallHit = 0;
    ref.ShotFouled = false;
    ref.MissFlag = false;
}
