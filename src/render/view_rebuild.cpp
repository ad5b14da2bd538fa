/*
 * Supplies ViewRebuild's default way of reapplying the mode, read from Modes().
 */
#include "render/view_rebuild.h"

#include "rules/modes.h"

void ViewRebuild::ReapplyMode() { Setmode(Modes().mode, Modes().ModeStackPointer, true); }
