/*
 * Puts balls flagged Respot back on the table and tells the player where a colour would go.
 * RespotColours serves the snooker colours and RespotBalls works through every ball but the white;
 * both try the ball's own spot, then other balls' spots, then step away from its own spot until
 * there is room. Placing a ball clears its flag and marks it on the table, so each ball placed can
 * block the spots tried for the next one.
 */
#include "rules/respotting.h"

#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"

namespace {

float Distance(const Vec3& a, const Vec3& b) { return Vec3Length(Vec3Sub(a, b)); }

// The ball takes position, at rest and on the table, no longer waiting.
void PutOnTable(BallRecord& ball, const Vec3& position) {
    ball.Position = position;
    ball.Velocity = {0, 0, 0};
    ball.OnTable = true;
    ball.Respot = false;
}

// Snooker colours rest a tenth of a millimetre above the bed.
void PutOnColourSpot(PhysicsWorld& w, BallRecord& ball, const Vec3& spot) {
    Vec3 position = spot;
    // Only x and y come from the spot; the height is rebuilt from the current ball radius.
    position.z = w.physics.BallRadius + 0.0001f;
    PutOnTable(ball, position);
}

// From start, steps of step until no other ball is closer than 2R.
Vec3 NearestFreePosition(PhysicsWorld& w, Vec3 position, const Vec3& step, int16_t ball) {
    while (!IsPositionFree(w, position, ball)) position = Vec3Add(position, step);
    return position;
}

// Tries the colour's own spot, then the highest free spot from the last ball down to the yellow,
// then the nearest room along the table axis. With 15 reds and 22 balls that search runs from 22
// to 17.
void RespotColour(PhysicsWorld& w, int16_t index, bool quiet) {
    TableState& table = w.table;
    const int16_t yellow = static_cast<int16_t>(RefereeOf(w).NumReds + 2);
    BallRecord& ball = table.Ball(index);
    ball.RestingInPocket = false;
    bool placed = false;
    if (IsSpotFree(w, index, 0)) {
        PutOnColourSpot(w, ball, ball.Spot);
        placed = true;
    }
    for (int16_t owner = table.NumBalls; !placed && owner >= yellow; --owner) {
        if (IsSpotFree(w, owner, 0)) {
            PutOnColourSpot(w, ball, table.Ball(owner).Spot);
            placed = true;
        }
    }
    if (!placed) {
        if (!quiet) {
            Window().MyMsgBox(ball.Name + xlate(QStringLiteral(" spot and all other spots are covered - positioning ")) +
                                  ball.Name + xlate(QStringLiteral(" as close as possible")),
                              680, xlate(QStringLiteral("Respotting a colour")));
        }
        const float R = w.physics.BallRadius;
        Vec3 start = ball.Spot;
        start.z = R + 0.0001f;
        // Steps of a tenth of the radius keep the gap small: a 26 mm radius moves 2.6 mm at a
        // time. Passing index keeps the ball's own old position from blocking the search.
        PutOnTable(ball, NearestFreePosition(w, start, Vec3Scale(w.inPlay.TableFrame.TableAxis, R / 10), index));
    }
    ball.Supported = true;
}

// The first free spot of the owners from..to (step +1 or -1) receives ball.
bool PlaceOnFreeSpot(PhysicsWorld& w, BallRecord& ball, int from, int to, int step) {
    TableState& table = w.table;
    // The sign of step chooses the end test. When no spot is free the ball is left untouched, so
    // the caller can try another range.
    for (int owner = from; step > 0 ? owner <= to : owner >= to; owner += step) {
        if (IsSpotFree(w, static_cast<int16_t>(owner), 0)) {
            PutOnTable(ball, table.Ball(owner).Spot);
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsSpotFree(PhysicsWorld& w, int16_t ball, int16_t exceptBall) {
    TableState& table = w.table;
    const Vec3 spot = table.Ball(ball).Spot;
    const float twoR = 2 * w.physics.BallRadius;
    for (int i = 1; i <= table.NumBalls; ++i) {
        if (i == exceptBall) continue;
        const BallRecord& other = table.Ball(i);
        // Touching counts as covered here, at exactly 2R, whereas IsPositionFree accepts that
        // distance. Balls off the table are skipped, so a potted ball does not cover a spot.
        if (other.OnTable && Distance(other.Position, spot) <= twoR) return false;
    }
    return true;
}

bool IsPositionFree(PhysicsWorld& w, const Vec3& position, int16_t exceptBall) {
    TableState& table = w.table;
    const float twoR = 2 * w.physics.BallRadius;
    for (int i = 1; i <= table.NumBalls; ++i) {
        if (i == exceptBall) continue;
        if (Distance(table.Ball(i).Position, position) < twoR) return false;
    }
    return true;
}

void RespotColours(PhysicsWorld& w, bool quiet) {
    TableState& table = w.table;
    const int16_t yellow = static_cast<int16_t>(RefereeOf(w).NumReds + 2);
    // The black first, so that it takes its own spot before a lower colour
    // could take it as the highest free one.
    for (int16_t index = table.NumBalls; index >= yellow; --index) {
        if (table.Ball(index).Respot) RespotColour(w, index, quiet);
    }
}

void RespotBalls(PhysicsWorld& w) {
    TableState& table = w.table;
    // Starts at 2, so a flagged white is not placed here and keeps its flag.
    for (int16_t index = 2; index <= table.NumBalls; ++index) {
        BallRecord& ball = table.Ball(index);
        if (!ball.Respot) continue;
        ball.RestingInPocket = false;
        // Higher numbers are tried before lower ones: ball 5 of 16 looks at spots 5 to 16, then 4
        // down to 1, the last being the white's.
        if (PlaceOnFreeSpot(w, ball, index, table.NumBalls, 1)) continue;
        if (PlaceOnFreeSpot(w, ball, index - 1, 1, -1)) continue;
        const float R = w.physics.BallRadius;
        PutOnTable(ball, NearestFreePosition(w, ball.Spot, {-R / 10, 0, 0}, index));
    }
}

QString Respotinfo(int16_t b) {
    PhysicsWorld& w = Live();
    TableState& table = w.table;
    const int16_t numReds = Referee().NumReds;
    // The white and the reds get an empty text, as only colours are respotted.
    if (b <= numReds + 1) return {};
    const BallRecord& ball = table.Ball(b);
    if (Distance(ball.Position, ball.Spot) < 0.001f)
        return ball.Name + xlate(QStringLiteral(" is on (and would go back on) its own spot"));
    // The black's spot is never offered here.
    for (int owner = numReds + 6; owner >= numReds + 2; --owner) {
        // Passing b leaves the ball itself out of the test, so a colour lying on another spot does
        // not make that spot look covered.
        if (IsSpotFree(w, static_cast<int16_t>(owner), b)) {
            return ball.Name + xlate(QStringLiteral(" would be respotted on the ")) + table.Ball(owner).Name +
                   xlate(QStringLiteral(" spot."));
        }
    }
    return ball.Name + xlate(QStringLiteral(" would be respotted as near as possible to its own spot."));
}
