#include "context/stacked_boxes.h"

namespace {

StackedBoxes g_builtIn;
StackedBoxes* g_boxes = &g_builtIn;

}  // namespace

StackedBoxes& Boxes() { return *g_boxes; }
void InstallBoxes(StackedBoxes* boxes) { g_boxes = boxes ? boxes : &g_builtIn; }
