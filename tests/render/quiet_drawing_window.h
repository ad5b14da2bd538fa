#pragma once
// What the view drawing asks of the main window, for drawing tests: aiming
// (mode 2), not editing, no halo.
#include "render/frame_parts.h"

namespace render_test {

class QuietDrawingWindow : public DrawingWindow {
public:
    int32_t mode() const override { return 2; }
    bool EditingTable() const override { return false; }
    bool SkinsShown() const override { return false; }
    bool HaloChecked() const override { return false; }
};

}  // namespace render_test
