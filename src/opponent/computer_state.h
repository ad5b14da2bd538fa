#pragma once
// The computer opponent's state that the rest of the game reads. The game
// context owns one and installs it; code reaches it through Computer().
#include "physics/referee_link.h"
#include "rules/ball_in_hand.h"
#include "rules/referee_state.h"

struct ComputerState {
    // Set while the computer searches its shot on the live table: balls'
    // orientations are not turned, trails not extended, the miscue message
    // not shown.
    bool InComputerGo = false;
};

ComputerState& Computer();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallComputer(ComputerState* computer);

// The computer opponent as the simulation reaches it.
class ComputerOpponent : public OpponentLink {
public:
    bool InComputerGo() const override { return Computer().InComputerGo; }
    bool BallInHandLineTest() override { return ::BallInHandLineTest(); }
    int16_t packDevelopment() const override { return Referee().packDevelopment; }
};
