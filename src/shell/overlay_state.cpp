/*
 * Gathers what the overlays need into one struct at the moment of the call, so later changes show
 * only after another call. Colour blindness is read from the menu's tick, not from the stored
 * setting.
 */
#include "shell/overlay_state.h"

#include "rules/shot_control_state.h"
#include "opponent/computer_state.h"
#include "rules/rules_window.h"
#include "shell/commentary.h"
#include "shell/main_loop.h"

OverlayState OverlayStateNow(const CommentaryText& commentary) {
    const RulesWindow& ui = RulesUi();
    OverlayState s;
    s.ColourBlind = ui.MenuChecked(QStringLiteral("ColourBlind"));
    s.PausedGame = Loop().PausedGame;
    s.ActionReplay = Loop().ActionReplay;
    s.CueSideClear = ShotControl().CueSideClear;
    // There is no replay window yet: it is never shown.
    s.ReplayWindowVisible = false;
    s.mode = ui.mode();
    s.ComputerThinking = Computer().ComputerThinking;
    s.Commentary = commentary.Commentary();
    return s;
}
