#pragma once
// The values the cameras and the engine's editor marks read that the table
// editor sets. The game context
// owns one and installs it; code reaches it through Cameras(). Tests install
// their own.

struct CameraState {
    // The distance of one camera move: half the editor grid's minor spacing
    // (the grid starts with 0.1 m); the editor sets it again when the grid
    // is reset or resized.
    float CameraStep = 0.05f;
    // The editor's depth offset along the grid normal; the mouse wheel
    // changes it while editing. The view matrix shifts eye and focus by it.
    float EditorGridDepth = 0;
    // The radius of the vertex markers, which is also the vertex pick's
    // radius: the editor sets it to the grid's minor spacing / 10 at every
    // vertex pick.
    float MarkerRadius = 0.01f;
};

CameraState& Cameras();
// Installs a set of values (nullptr restores the built-in one). The caller
// keeps ownership.
void InstallCameras(CameraState* state);
