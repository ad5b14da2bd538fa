#pragma once
// The computer opponent's state that the rest of the game reads. The game
// context owns one and installs it; code reaches it through Computer().
#include <cstdint>

#include "physics/cue_pose.h"
#include "physics/referee_link.h"
#include "physics/physics_world.h"
#include "platform/gfx/d3dx_types.h"
#include "rules/ball_in_hand.h"
#include "rules/referee_state.h"

struct ComputerState {
    // Set while the computer takes its turn and searches its shot on the
    // live table: balls' orientations are not turned, trails not extended,
    // the miscue message not shown, no pane of glass breaks.
    bool InComputerGo = false;
    // Requests that arrive while the computer thinks, carried out when its
    // turn has ended: a new game, a replay of the last shot, a retake.
    bool StartNewGame = false;
    bool InterruptedThinking = false;
    bool StartRetake = false;
    // The computer is thinking (the frame drawing reads it).
    bool ComputerThinking = false;
    // The kind of the previous computer shot (0 pot, 1 safety, 2 escape).
    int32_t LastShotKind = 0;

    // The best strike a shot search has found so far. It lives on from turn
    // to turn; a stage marks that nothing is chosen yet by clearing its
    // RefPoint to (0, 0, 0).
    CuePose ChosenPose;

    // The cue ball's position when the turn began and when the chosen shot
    // is shown: the thinking camera's two watch points.
    Vec3 ThinkStartWhite;
    Vec3 ThinkEndWhite;

    // Trials run so far, wrapping from 5 to 0 (a dot of commentary each wrap).
    int16_t TrialCounter = 0;
    // Where the last trial left the cue ball, and how developed the pack was.
    Vec3 TrialCueBallEnd;
    int16_t TrialPotDevelopment = 0;
    // The cushions the last trial's white and its first object ball touched.
    int16_t TrialCueCushions = 0;
    int16_t TrialObjectCushions = 0;
    // The referee as the last trial left it: a copy of the game's referee
    // that judged the trial (its ShotFouled, ShotPoints, FirstBallHit,
    // ContactCount, TrialStrayPot ...); the game's own referee never sees a
    // trial.
    RefereeState TrialReferee;
    // Ticks the last trial ran.
    int32_t TrialTicks = 0;
    // A trial stops after this many seconds of play (times CyclesPerSecond
    // ticks), however the balls still move; twice the longest real shot.
    int32_t TrialCapSeconds = 120;
    // The cut-short trial has been logged in this turn.
    bool TrialCapLogged = false;
};

ComputerState& Computer();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallComputer(ComputerState* computer);

// The computer opponent as the simulation reaches it.
class ComputerOpponent : public OpponentLink {
public:
    bool InComputerGo() const override { return Computer().InComputerGo; }
    bool BallInHandLineTest() override { return ::BallInHandLineTest(Live()); }
    int16_t packDevelopment() const override { return Referee().packDevelopment; }
};
