/*
 * Converts a field's value to a whole slider position and back on one shared scale, and builds and
 * moves the sliders that use it.
 */
#include "editor/slider_steps.h"

#include <QAbstractSlider>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

bool SliderPosition(double value, double full, int& position) {
    const double p = std::nearbyint(value / full * kSliderPositions);
    // The range test is negated so that a NaN, which fails both comparisons, is refused before the
    // cast.
    if (!(p >= 0 && p <= kSliderPositions)) return false;
    position = static_cast<int>(p);
    return true;
}

float SliderValue(int position, double full) {
    return static_cast<float>(double(position) / kSliderPositions * full);
}

void ShowOnSlider(QAbstractSlider& slider, double value, double full) {
    int position = 0;
    if (SliderPosition(value, full, position)) {
        slider.setValue(position);
        return;
    }
    // With full 1, a value of 1.2 goes to 32767 and -0.1 to 0.
    const QSignalBlocker quiet(slider);
    slider.setValue(value / full > 0.5 ? kSliderPositions : 0);
}

QSlider* NewSlider(QWidget* parent, const QString& name) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(0, kSliderPositions);
    s->setSingleStep(328);   // a hundredth of the scale
    s->setPageStep(3277);    // a tenth
    s->setMinimumWidth(220);
    return s;
}
