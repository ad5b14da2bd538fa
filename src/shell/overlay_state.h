#pragma once
// What the pictures laid over the views read of the main window, taken as
// it stands now, for the view rendering to pass on.
#include "render/view_overlays.h"

class CommentaryText;

OverlayState OverlayStateNow(const CommentaryText& commentary);
