/*
 * Keeps the values in use, with g_builtin standing in when none are installed.
 */
#include "engine/camera_state.h"

namespace {

CameraState g_builtin;
CameraState* g_state = &g_builtin;

}  // namespace

CameraState& Cameras() { return *g_state; }

void InstallCameras(CameraState* state) { g_state = state ? state : &g_builtin; }
