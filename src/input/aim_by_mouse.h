#pragma once
// The main window's answer to every mouse report of the input control (and
// to the keys that stand in for the mouse): aiming, spin, the cue swing,
// taking the shot with its last checks, dragging a ball, and the editor's
// wheel and drags.
class Dinput;

void Dinput_MouseChange(Dinput& Dinput);
// The mouse-down handler's copy of the control's running totals into the
// pointer state (MouseDownTotals); the pointer is shown.
void ReadDinputMouse();
