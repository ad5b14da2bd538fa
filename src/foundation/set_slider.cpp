/*
 * Turns a float range into whole scroll bar positions and back. Setup stores the range before it
 * moves the bar; the move comes back through slider_Change, which works out the value from the
 * position, announces it and rewrites the number shown. The constructor makes that connection, so
 * a move within Setup is announced like one made by hand.
 */
#include "foundation/set_slider.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "foundation/text_numbers.h"

SetSlider::SetSlider(QWidget* parent) : QWidget(parent) {
    lblTitle = new QLabel(this);
    lblperc = new QLabel(this);
    LblMin = new QLabel(this);
    LblMax = new QLabel(this);
    slider = new QScrollBar(Qt::Horizontal, this);

    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblperc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblperc->setMinimumWidth(lblperc->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")));
    QFont small = LblMin->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    LblMin->setFont(small);
    LblMax->setFont(small);
    LblMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(lblTitle, 0, 0);
    grid->addWidget(lblperc, 0, 1);
    grid->addWidget(slider, 1, 0, 1, 2);
    grid->addWidget(LblMin, 2, 0, Qt::AlignLeft);
    grid->addWidget(LblMax, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);

    connect(slider, &QScrollBar::valueChanged, this, &SetSlider::slider_Change);
}

void SetSlider::Setup(const QString& title, float minvalue, float& maxvalue, float startvalue,
                      const QString& mintext, const QString& maxtext) {
    LblMin->setText(mintext);
    LblMax->setText(maxtext);
    lblTitle->setText(title);

    max_ = maxvalue;
    min_ = minvalue;
    slider->setRange(0, kPositions);
    slider->setSingleStep(kSmallStep);
    slider->setPageStep(kPositions / 10);

    value_ = startvalue;
    // A start of 120 against a maximum of 100 gives 240 in both places, so with a minimum of 0 the
    // bar stands half way.
    if (startvalue > maxvalue) {
        maxvalue = startvalue * 2;
        max_ = startvalue * 2;
    }
    lblperc->setText(FixedText(value_, 2));

    // The nearest position, halves to even; a value below min shows at the
    // lower end. Moving the bar announces the value of its position.
    const float position = std::nearbyint((value_ - min_) / (max_ - min_) * kPositions);
    // On a scale of 0..100 a start of 90 becomes position 29490, and slider_Change then makes the
    // value 89.9991. If the bar already stands at the position, Qt sends no signal and the start
    // value stays exact.
    slider->setValue(static_cast<int>(std::clamp(position, 0.0f, static_cast<float>(kPositions))));
}

void SetSlider::slider_Change(int position) {
    value_ = (max_ - min_) * static_cast<float>(position) / kPositions + min_;
    // Listeners run before the number shown changes, but value() is already the new one.
    emit Change(value_);
    lblperc->setText(FixedText(value_, 2));
}
