#pragma once
// The game with the shipped start table loaded in a folder of its own, for
// the benchmarks: two players, the first on turn and on the reds, and the
// racks of each game with a known random sequence.
#include <QDir>
#include <QTemporaryDir>

#include "foundation/random.h"
#include "rules/referee_state.h"
#include "context/game_context.h"
#include "support/start_table_shots.h"

namespace start_table {

struct StartTableGame {
    StartTableGame() {
        ctx.foundation.ProgramFolder = dir.path() + QStringLiteral("/program/");
        ctx.foundation.temppath = dir.path() + QStringLiteral("/fm/");
        QDir().mkpath(ctx.foundation.ProgramFolder);
        QDir().mkpath(ctx.foundation.temppath);
        InstallTickWindow(&window);
        // Two players, the first on turn and on the reds.
        ctx.referee.Players.assign(3, PlayerRecord{});
        ctx.referee.NumPlayers = 2;
        ctx.referee.CurrentPlayer = 1;
        ctx.referee.Players[1].BallOn = 32;
        loaded = dir.isValid() &&
                 CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"),
                                ctx.foundation.ProgramFolder) &&
                 Load(ctx.foundation.ProgramFolder);
        refereeAtStart = ctx.referee;
    }

    // Racks gameType with a known random sequence (the 9 Ball rack draws
    // its places) for the player on turn.
    void RackGame(int32_t gameType) {
        ctx.referee = refereeAtStart;
        ctx.referee.CurrentGame.GameType = gameType;
        RandomSource seeded(1);
        SetRandomSource(&seeded);
        Rack(gameType);
        SetRandomSource(nullptr);
        ctx.referee.Players[1].BallOn = gameType == kNineBall ? 2 : 32;
        racked = ctx.referee;
    }

    QTemporaryDir dir;
    GameContext ctx;
    StillTickWindow window;
    bool loaded = false;
    RefereeState refereeAtStart;
    RefereeState racked;
};

}  // namespace start_table
