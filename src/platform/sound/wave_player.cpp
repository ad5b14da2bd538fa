/*
 * Holds one process-wide player pointer that is never null, so TheWavePlayer can dereference it
 * without a check.
 */
#include "platform/sound/wave_player.h"

namespace platform {
namespace {

class SilentPlayer : public WavePlayer {
public:
    bool sndPlaySound(const QString&, uint32_t) override { return false; }
};

SilentPlayer g_silent;
WavePlayer* g_player = &g_silent;

}  // namespace

WavePlayer& TheWavePlayer() { return *g_player; }
void SetWavePlayer(WavePlayer* player) { g_player = player ? player : &g_silent; }

}  // namespace platform
