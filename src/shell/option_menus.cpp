#include "shell/option_menus.h"

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "opponent/computer_state.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "shell/game_snapshots.h"
#include "shell/main_loop.h"
#include "shell/message_boxes.h"
#include "rules/modes.h"

void MnuHalo_Click() {
    RulesWindow& window = RulesUi();
    const bool on = !window.MenuChecked(QStringLiteral("MnuHalo"));
    window.SetMenuChecked(QStringLiteral("MnuHalo"), on);
    Hive().SetValue(QStringLiteral("halo"), on ? QStringLiteral("yes") : QStringLiteral("no"));
}

void MnuRetake_Click(SnapshotWindow& window) {
    const ChallengeInfo& game = Referee().CurrentGame;
    if (game.OpponentIndex != 0 || game.ForPoints) {
        MyMsgBox(xlate(QStringLiteral("Sorry, retaking a shot cannot be used in on-line or 'For Points' games")),
                 kInformationBox, xlate(QStringLiteral("Retaking a shot")));
        return;
    }
    ComputerState& computer = Computer();
    if (computer.InComputerGo) {
        Loop().QuitComputerGo = true;
        computer.StartNewGame = false;
        computer.StartRetake = true;
        return;
    }
    UnloadStackedForms();
    LoadState(window, Shared().temppath + QStringLiteral("ar.dat"), false);
    Setmode(1, 1, true);
}
