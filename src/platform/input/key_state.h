#pragma once
// The state of keys at the moment of asking, whatever window has the focus.

namespace platform {

// True while a Shift key is held down.
bool ShiftKeyDown();

}  // namespace platform
