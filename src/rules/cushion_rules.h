#pragma once
// The cushion rules of Pool and 9 Ball, judged once the balls of a shot have
// stopped (and at the end of a computer's trial that has not fouled).
//
// 9 Ball, unless the shot is a push-out or potted a ball: the break must
// drive at least four object balls to a cushion, any other shot at least one
// ball (the white included). Pool: a break that pots nothing must drive at
// least two object balls to a cushion. A failed rule fouls the shot and
// shows its box (9 Ball's boxes only to a person). The snooker family has
// no cushion rule. The balls of world, judged into referee (the state
// world's referee link holds).

struct PhysicsWorld;
struct RefereeState;
void CheckCushionRules(PhysicsWorld& world, RefereeState& referee);

// The fouls known only once every ball of a shot has stopped in world: the
// cushion rules of Pool and 9 Ball, and in every game a shot that hit
// nothing, judged into referee (the state world's referee link holds).
void EndOfShotFouls(PhysicsWorld& world, RefereeState& referee);
