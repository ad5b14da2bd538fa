#pragma once
// Where the loaded table lies: the head and foot points of the playing
// surface, the axis between them, the side axis, the length and the guide
// lines along the cushions. Rebuilt from the scene whenever a table is made
// current; the rack, the cameras and the computer read it.
#include <vector>

#include "platform/gfx/d3dx_types.h"

// One guide line.
struct GuideSegment {
    Vec3 Start;
    Vec3 End;
};

struct TableFrame {
    // Position of the scene's head vertex (the black's end).
    Vec3 HeadPoint;
    // Position of the scene's foot vertex (the baulk end); at the origin
    // there is no frame.
    Vec3 FootPoint;
    // Distance from foot to head, metres.
    float TableLength = 0;
    // Unit vector from foot to head.
    Vec3 TableAxis;
    // Unit vector TableAxis x (0, 0, 1): horizontal, across the table.
    Vec3 SideAxis;
    // Elements 1..n (element 0 unused).
    std::vector<GuideSegment> GuideSegments;
};
