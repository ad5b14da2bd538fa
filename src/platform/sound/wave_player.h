#pragma once
// The simple wave player: plays a whole wave file with no buffers to manage,
// the way of last resort when no sound device could be opened. None is
// available here: the built-in player is silent, never waits and reports that
// nothing was played. Tests install one that records what was asked.
#include <QString>
#include <cstdint>

namespace platform {

// Play flags.
constexpr uint32_t SND_SYNC = 0;       // return when the file has been played
constexpr uint32_t SND_ASYNC = 1;      // return at once
constexpr uint32_t SND_NODEFAULT = 2;  // no stand-in sound when the file is missing

class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Plays the file; false when nothing could be played.
    virtual bool sndPlaySound(const QString& file, uint32_t flags) = 0;
};

// The player in use: the built-in silent one unless another was installed.
WavePlayer& TheWavePlayer();
// Installs a player (nullptr restores the built-in one). The caller keeps ownership.
void SetWavePlayer(WavePlayer* player);

}  // namespace platform
