#pragma once
// Frames between two computers, played headless on the installed game state
// as the frame loop plays them: the computer's turn searches and strikes,
// the shot runs tick by tick to rest in mode 22 and ends in the loop's
// order. Used to see how the levels fare against each other and that a
// seeded frame replays strike by strike.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "opponent/computer_turn.h"
#include "opponent/game_shot_chooser.h"
#include "physics/tick_window.h"
#include "rules/rules_link.h"

struct SelfPlaySetup {
    int32_t gameType = 0;
    // The skill level (1 Novice .. 5 Master) of players 1 and 2.
    std::array<int16_t, 2> levels{1, 1};
    int16_t whostarts = 1;
    uint64_t seed = 1;
    // The frame stops unfinished after this many turns.
    int maxTurns = 1000;
};

struct SelfPlayTally {
    int turns = 0;
    int strikes = 0;
    int fouls = 0;
    // Balls potted in shots that did not foul.
    int legalPots = 0;
    // Runs of turns at the table.
    int visits = 0;
    // Seconds spent searching, over all turns, and in the longest turn.
    double thinkSeconds = 0;
    double longestTurnSeconds = 0;
};

struct SelfPlayFrame {
    bool finished = false;
    // 1 or 2; 0 when unfinished.
    int16_t winner = 0;
    // The winners the result link was told, in order.
    QList<int16_t> reported;
    // Index 1 and 2 (0 unused).
    std::array<SelfPlayTally, 3> players{};
    // One line per strike: the player, the cue's draw-back point and a
    // digest of every ball where the shot left it.
    QStringList strikes;
};

class SelfPlay {
public:
    // Installs the computer's calls, the game's shot choosers, a result link
    // that records the winners and a tick window reading the referee's mode;
    // keeps the cue and the computer's memory of its last shot.
    SelfPlay();
    ~SelfPlay();
    SelfPlay(const SelfPlay&) = delete;
    SelfPlay& operator=(const SelfPlay&) = delete;

    // Starts a one-leg game of setup's type on the start table, both players
    // computers, the higher level's physics and guides, the generator seeded,
    // and plays it to its end or to maxTurns.
    SelfPlayFrame PlayFrame(const SelfPlaySetup& setup);

private:
    class ResultLink : public QuietLink {
    public:
        void reportwin(int16_t winner, bool) override { winners << winner; }
        QList<int16_t> winners;
    };
    class ModeTicks : public TickWindow {
    public:
        int32_t mode() const override;
        bool PausedGame() const override { return false; }
        bool BallTrailsChecked() const override { return false; }
        void ExtendTrails() override {}
    };

    // The cue and the computer's memory as they were at the start: every
    // frame starts from them, so that a seed replays its frame.
    CuePose cue_;
    int32_t lastShotKind_ = 0;
    int16_t trialCounter_ = 0;
    ComputerCalls calls_;
    GameShotChooser choosers_;
    ResultLink link_;
    ModeTicks ticks_;
};
