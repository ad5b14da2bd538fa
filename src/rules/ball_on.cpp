/*
 * Answers what the player on turn may hit, what the white can see and what is left to score, from
 * the referee's state and the balls' positions. The player's BallOn holds a ball's index, one of
 * two marks for any red or any colour, or 0 for nothing, and IsBallOn turns it into a verdict for
 * one ball. The sight tests aim lines beside a ball and let PathIsClear look for blockers. As most
 * answers are for the current player, a caller asking about the other one must change the turn
 * first.
 */
#include "rules/ball_on.h"

#include <algorithm>

#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/cue_ball_paths.h"
#include "rules/integer_math.h"
#include "rules/opponent_calls.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"

namespace {

PlayerRecord& PlayerOnTurn(RefereeState& ref) { return ref.Player(ref.CurrentPlayer); }

bool OnTable(PhysicsWorld& w, int ball) { return w.table.Ball(ball).OnTable; }

// Reds follow the white at index 1: fifteen of them are balls 2 to 16, which makes 17 the yellow.
bool IsRed(const RefereeState& ref, int ball) { return ball >= 2 && ball <= ref.NumReds + 1; }

int YellowBall(const RefereeState& ref) { return ref.NumReds + 2; }

// The reds that are on at the break, by the size of the rack.
bool OnAtTheBreak(PhysicsWorld& w, const RefereeState& ref, int ball) {
    // A rack of a size not listed has no ball on, so IsBallOn then gives 0 for every ball while
    // Breakshot is set.
    switch (ref.NumReds) {
    case 1: return ball == 2;
    case 10:
        if (CountRedsOnTable(w, ref) == 10) return ball == 8 || ball == 11;
        return ball == 2;
    case 15: return ball == 12 || ball == 16;
    case 21: return ball == 17 || ball == 22;
    default: return false;
    }
}

// The line ends one radius short of the offset point (the shift of -1), and the target itself
// never counts as a blocker. Only balls first to last are looked at, which lets a caller test one
// single ball as the obstacle.
bool SeesPast(PhysicsWorld& w, int ball, float distance, bool skipBallsOn, int16_t first, int16_t last) {
    const Vec3& white = w.table.Ball(1).Position;
    const Vec3& target = w.table.Ball(ball).Position;
    return PathIsClear(w, SideOffsetPoint(white, target, distance), static_cast<int16_t>(ball),
                       skipBallsOn, first, last, -1);
}

}  // namespace

int16_t IsBallOn(PhysicsWorld& w, int16_t ball) {
    RefereeState& ref = RefereeOf(w);
    TableState& table = w.table;
    const int32_t gameType = ref.CurrentGame.GameType;
    if (IsSnookerGame(gameType)) {
        // The break's narrower choice only removes balls; one that passes must still be on the
        // table and match BallOn below.
        if (ref.Breakshot && !OnAtTheBreak(w, ref, ball)) return 0;
        if (ball == 1 || !table.Ball(ball).OnTable) return 0;
        const int16_t on = PlayerOnTurn(ref).BallOn;
        const bool red = IsRed(ref, ball);
        if (red && on == kBallOnAnyRed) return 1;
        if (!red && on == kBallOnAnyColour) return 1;
        return ball == on ? 1 : 0;
    }
    if (gameType == kPool) {
        const BallRecord& b = table.Ball(ball);
        if (!b.OnTable) return 0;
        const uint8_t group = PlayerOnTurn(ref).Group;
        if (b.Group == group) return 1;
        // On an open table a ball of either group will do, whichever is struck.
        if (group == kOpenTable && (b.Group == kSpots || b.Group == kStripes)) return 1;
        return 0;
    }
    if (gameType == kNineBall) {
        if (!table.Ball(ball).OnTable) return 0;
        // With ball 3 still on the table, ball 5 gives -1; callers therefore compare with 1 or
        // test for 0 and below, not for truth.
        for (int lower = 2; lower < ball; ++lower) {
            if (OnTable(w, lower)) return -1;
        }
        return 1;
    }
    return 0;
}

