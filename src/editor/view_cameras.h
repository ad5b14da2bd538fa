#pragma once
// The cameras of the engine's views, in view order, as a scene file stores
// them.
#include <cstdint>
#include <vector>

#include "scene/camera_record.h"

// Every view's camera (1 .. the number of views); none without an engine.
// current, when given, receives the engine's current view index (0 without).
std::vector<CameraRecord> EngineViewCameras(int16_t* current = nullptr);
