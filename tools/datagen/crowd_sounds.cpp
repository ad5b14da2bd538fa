// Writes the crowd's sounds, synthesised from many single hand claps and
// voices of shaped noise; they are played through the referee's queue, so
// at its rate:
//   sounds/crowd/applause.wav  warm applause, swelling and dying away
//   sounds/crowd/cheer.wav     a roar with whistles over the applause (the maximum break)
//   sounds/crowd/ripple.wav    a short polite ripple (a century break)
// Usage: datagen_crowd_sounds <data folder>
#include "synth.h"

using namespace media;

namespace {

// Claps at `perSecond` (at the envelope's peak) between `start` and `end`
// seconds, the density rising over the first `rise` seconds and falling
// after `fall`. Each clap is a few milliseconds of noise through a band-pass
// of its own pitch, as each pair of hands sounds a little different.
void Claps(Sound& s, Random& r, double start, double end, double perSecond, double rise, double fall, double amp) {
    double t = start;
    while (t < end) {
        const double density = std::min(1.0, (t - start) / rise) * std::clamp((end - t) / (end - fall), 0.0, 1.0);
        t += r.Uniform(0.2, 1.8) / (perSecond * std::max(density, 0.05));
        if (t >= end) break;
        const double strength = amp * std::max(density, 0.15) * r.Uniform(0.4, 1.0);
        s.Noise(r, t, 0.03, strength, 0.0005, r.Uniform(0.004, 0.009), r.Uniform(900, 2600), r.Uniform(1.2, 2.5));
    }
}

// Many voices shouting "ah": noise through the vowel's two formants,
// swelling in and out.
void Roar(Sound& s, Random& r, double start, double length, double amp) {
    Biquad first(Biquad::BandPass, 750, 3, s.rate), second(Biquad::BandPass, 1250, 4, s.rate), low(Biquad::LowPass, 3000, 0.7, s.rate);
    const size_t from = s.At(start), n = std::min(s.samples.size() - from, s.At(length));
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / s.rate;
        const double envelope = std::sin(kPi * std::min(1.0, t / length)) * (0.85 + 0.15 * std::sin(2 * kPi * 0.9 * t));
        const double x = r.Uniform(-1, 1);
        const double voiced = first(x) * 1.0 + second(x) * 0.6;
        s.samples[from + i] += static_cast<float>(amp * envelope * low(voiced) * 3);
    }
}

// A two-finger whistle: a rising then falling glide.
void Whistle(Sound& s, double start, double hz, double amp) {
    const size_t from = s.At(start), n = std::min(s.samples.size() - from, s.At(0.7));
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / s.rate;
        const double f = hz * (1 + 0.25 * std::sin(kPi * t / 0.7));
        phase += 2 * kPi * f / s.rate;
        const double envelope = std::sin(kPi * t / 0.7);
        s.samples[from + i] += static_cast<float>(amp * envelope * std::sin(phase));
    }
}

Sound Applause(Random& r) {
    Sound s(kVoiceRate, 3.5);
    Claps(s, r, 0, 3.4, 90, 0.4, 2.0, 0.5);
    s.Normalise(0.8);
    s.FadeOut(0.3);
    return s;
}

Sound Cheer(Random& r) {
    Sound s(kVoiceRate, 4.5);
    Claps(s, r, 0.1, 4.4, 120, 0.3, 2.8, 0.5);
    Roar(s, r, 0, 3.2, 0.6);
    Whistle(s, 0.4, 2300, 0.12);
    Whistle(s, 1.5, 2650, 0.10);
    s.Normalise(0.85);
    s.FadeOut(0.4);
    return s;
}

Sound Ripple(Random& r) {
    Sound s(kVoiceRate, 2.2);
    Claps(s, r, 0, 2.1, 35, 0.3, 1.0, 0.45);
    s.Normalise(0.6);
    s.FadeOut(0.3);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const QString data = DataFolder(argc, argv);
    Random r(7147);
    SaveWave(Applause(r).samples, kVoiceRate, data, QStringLiteral("sounds/crowd/applause.wav"));
    SaveWave(Cheer(r).samples, kVoiceRate, data, QStringLiteral("sounds/crowd/cheer.wav"));
    SaveWave(Ripple(r).samples, kVoiceRate, data, QStringLiteral("sounds/crowd/ripple.wav"));
    return 0;
}
