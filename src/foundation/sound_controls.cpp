/*
 * Drives the referee's queue from a repeating timer and stores the sound switch as text in the
 * settings. The timer's lambda calls the tick function, which runs the queue step inside an error
 * trap.
 */
#include "foundation/sound_controls.h"

#include <QAction>
#include <QTimer>

#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "foundation/referee_voice.h"

QTimer* StartSoundTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QStringLiteral("SoundTimer"));
    timer->setInterval(kSoundTimerMs);
    QObject::connect(timer, &QTimer::timeout, [] { SoundTimer_Timer(); });
    timer->start();
    return timer;
}

// An exception must not escape into Qt's event loop, so the trap encloses the whole tick.
void SoundTimer_Timer() { TrapErrors(QStringLiteral("SoundTimer_Timer"), [] { PlayNextQueued(); }); }

void mnuPlaySounds_Click(const QAction& mnuPlaySounds) {
    Hive().SetValue(QStringLiteral("PlaySounds"),
                    mnuPlaySounds.isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}
