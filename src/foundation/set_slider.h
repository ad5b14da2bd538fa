#pragma once
// A slider for one tuning value: its title, the value with two decimals, a
// horizontal scroll bar of 0..32767 and the words at its two ends. It keeps
// value, min and max and announces every change of the value.
#include <QWidget>

class QLabel;
class QScrollBar;

class SetSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPositions = 32767;
    static constexpr int kSmallStep = 328;  // a hundredth of the scale

    explicit SetSlider(QWidget* parent = nullptr);

    // Shows title and end words and moves the bar to startvalue. A startvalue
    // above maxvalue widens maxvalue (the caller's variable) and this slider's
    // max to twice startvalue. Moving the bar announces the new value.
    void Setup(const QString& title, float minvalue, float& maxvalue, float startvalue,
               const QString& mintext, const QString& maxtext);

    float value() const { return value_; }
    float min() const { return min_; }
    float max() const { return max_; }

    QLabel* lblTitle;
    QLabel* LblMin;
    QLabel* LblMax;
    QLabel* lblperc;
    QScrollBar* slider;

signals:
    void Change(float value);

private:
    void slider_Change(int position);

    float value_ = 0;
    float min_ = 0;
    float max_ = 0;
};
