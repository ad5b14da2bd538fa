#pragma once
// The editor grid as the views' cameras see it: while a table is edited,
// every camera's eye and focus move along the grid's normal by the depth the
// wheel has given the pointer, so the grid point under the pointer stays put
// on screen.
#include "engine/cls_grid.h"
#include "engine/camera_host.h"

class EditorGridHost : public CameraHost {
public:
    // editing: the main window's EditingTable flag.
    explicit EditorGridHost(const bool& editing) : editing_(editing) {}
    bool EditingTable() const override { return editing_; }
    Vec3 GridNormal() const override { return Grid().GridNormal(); }

private:
    const bool& editing_;
};
