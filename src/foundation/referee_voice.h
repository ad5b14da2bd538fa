#pragma once
// The referee's voice: wave files (foul calls, scores spoken word by word)
// queued in a ring of 20 slots and played one after the other, each started
// once the one before has played for its estimated length (its sound data's
// size in bytes / 44000 seconds). The sound timer and the computer's turn
// move the queue on with PlayNextQueued. Without a sound device the files go
// to the wave player instead.
#include <QString>
#include <array>
#include <cstdint>

// The number words the referee speaks, each the name of a file in the program
// folder's "sounds\ref" folder: units 1 to 20 (0 empty), tens 2 to 9 (0, 1 and 10 empty).
extern const std::array<QString, 21> NumberWords;
extern const std::array<QString, 11> TensWords;

// Plays a wave file (a path in the program's form) after those already
// queued, at the referee volume; nothing when the "Sound" menu is unchecked,
// the referee volume is 0, the engine is muted or the computer is thinking.
void PlayQueued(const QString& file);
// Appends a wave file to the queue at volume percent. A missing file and one
// that cannot be read are reported and not queued. Traps and reports every error.
void QueWav(const QString& file, int16_t volume);
// Starts the next queued file when the one playing is over (or nothing has played yet).
void PlayNextQueued();
// The end notification of the file playing.
void SoundFinished(int32_t EventHandle);
// Speaks the number n (a break or a foul's points) as queued number words.
void CallScore(int16_t n);
