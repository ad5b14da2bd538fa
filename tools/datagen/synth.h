#pragma once
// Small building blocks for synthesising the game's sounds: a buffer of
// samples at a rate, decaying partials, filtered noise bursts and a biquad
// filter. Every random choice comes from the caller's seeded Random.
#include <cmath>
#include <vector>

#include "media_support.h"

namespace media {

// A mono sound being built: samples in -1..1 at `rate` per second.
struct Sound {
    Sound(int rate, double seconds) : rate(rate), samples(static_cast<size_t>(rate * seconds), 0.0f) {}

    size_t At(double seconds) const { return static_cast<size_t>(std::max(0.0, seconds) * rate); }

    // Adds a sine partial starting at `start` s: frequency hz (gliding to
    // hz * glide over its life), amplitude amp, exponential decay with time
    // constant `decay` s, a 1 ms attack.
    void Partial(double start, double hz, double amp, double decay, double glide = 1.0) {
        const size_t first = At(start);
        const size_t length = std::min(samples.size() - std::min(first, samples.size()), At(decay * 7));
        double phase = 0;
        for (size_t i = 0; i < length; ++i) {
            const double t = double(i) / rate;
            const double f = hz * std::pow(glide, t / (decay * 7));
            phase += 2 * kPi * f / rate;
            const double attack = std::min(1.0, t / 0.001);
            samples[first + i] += static_cast<float>(amp * attack * std::exp(-t / decay) * std::sin(phase));
        }
    }

    // Adds white noise from `start` s for `length` s, shaped by an attack,
    // an exponential decay and a fade over its last fifth, through a
    // band-pass at hz of quality q (hz 0: unfiltered).
    void Noise(Random& random, double start, double length, double amp, double attack, double decay, double hz = 0,
               double q = 1.0);

    // Scales every sample so that the loudest is `peak`.
    void Normalise(double peak) {
        float top = 0;
        for (float s : samples) top = std::max(top, std::abs(s));
        if (top <= 0) return;
        for (float& s : samples) s = static_cast<float>(s * peak / top);
    }

    // Fades the last `seconds` to silence, so that nothing clicks at the end.
    void FadeOut(double seconds) {
        const size_t n = std::min(samples.size(), At(seconds));
        for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(double(i) / n);
    }

    int rate;
    std::vector<float> samples;
};

// A biquad band-pass (constant peak gain), low-pass or high-pass filter.
class Biquad {
public:
    enum Kind { BandPass, LowPass, HighPass };
    Biquad(Kind kind, double hz, double q, int rate) {
        const double w = 2 * kPi * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double b0, b1, b2;
        switch (kind) {
            case BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
            case LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
            default: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline void Sound::Noise(Random& random, double start, double length, double amp, double attack, double decay,
                         double hz, double q) {
    const size_t first = At(start);
    const size_t n = std::min(samples.size() - std::min(first, samples.size()), At(length));
    Biquad filter(Biquad::BandPass, hz > 0 ? hz : 1000, q, rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double x = random.Uniform(-1, 1);
        if (hz > 0) x = filter(x) * 2;
        const double tail = std::min(1.0, double(n - i) / (0.2 * double(n)));  // no click where the burst stops
        const double envelope = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t / decay) * tail;
        samples[first + i] += static_cast<float>(amp * envelope * x);
    }
}

// The rate of every file the referee's queue plays (its length is estimated
// from 44000 bytes a second: 16-bit mono at 22 050 Hz) and of the table sounds.
constexpr int kVoiceRate = 22050;
constexpr int kTableRate = 44100;

}  // namespace media
