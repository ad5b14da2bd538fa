#pragma once
// The pointer as the input code keeps it and the views read and write it.
#include "foundation/vector_math.h"

struct MouseState {
    Vec2 pos;          // the pointer, in pixels of the drawing area
    Vec3 GridPoint;    // the editor grid point under the pointer
    bool slew = false; // the right button is held (the camera slews)
    Segment ray;       // the pick ray under the pointer, written by ClsView::MouseRay
    // The mouse device's totals x, y and wheel, copied when the right button went down.
    float mx = 0, my = 0, mz = 0;
};
