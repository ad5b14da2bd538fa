#pragma once
// The stretches of the table's x and y that no pocket's capture square
// reaches. The pocket search asks of each pocket whether a ball's end point
// lies less than the capture radius from the centre on x and on y before it
// measures the distance; a point in a gap fails that on the gap's axis for
// every pocket, so the search passes over the ball.
#include <vector>

#include "physics/table_state.h"

// A closed stretch [from, to] of one axis; empty when from > to.
struct AxisGap {
    float from = 1;
    float to = 0;
    bool Holds(float v) const { return v >= from && v <= to; }
};

struct PocketGaps {
    AxisGap x;
    AxisGap y;
};

// The widest gap on each axis between the squares of pockets 1.. (slot 0 is
// not a pocket): for a value v in it, std::fabs(v - c) < r is false for
// every pocket's centre c and capture radius r, as floats compute it.
PocketGaps GapsBetween(const std::vector<PocketRecord>& pockets);

// The same, worked out again only when a pocket's centre or capture radius
// differs from the last call's on this thread, or their count does.
const PocketGaps& GapsBetweenKept(const std::vector<PocketRecord>& pockets);
