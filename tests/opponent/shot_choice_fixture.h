#pragma once
// The computer on turn in Pool or 9 Ball on the shot driver's table (whose
// pockets drop nothing), with only the balls a case places, and readers for
// what the shot searches leave behind: their trials, their commentary lines
// and the direction the live cue strikes along.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "foundation/random.h"
#include "foundation/vector_math.h"
#include "opponent/trial_shots.h"
#include "physics/tick_window.h"
#include "turn_recorders.h"

class ShotChoiceTest : public ::testing::Test, protected ComputerTurnFixture {
protected:
    ShotChoiceTest() {
        InstallTickWindow(&tick);
        WatchTrials([this](const TrialRecord& r) {
            trials.push_back(r);
            spinLeft.push_back(ctx.cuePose.Spin);
            if (verdict) verdict(r);
        });
    }
    ~ShotChoiceTest() override {
        WatchTrials(nullptr);
        InstallTickWindow(nullptr);
    }

    // The computer (player 2) on turn in a game of type, thinking, with only
    // the white and the given balls on the table.
    void Setup(int32_t type, std::initializer_list<std::pair<int, Vec3>> balls, Vec3 white) {
        NewGame(type, 2, true);
        ctx.referee.Breakshot = false;
        ctx.referee.CurrentPlayer = 2;
        ctx.computer.InComputerGo = true;
        for (int i = 2; i <= ctx.table.NumBalls; ++i) Remove(i);
        for (const auto& [i, p] : balls) Place(i, p.x, p.y);
        Place(1, white.x, white.y);
        ctx.physics.SelectedCueBall = 1;
        Rng().Seed(7);
        computerUi.commentary.clear();
        window.boxes.clear();
        trials.clear();
        spinLeft.clear();
    }

    // Balls first.. around centre, touching it and each other: nothing can
    // see the ball inside.
    void Ring(int first, Vec3 centre) {
        const float r = 2 * ctx.physics.BallRadius + 0.0005f;
        for (int k = 0; k < 6; ++k) {
            const double a = k * 3.14159265358979 / 3;
            Place(first + k, centre.x + r * static_cast<float>(std::cos(a)),
                  centre.y + r * static_cast<float>(std::sin(a)));
        }
    }

    // Each trial adds one appended piece to the commentary.
    int Trials() const {
        int n = 0;
        for (const QString& c : computerUi.commentary)
            if (c.endsWith(QStringLiteral("|0|1"))) ++n;
        return n;
    }
    // The commentary's own lines, in order.
    QStringList Lines() const {
        QStringList out;
        for (const QString& c : computerUi.commentary)
            if (c.endsWith(QStringLiteral("|0|0"))) out << c.section(QLatin1Char('|'), 0, 0);
        return out;
    }

    // The horizontal direction the live cue strikes along.
    Vec3 LiveAim() {
        Vec3 d = Vec3Sub(ctx.table.Ball(1).Position, ctx.cuePose.RefPoint);
        d.z = 0;
        return Vec3Normalize(d);
    }

    ThinkingTickWindow tick;
    // Every trial of the search, in order.
    std::vector<TrialRecord> trials;
    // The spin each trial left on the live cue (the stroke's own chalk spot).
    std::vector<Vec2> spinLeft;
    // When set, runs as each trial ends and may overrule the trial's
    // referee (ctx.computer.TrialReferee: ShotFouled, ShotPoints) before the
    // search reads it.
    std::function<void(const TrialRecord&)> verdict;
};

inline constexpr double kDeg = 3.14159265358979 / 180;

// The horizontal direction (sin t, cos t) of escape trial n (1 = the first).
inline Vec3 EscapeDirection(int n) {
    const int a = (n - 1) / 37, k = (n - 1) % 37;
    const double t = (2 * a + 10 * k) * kDeg;
    return {static_cast<float>(std::sin(t)), static_cast<float>(std::cos(t)), 0};
}

