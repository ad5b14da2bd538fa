// Writes the table sounds, synthesised, in the order the game numbers them:
//   sounds/table/click.wav       two balls meeting
//   sounds/table/bounce.wav      a ball thudding into a cushion
//   sounds/table/strike.wav      the cue tip striking the cue ball
//   sounds/table/hardstrike.wav  a hard strike
//   sounds/table/pot.wav         a ball dropping past the jaws into the net
//   sounds/table/toss.wav        a coin spun and landing
//   sounds/table/smash.wav       a window pane breaking
//   sounds/table/nudge.wav       a knock on the door: someone wants your attention
//   sounds/table/pop.wav         a soft pop: a message has come
//   sounds/table/challenge.wav   a two-note chime: a challenge has come (played
//                                through the referee's queue, so at its rate)
// Usage: datagen_table_sounds <data folder>
#include "synth.h"

using namespace media;

namespace {

// Phenolic balls: a bright click of a few inharmonic modes dying in
// milliseconds over a tiny burst of noise.
Sound Click(Random& r) {
    Sound s(kTableRate, 0.09);
    s.Partial(0, 3150, 0.6, 0.006);
    s.Partial(0, 4870, 0.4, 0.004);
    s.Partial(0, 7020, 0.25, 0.003);
    s.Partial(0, 1900, 0.15, 0.010);
    s.Noise(r, 0, 0.01, 0.35, 0.0002, 0.0015, 6000, 0.8);
    s.Normalise(0.9);
    s.FadeOut(0.01);
    return s;
}

// The cushion's rubber: a low thump with a falling pitch and a dull slap.
Sound Bounce(Random& r) {
    Sound s(kTableRate, 0.2);
    s.Partial(0, 140, 0.8, 0.035, 0.7);
    s.Partial(0, 310, 0.35, 0.02, 0.8);
    s.Noise(r, 0, 0.06, 0.5, 0.001, 0.012, 500, 0.7);
    s.Partial(0.001, 2900, 0.08, 0.004);  // the ball's own faint click
    s.Normalise(0.9);
    s.FadeOut(0.03);
    return s;
}

// Leather on phenolic: a short woody tock with a little of the ball's ring.
Sound Strike(Random& r, bool hard) {
    Sound s(kTableRate, 0.16);
    const double k = hard ? 1.0 : 0.7;
    s.Partial(0, 820, 0.6 * k, 0.012);
    s.Partial(0, 1460, 0.4 * k, 0.008);
    s.Partial(0, 260, 0.5, 0.018, 0.85);
    s.Partial(0, 3150, hard ? 0.3 : 0.12, 0.005);
    s.Noise(r, 0, 0.02, hard ? 0.5 : 0.3, 0.0003, hard ? 0.004 : 0.003, hard ? 3500 : 2000, 0.7);
    s.Normalise(hard ? 0.95 : 0.7);
    s.FadeOut(0.02);
    return s;
}

// Into the pocket: a knock on the jaw, the drop, the net rustling as the ball
// rolls to rest with a few settling bumps.
Sound Pot(Random& r) {
    Sound s(kTableRate, 0.75);
    s.Partial(0, 180, 0.6, 0.03, 0.8);
    s.Noise(r, 0, 0.05, 0.4, 0.001, 0.01, 700, 0.8);
    s.Partial(0.16, 120, 0.55, 0.05, 0.75);  // lands in the net
    s.Noise(r, 0.16, 0.5, 0.25, 0.01, 0.1, 2400, 1.5);
    for (double t : {0.30, 0.40, 0.47, 0.52}) {
        s.Partial(t, 150 + r.Uniform(0, 60), 0.25 * (0.6 - t), 0.03);
        s.Noise(r, t, 0.05, 0.15, 0.002, 0.015, 1200, 0.8);
    }
    s.Normalise(0.85);
    s.FadeOut(0.1);
    return s;
}

// A coin: flicked (a bright ring that wobbles as it spins), then landing on
// the cloth with a couple of small bounces.
Sound Toss(Random& r) {
    Sound s(kTableRate, 1.3);
    for (double hz : {5210.0, 8340.0, 11730.0}) s.Partial(0, hz, 0.3, 0.12);
    const size_t end = s.At(0.8);
    for (size_t i = 0; i < end; ++i)  // the spin's wobble
        s.samples[i] *= static_cast<float>(0.75 + 0.25 * std::sin(2 * kPi * 14 * double(i) / s.rate));
    for (double t : {0.85, 0.97, 1.04}) {
        s.Noise(r, t, 0.03, 0.3, 0.0005, 0.006, 3000, 0.9);
        for (double hz : {5210.0, 8340.0}) s.Partial(t, hz, 0.12 * (1.2 - t), 0.03);
    }
    s.Normalise(0.7);
    s.FadeOut(0.05);
    return s;
}

// Glass: the crack of impact, a wash of bright noise, and shards tinkling down.
Sound Smash(Random& r) {
    Sound s(kTableRate, 1.4);
    s.Noise(r, 0, 0.4, 0.9, 0.0005, 0.06, 5000, 0.5);
    s.Partial(0, 220, 0.5, 0.04, 0.7);
    for (int i = 0; i < 70; ++i) {
        const double t = 0.02 + std::pow(r.Uniform(), 1.6) * 1.2;
        s.Partial(t, r.Uniform(2500, 9500), 0.25 * r.Uniform(0.3, 1.0) * (1.3 - t), r.Uniform(0.01, 0.05));
    }
    s.Normalise(0.9);
    s.FadeOut(0.1);
    return s;
}

// Two knuckle knocks on wood.
Sound Nudge(Random& r) {
    Sound s(kTableRate, 0.45);
    for (double t : {0.0, 0.17}) {
        s.Partial(t, 210, 0.7, 0.025, 0.8);
        s.Partial(t, 540, 0.35, 0.015);
        s.Noise(r, t, 0.04, 0.4, 0.0005, 0.006, 1100, 0.8);
    }
    s.Normalise(0.8);
    s.FadeOut(0.05);
    return s;
}

// A bubble's pop: a quick upward sweep.
Sound Pop(Random& r) {
    Sound s(kTableRate, 0.12);
    s.Partial(0, 500, 0.8, 0.012, 3.2);
    s.Noise(r, 0, 0.01, 0.2, 0.0002, 0.002, 3000, 1.0);
    s.Normalise(0.7);
    s.FadeOut(0.02);
    return s;
}

// A doorbell's two notes, each with its overtones.
Sound Challenge() {
    Sound s(kVoiceRate, 1.4);
    const auto note = [&s](double t, double hz) {
        s.Partial(t, hz, 0.5, 0.35);
        s.Partial(t, hz * 2.0, 0.18, 0.2);
        s.Partial(t, hz * 3.01, 0.08, 0.12);
    };
    note(0, 659.25);     // E
    note(0.45, 523.25);  // C
    s.Normalise(0.75);
    s.FadeOut(0.1);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const QString data = DataFolder(argc, argv);
    Random r(20261214);
    const auto save = [&data](const Sound& s, const char* name) {
        SaveWave(s.samples, s.rate, data, QStringLiteral("sounds/table/") + QLatin1String(name));
    };
    save(Click(r), "click.wav");
    save(Bounce(r), "bounce.wav");
    save(Strike(r, false), "strike.wav");
    save(Strike(r, true), "hardstrike.wav");
    save(Pot(r), "pot.wav");
    save(Toss(r), "toss.wav");
    save(Smash(r), "smash.wav");
    save(Nudge(r), "nudge.wav");
    save(Pop(r), "pop.wav");
    save(Challenge(), "challenge.wav");
    return 0;
}
