/*
 * Hands out the installed box stack, or the built-in one after a null install, so the pointer is
 * never null.
 */
#include "context/stacked_boxes.h"

namespace {

StackedBoxes g_builtInBoxes;
StackedBoxes* g_boxes = &g_builtInBoxes;

}  // namespace

StackedBoxes& Boxes() { return *g_boxes; }
void InstallBoxes(StackedBoxes* boxes) { g_boxes = boxes ? boxes : &g_builtInBoxes; }
