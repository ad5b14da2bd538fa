#pragma once
// What a camera asks of the parts above it: the table editor's grid and the
// view set's current view and layout file. The base class does nothing and
// answers "not editing", so cameras work before any of those exist; the
// window installs its own.
#include "platform/gfx/d3dx_types.h"

class CameraHost {
public:
    virtual ~CameraHost() = default;

    // True while the table editor is active.
    virtual bool EditingTable() const { return false; }
    // The editor grid's normal (not normalised).
    virtual Vec3 GridNormal() const { return {}; }
    // Stores an Overhead camera's new orthographic extents in the current view.
    virtual void SetCurrentViewOrtho(float /*OrthoWidth*/, float /*OrthoHeight*/) {}
    // Writes the current view layout to its file.
    virtual void SaveLayout() {}
};

CameraHost& TheCameraHost();
// Installs a host (nullptr restores the one that does nothing). The caller
// keeps ownership.
void InstallCameraHost(CameraHost* host);
