/*
 * Passes the computer's requests on to the shell's free functions, and answers the commentary from
 * the switches, the computer's state and the rules window.
 */
#include "shell/computer_host.h"

#include "engine/device_switches.h"
#include "foundation/foundation_state.h"
#include "opponent/computer_state.h"
#include "rules/rules_window.h"
#include "shell/message_boxes.h"
#include "rules/modes.h"

// The leading :: is essential: without it the member would call itself forever.
void ComputerHost::PopMode(int16_t n) { ::PopMode(n); }

bool ComputerHost::LoadState(const QString& file, bool SetCameras) {
    return replay && ::LoadState(*replay, file, SetCameras);
}

void ComputerHost::NextReplay() {
    if (replay) ::NextReplay(*replay);
}

void ComputerHost::UnloadStackedForms() { ::UnloadStackedForms(); }

bool ComputerHost::nothink() const { return Switches().nothink; }

bool ComputerHost::InComputerGo() const { return Computer().InComputerGo; }

double ComputerHost::FrameInterval() const {
    // A rate of 50 frames a second gives 0.02.
    return 1.0 / FrameRate(RulesUi().mode(), RulesUi().EditingTable(), Shared().FramesPerSecond);
}

void ComputerHost::RedrawWithoutTick() { RulesUi().redraw(true); }
