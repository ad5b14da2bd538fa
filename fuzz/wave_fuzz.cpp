// A wave file as the sound engine pools a table sound (OpenAL's null output).
#include "foundation/sound_engine.h"
#include "platform/sound/direct_sound.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    SoundState& s = w.ctx.sound;
    if (!s.ds) {
        s.ds = platform::DirectSoundCreate(QString());
        s.SoundAvailable = true;
    }
    const QString file = w.folders.WriteProgramFile(QStringLiteral("sound.wav"), InputBytes(data, size));
    s.sounds.resize(1);
    LoadSound(file);  // reports its own failures
    return 0;
}
