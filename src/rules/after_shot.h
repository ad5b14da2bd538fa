#pragma once
// The referee's verdict once every ball of a shot has stopped.

struct PhysicsWorld;
struct RefereeState;

// The shot in world, judged into referee (the state world's referee link
// judges by). By game type: fouls and their consequences, points,
// respotting, ball in hand, pool groups, push-outs, the questions to the
// players (non-waiting boxes whose buttons act later), the end of frame, leg
// or match, whose turn it is and the mode for it; then the position for
// spectators. A fault is reported, shown, as "<description> AT <step> OF
// AFTERSHOT" and ends the verdict where it stood. The rules the verdict
// calls on (the foul call, the retake, the end of frame, the next player,
// ball in hand, the free-ball snooker) judge world and referee too; what is
// the game's rather than the shot's (the window, the game link, the ball
// snapshot files of a replayed miss, the D's placement search, the next
// leg's start) they reach as installed.
void AfterShot(PhysicsWorld& world, RefereeState& referee);
