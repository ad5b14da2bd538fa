#pragma once
// The main window's own mouse events, in the drawing area's pixels (the
// views' FormRect measures), beside the input control's reports that aim
// and strike: a press records where it happened, moves the focus, starts a
// view move and commits the choice of the mode (the ball to strike, the
// start of a drag, an editor tool's step); movement keeps the pick ray
// current, picks and nominates balls, previews the white in hand and moves
// views; a release ends view moves, places the white and, with the right
// button, cancels the aim.
//
// Button: 1 left, 2 right, 4 middle (a mask on press and release); Shift:
// 1 Shift, 2 Ctrl, 4 Alt.
#include <cstdint>

void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
// The press's work by interaction mode (Button other than the right alone).
void processleftmousedown(int16_t Shift);
// A fault is reported (not shown) with " in holder_mousemove as ".
void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
// A fault is reported (shown) with " in holder_mouseup at ".
void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
// A left press on the compose box itself, which lies over the chat view and
// takes the press before the drawing area would: the chat view's click. An
// inactive box is activated (and emptied) as that click does, so what is
// typed next goes to the box and not to the game's keys; an active one keeps
// its text and the press only places the caret.
void ComposeBox_MouseDown();
