#pragma once
// A snooker game on the shipped start table with the computer (player 2) on turn
// and thinking, balls placed by hand, a skill item ticked, the generator
// seeded, and every trial of a search recorded.
#include <vector>

#include "physics/cue_pose.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "opponent/computer_state.h"
#include "opponent/snooker_shot_choice.h"
#include "opponent/trial_shots.h"
#include "physics/tick_window.h"
#include "rules/game_menus.h"
#include "support/start_table_shots.h"
#include "turn_recorders.h"

// Full Snooker's balls: reds 2..16, then the colours.
constexpr int kYellow = 17, kGreen = 18, kBrown = 19, kBlue = 20, kPink = 21, kBlack = 22;

class SnookerSearchFixture : protected ComputerTurnFixture {
protected:
    SnookerSearchFixture() {
        startTable = [this](const QString&) {
            ASSERT_TRUE(start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"),
                                                    folders.programFolder));
        };
        InstallTickWindow(&tick);
        WatchTrials([this](const TrialRecord& t) { trials.push_back(t); });
    }
    ~SnookerSearchFixture() {
        WatchTrials(nullptr);
        InstallTickWindow(nullptr);
        SetRandomSource(nullptr);
    }

    // Full Snooker, the computer on turn at level (1 Novice .. 5 Master), on
    // ballOn, with only the white and the given balls on the table.
    void Position(int level, int16_t ballOn, std::initializer_list<std::pair<int, Vec3>> balls,
               float white_x, float white_y) {
        NewGame(kFullSnooker, 2, true);
        ctx.referee.Breakshot = false;
        ctx.referee.CurrentPlayer = 2;
        ctx.computer.InComputerGo = true;
        for (int i = 2; i <= ctx.table.NumBalls; ++i) Remove(i);
        for (const auto& [i, p] : balls) Place(i, p.x, p.y);
        Place(1, white_x, white_y);
        ctx.physics.SelectedCueBall = 1;
        // The cue the program makes at start-up.
        SetCueDimensions(ctx.cuePose);
        P(2).BallOn = ballOn;
        Level(level);
        Seed(7);
    }
    void Level(int level) {
        const QStringList items = SkillMenuItems();
        for (int i = 0; i < items.size(); ++i) ui2.SetMenuChecked(items[i], i == level - 1);
    }
    void Seed(uint64_t seed) {
        rng.Seed(seed);
        SetRandomSource(&rng);
    }
    CuePose Search() {
        errorsBefore = ErrorFormText().size();
        trials.clear();
        computerUi.commentary.clear();
        return ChooseSnookerShot();
    }
    // The commentary texts in order, replacing lines marked "=" in front.
    QStringList Lines() const {
        QStringList out;
        for (const QString& c : computerUi.commentary) {
            const QStringList parts = c.split(QLatin1Char('|'));
            if (parts[2] == QLatin1String("1")) continue;  // a trial's dot
            out << (parts[1] == QLatin1String("1") ? QStringLiteral("=") : QString()) + parts[0];
        }
        return out;
    }

    // Errors reported since the last search began.
    QString Errors() const { return ErrorFormText().mid(errorsBefore); }

    ThinkingTickWindow tick;
    qsizetype errorsBefore = 0;
    RandomSource rng;
    std::vector<TrialRecord> trials;
};
