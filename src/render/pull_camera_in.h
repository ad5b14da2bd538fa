#pragma once
// The eye point behind the cue ball, just outside the table: where the cue
// camera returns when an aim is abandoned or a shot has run.
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"

class EngineViews;

// The eye behind CameraBallPosition (or the baulk point while the struck
// ball is off the table), seen along the line from the cue's butt: where a
// 4 m line at ball height first crosses the table (2 m back when it crosses
// nothing), then back metres further out horizontally, at height. (0, 0, 0)
// when no view has a Cue Cam.
Vec3 PullCameraIn(EngineViews& views, const Vec3& CameraBallPosition, const CuePose& cue, float back,
                  float height);
