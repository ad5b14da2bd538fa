#pragma once
// The end of a shot once every ball and the cue have stopped: the balls are
// stopped exactly, the cue is put away without spin and the referee judges
// the shot (AfterShot).
void EndShotAtRest();
