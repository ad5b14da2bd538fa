/*
 * Builds a column of sliders from the settings table and carries each move back into the table and
 * the store. The constructor sets a provisional height, from which Form_Load takes its top margin
 * before it fixes the final size. Frame rate and top speed follow a move at once, while gravity
 * waits for done. The physics may be absent, and its steps are then skipped.
 */
#include "foundation/settings_form.h"

#include <QPointer>

#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/physics_tuning.h"
#include "foundation/set_slider.h"
#include "foundation/settings_table.h"
#include "foundation/text_numbers.h"
#include "foundation/translation.h"

namespace {
constexpr int kWidth = 440;
constexpr int kMargin = 16;
}  // namespace

Settingsform::Settingsform(QWidget* parent) : QDialog(parent) {
    setWindowTitle(xlate(QStringLiteral("Feltmark Settings"), false));
    slider[0] = new SetSlider(this);
    slider[0]->hide();
    // Room for all twelve sliders below a top margin of a twentieth of the height.
    const int rowHeight = slider[0]->sizeHint().height() + 10;
    // The rows must fit in 19/20 of the height: 950 pixels of content give 1001, of which 50 go to
    // the top margin and 951 remain.
    resize(kWidth, (12 * rowHeight + kMargin) * 20 / 19 + 1);
    Form_Load();
}

void Settingsform::Form_Load() {
    int top = height() / 20;
    const bool allowEdit = Shared().AllowEdit;
    for (int i = 1; i <= 12; ++i) {
        SetSlider* s = new SetSlider(this);
        slider[static_cast<size_t>(i)] = s;
        s->hide();
        // Connected before Setup, so the bar's first move already runs slider_Change and stores
        // the value rounded to a bar position.
        connect(s, &SetSlider::Change, this, [this, i](float v) { slider_Change(i, v); });
        SettingEntry& e = Settings()[static_cast<size_t>(i)];
        if (!e.title.startsWith(QLatin1Char('.')) || allowEdit) {
            const float start = static_cast<float>(
                LeadingNumber(Hive().GetValue(SettingStoreKey(i), SingleText(e.value))));
            // e.max goes in by reference, so a widened maximum stays in the table.
            s->Setup(e.title, e.min, e.max, start, e.lowText, e.highText);
            const int h = s->sizeHint().height();
            s->setGeometry(kMargin, top, kWidth - 2 * kMargin, h);
            s->show();
            top += h + 10;
        }
    }
    // Fewer sliders shown (no expert entries): no empty space below them.
    setFixedSize(kWidth, top - 10 + height() / 20);
}

void Settingsform::slider_Change(int index, float v) {
    const QString procedure = QStringLiteral("Settingsform slider_Change");
    TrapErrors(procedure, [&] {
        SettingEntry& e = Settings()[static_cast<size_t>(index)];
        e.value = v;
        Hive().SetValue(SettingStoreKey(index), SingleText(v));
        if (index == 12) Shared().FramesPerSecond = FramesForSpeed(v);
        PhysicsTuning* physics = TunedPhysics();
        if (index == 9 && physics) {
            physics->Maxv() = v;
            // Uses the speed just set: 5.5 at 1000 cycles per second gives 0.0055 per cycle.
            physics->Maxd() = physics->Maxv() / physics->CyclesPerSecond();
        }
    });
}

void Settingsform::done(int result) {
    if (PhysicsTuning* physics = TunedPhysics()) {
        const double cycles = physics->CyclesPerSecond();
        // Half of g times t squared for one cycle: 9.81 at 1000 cycles per second gives
        // 0.000004905.
        physics->gstep() = static_cast<float>(Settings()[11].value / (cycles * cycles) / 2);
    }
    QDialog::done(result);
}

Settingsform* ShowSettingsform(QWidget* parent) {
    // The pointer turns null when the closed dialog is deleted, so the next call builds a new one.
    static QPointer<Settingsform> open;
    if (!open) {
        open = new Settingsform(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}
