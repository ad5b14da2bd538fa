#pragma once
// The eye the automatic cue camera glides towards while a shot runs, the
// computer thinks or a replay chases, and the remembered aiming eye: set by
// addview for a new Cue Cam, then by the aiming, the strike's camera and
// the automatic cameras (render/automatic_cameras.h).
#include "foundation/vector_math.h"

extern Vec3 AimCamPos;
