#pragma once
// A game context with a fresh data folder, and a few balls on the table.
#include <QString>

#include "context/game_context.h"
#include "support/test_folders.h"

class PhysicsFixture {
protected:
    PhysicsFixture() {
        // Two players, player 1 on reds.
        ctx.referee.Players.assign(3, PlayerRecord{});
        ctx.referee.NumPlayers = 2;
        ctx.referee.CurrentPlayer = 1;
        ctx.referee.Players[1].BallOn = 32;
    }

    // Ball i with values derived from i, so that every ball differs.
    static BallRecord MakeBall(int i) {
        BallRecord b;
        const float f = static_cast<float>(i);
        b.Position = {f, f + 0.5f, 0.03135f};
        b.Spot = {-f, 1, 2};
        b.Velocity = {0.25f * f, -0.5f, 0.125f};
        b.SpinOffset = {0.001f * f, -0.002f};
        b.Spin = {1, 2, 3};
        b.Colour = static_cast<int16_t>(i);
        b.Name = QStringLiteral("Ball %1").arg(i);
        b.OnTable = i % 2 == 1;
        b.Value = static_cast<int16_t>(i);
        b.Respot = i % 3 == 0;
        b.EventTime = 2;
        b.EventCount = 1;
        b.Contacts[1].OtherBall = static_cast<int16_t>(i + 1);
        b.Contacts[1].Point = {f, 0, 0};
        b.Orientation.m11 = b.Orientation.m22 = b.Orientation.m33 = b.Orientation.m44 = 1;
        b.AtRest = i % 2 == 0;
        b.Supported = true;
        b.RestingInPocket = i == 3;
        return b;
    }

    void Rack(int count) {
        ctx.table.NumBalls = static_cast<int16_t>(count);
        for (int i = 1; i <= count; ++i) ctx.table.Balls[static_cast<size_t>(i)] = MakeBall(i);
    }

    GameContext ctx;
    TestFolders folders;  // after the context: its data folder is the one in use
};

inline bool SameVec(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