// Goes by the table alone and ignores the player's BallOn. With 15 reds, ball 19 is in sequence
// only when all reds and balls 17 and 18 are gone. The white counts as in sequence too, so callers
// loop from 2.
bool BallOnInSequence(PhysicsWorld& w, const RefereeState& ref, int16_t ball) {
    if (!OnTable(w, ball)) return false;
    if (ball == 1 || IsRed(ref, ball)) return true;
    if (CountRedsOnTable(w, ref) > 0) return false;
    for (int colour = YellowBall(ref); colour < ball; ++colour) {
        if (OnTable(w, colour)) return false;
    }
    return true;
}

void SetLowestBallOn(PhysicsWorld& w, RefereeState& ref) {
    if (!IsSnookerGame(ref.CurrentGame.GameType)) return;
    // Writes only to the player on turn, so after a change of turn it must run after NextPlayer to
    // reach the incoming player.
    PlayerRecord& player = PlayerOnTurn(ref);
    if (CountRedsOnTable(w, ref) > 0) {
        player.BallOn = kBallOnAnyRed;
        return;
    }
    for (int colour = YellowBall(ref); colour <= w.table.NumBalls; ++colour) {
        if (OnTable(w, colour)) {
            player.BallOn = static_cast<int16_t>(colour);
            return;
        }
    }
    player.BallOn = 0;
}

bool CanSeeBall(PhysicsWorld& w, int16_t ball) {
    const float R = w.physics.BallRadius;
    const int16_t last = w.table.NumBalls;
    // At 2R to the side the white's centre would pass so that it just grazes the ball. One such
    // side being open is enough, so a thin contact counts as seeing.
    return SeesPast(w, ball, 2 * R, false, 2, last) || SeesPast(w, ball, -2 * R, false, 2, last);
}

int16_t CanHitBallOn(PhysicsWorld& w, int16_t& potValue, float tolerance, float& bestScore) {
    RefereeState& ref = RefereeOf(w);
    TableState& table = w.table;
    OpponentCalls& opponent = Opponent();
    bestScore = 0;
    potValue = 0;
    int16_t count = 0;
    const int32_t gameType = ref.CurrentGame.GameType;
    const PlayerRecord& player = PlayerOnTurn(ref);

    if (IsSnookerGame(gameType)) {
        const int16_t on = player.BallOn;
        // Each visible red is counted, and the best score is the highest among them; a hidden red
        // is not scored at all.
        if (on == kBallOnAnyRed) {
            for (int red = 2; red <= ref.NumReds + 1; ++red) {
                if (!OnTable(w, red) || !CanSeeBall(w, static_cast<int16_t>(red))) continue;
                count = Int16(count + 1);
                float score = 0;
                bool found = false;
                opponent.ScoreCueBallSpot(w, static_cast<int16_t>(red), tolerance, score, found);
                if (found) {
                    bestScore = std::max(bestScore, score);
                    potValue = 1;
                }
            }
        } else if (on == kBallOnAnyColour) {
            // Colours are tried from the highest index down and the search stops at the first one
            // the computer finds a pot for. The count then leaves out the lower colours, so it
            // tells reliably only whether it is zero when no pot was found. Hidden colours are
            // scored as well.
            for (int colour = table.NumBalls; colour >= YellowBall(ref); --colour) {
                if (!OnTable(w, colour)) continue;
                if (CanSeeBall(w, static_cast<int16_t>(colour))) count = Int16(count + 1);
                float score = 0;
                bool found = false;
                opponent.ScoreCueBallSpot(w, static_cast<int16_t>(colour), tolerance, score, found);
                if (found) {
                    potValue = table.Ball(colour).Value;
                    bestScore = score;
                    break;
                }
            }
        } else if (on >= 1 && on <= table.NumBalls) {
            if (CanSeeBall(w, on)) {
                count = 1;
                float score = 0;
                bool found = false;
                opponent.ScoreCueBallSpot(w, on, tolerance, score, found);
                if (found) {
                    potValue = table.Ball(on).Value;
                    bestScore = score;
                }
            }
        }
    } else if (gameType == kPool) {
        // Pool and 9 Ball only count; potValue and bestScore stay 0.
        for (int i = 2; i <= table.NumBalls; ++i) {
            const BallRecord& b = table.Ball(i);
            if (!b.OnTable) continue;
            if (player.Group != kOpenTable && b.Group != player.Group) continue;
            if (CanSeeBall(w, static_cast<int16_t>(i))) count = Int16(count + 1);
        }
    } else if (gameType == kNineBall) {
        for (int i = 2; i <= table.NumBalls; ++i) {
            if (!OnTable(w, i)) continue;
            if (CanSeeBall(w, static_cast<int16_t>(i))) count = 1;
            // Only the lowest ball on the table can be on, so the search ends at it whether it is
            // visible or not.
            break;
        }
    }
    return count;
}

