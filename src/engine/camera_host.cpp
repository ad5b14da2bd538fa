/*
 * Keeps the host in use; g_idle stands in, so the pointer is never null.
 */
#include "engine/camera_host.h"

namespace {

CameraHost g_idle;
CameraHost* g_host = &g_idle;

}  // namespace

CameraHost& TheCameraHost() { return *g_host; }

void InstallCameraHost(CameraHost* host) { g_host = host ? host : &g_idle; }
