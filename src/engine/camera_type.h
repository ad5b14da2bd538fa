#pragma once
// What a view shows, and so how its camera projects: the CameraType of a view
// and of its camera. Layout files may carry other values; those are drawn in
// perspective like a free view.
#include <cstdint>

enum CameraTypes : int32_t {
    CameraTypeFree = 1,
    CameraTypeCue = 3,
    CameraTypeScorePanel = 5,
    CameraTypeHelp = 6,
    CameraTypeOverhead = 7,  // the one orthographic view
    CameraTypeChat = 8,
};
