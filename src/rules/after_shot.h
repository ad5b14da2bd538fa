#pragma once
// The referee's verdict once every ball of a shot has stopped.

// By game type: fouls and their consequences, points, respotting, ball in
// hand, pool groups, push-outs, the questions to the players (non-waiting
// boxes whose buttons act later), the end of frame, leg or match, whose
// turn it is and the mode for it; then the position for spectators. A fault
// is reported, shown, as "<description> AT <step> OF AFTERSHOT" and ends
// the verdict where it stood.
void AfterShot();
