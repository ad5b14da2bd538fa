#pragma once
// What a game without a sound device plays: the referee's voice and the
// table sounds go to the wave player, which this recorder stands in for.
// The file names are kept from the sounds folder on ("sounds\ref\foul.wav").
#include <QStringList>
#include <ostream>

#include "foundation/settings_table.h"
#include "foundation/sound_engine.h"
#include "platform/sound/wave_player.h"
#include "context/game_context.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class HeardSounds : public SoundWindow, public platform::WavePlayer {
public:
    explicit HeardSounds(GameContext& ctx) {
        ctx.sound.window = this;
        ctx.settings[1].value = 100;  // effects volume
        ctx.settings[2].value = 100;  // referee volume
        // The table sounds as the load step names them, without samples.
        ctx.sound.sounds.resize(1);
        for (const QString& name : kTableSounds) {
            SoundEntry entry;
            entry.file = name;
            ctx.sound.sounds.push_back(entry);
        }
        platform::SetWavePlayer(this);
    }
    ~HeardSounds() override { platform::SetWavePlayer(nullptr); }

    bool SoundMenuChecked() const override { return true; }
    int32_t mode() const override { return 1; }
    bool sndPlaySound(const QString& file, uint32_t) override {
        const int at = file.indexOf(QStringLiteral("sounds\\"));
        files << (at >= 0 ? file.mid(at) : file);
        return true;
    }

    QStringList files;
};
