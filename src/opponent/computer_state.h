#pragma once
// The computer opponent's state that the rest of the game reads. The game
// context owns one and installs it; code reaches it through Computer().
#include "physics/referee_link.h"

struct ComputerState {
    // Set while the computer searches its shot on the live table: balls'
    // orientations are not turned, trails not extended, the miscue message
    // not shown.
    bool InComputerGo = false;
    // How far the rack has been broken up (the opponent's judgement of the
    // pack), read by the ball-ball reaction.
    int16_t packDevelopment = 0;
};

ComputerState& Computer();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallComputer(ComputerState* computer);

// True rejects a candidate position of the white while it is placed in the
// D. No line test is made yet: every position is accepted.
bool BallInHandLineTest();

// The computer opponent as the simulation reaches it.
class ComputerOpponent : public OpponentLink {
public:
    bool InComputerGo() const override { return Computer().InComputerGo; }
    bool BallInHandLineTest() override { return ::BallInHandLineTest(); }
    int16_t packDevelopment() const override { return Computer().packDevelopment; }
};
