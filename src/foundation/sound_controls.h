#pragma once
// The main window's share of the sound engine: the 100 ms sound timer that
// moves the referee's queue on, and the "Sound" menu item.
class QAction;
class QObject;
class QTimer;

// The sound timer's interval in milliseconds.
constexpr int kSoundTimerMs = 100;

// Makes and starts the timer "SoundTimer", owned by parent, that calls
// SoundTimer_Timer every 100 ms.
QTimer* StartSoundTimer(QObject* parent);
// One tick of the sound timer: PlayNextQueued, its errors reported.
void SoundTimer_Timer();

// The "Sound" menu item was chosen: its check mark (already toggled, the item
// being checkable) is stored as the setting "PlaySounds", "True" or "False".
void mnuPlaySounds_Click(const QAction& mnuPlaySounds);