bool BallOnFullyVisible(PhysicsWorld& w) {
    const float R = w.physics.BallRadius;
    const int16_t last = w.table.NumBalls;
    for (int i = 2; i <= last; ++i) {
        if (IsBallOn(w, static_cast<int16_t>(i)) != 1) continue;
        // Stricter than CanSeeBall: both edges of the same ball must be open. Balls on are skipped
        // as blockers, so a red in front of another red does not make a snooker. With no ball on
        // the answer is false.
        if (SeesPast(w, i, R, true, 2, last) && SeesPast(w, i, -R, true, 2, last)) return true;
    }
    return false;
}

bool SnookeredBehindFreeBall(PhysicsWorld& w, const RefereeState& ref) {
    const int16_t freeBall = ref.NominatedBall;
    if (OnlyPinkAndBlackLeft(w, ref) || !OnTable(w, freeBall)) return false;
    const float R = w.physics.BallRadius;
    for (int i = 2; i <= w.table.NumBalls; ++i) {
        if (!BallOnInSequence(w, ref, static_cast<int16_t>(i))) continue;
        // The free ball is both first and last, so no other ball is considered as an obstacle. If
        // it is itself in sequence it is excluded from its own path, both sides are clear and the
        // answer is false.
        if (SeesPast(w, i, 2 * R, false, freeBall, freeBall) &&
            SeesPast(w, i, -2 * R, false, freeBall, freeBall))
            return false;
    }
    return true;
}

bool OnlyPinkAndBlackLeft(PhysicsWorld& w, const RefereeState& ref) {
    const int reds = ref.NumReds;
    // With 15 reds these are balls 19, 20, 21 and 22.
    return !OnTable(w, reds + 4) && !OnTable(w, reds + 5) && OnTable(w, reds + 6) && OnTable(w, reds + 7);
}

bool NeedSnookers(PhysicsWorld& w, RefereeState& ref, int16_t Pn, bool IncludeBreak) {
    if (!IsSnookerGame(ref.CurrentGame.GameType)) return false;
    int16_t own = ref.Player(Pn).Score;
    // The break is not yet part of the score while a visit runs. A caller that has already added
    // it must pass false, or it counts twice.
    if (IncludeBreak) own = Int16(own + ref.CurrentBreak);
    const int16_t deficit = Int16(ref.Player(3 - Pn).Score - own);
    // Equality counts: 27 behind with 27 left gives true. 3 - Pn is the other of players 1 and 2.
    return deficit >= PointsLeftOnTable(w, ref);
}

int16_t PointsLeftOnTable(PhysicsWorld& w, RefereeState& ref) {
    TableState& table = w.table;
    int16_t points = 0;
    for (int i = 2; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        if (!b.OnTable) continue;
        // A red brings its own point and the 7 of a black after it, so a full rack of 15 gives 15
        // * 8 + 27 = 147.
        points = Int16(points + (IsRed(ref, i) ? 8 : b.Value));
    }
    // The red just potted is off the table but its colour is still to come: after the first of 15
    // reds, 14 * 8 + 27 + 7 = 146.
    if (PlayerOnTurn(ref).BallOn == kBallOnAnyColour) points = Int16(points + 7);
    return points;
}

bool OnLastBlack(PhysicsWorld& w, RefereeState& ref) {
    const int16_t on = PlayerOnTurn(ref).BallOn;
    if (on == kBallOnAnyRed || on == kBallOnAnyColour) return false;
    // BallOn may be 0 or lie outside the balls in play, so it is checked before it serves as an
    // index.
    if (on < 1 || on > w.table.NumBalls) return false;
    return w.table.Ball(on).Value == 7;
}

bool GroupCleared(PhysicsWorld& w) {
    const uint8_t group = PlayerOnTurn(RefereeOf(w)).Group;
    if (group == kOpenTable) return false;
    // A player already on the black needs no look at the table; one with a group is judged by the
    // balls still on it.
    if (group == kOnTheBlack) return true;
    TableState& table = w.table;
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        if (b.OnTable && b.Group == group) return false;
    }
    return true;
}
