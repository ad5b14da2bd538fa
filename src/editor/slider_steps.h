#pragma once
// The editor dialogs' sliders run from 0 to 32767 against a field's full
// scale. A value becomes a position by rounding to the nearest step, a half
// to the even one.
#include <cstdint>

constexpr int kSliderPositions = 32767;

// round(value / full x 32767); false when that lies outside the slider, so
// the slider cannot show the value.
bool SliderPosition(double value, double full, int& position);
// position / 32767 x full.
float SliderValue(int position, double full);

class QAbstractSlider;
class QSlider;
class QString;
class QWidget;

// A horizontal slider of the dialogs: 0 to 32767, named.
QSlider* NewSlider(QWidget* parent, const QString& name);

// Moves the slider to the value's position: a change runs the slider's
// change handler as if the user had moved it. A value the slider cannot
// show puts it at the nearer end without running the handler, so the stored
// value is kept.
void ShowOnSlider(QAbstractSlider& slider, double value, double full);
