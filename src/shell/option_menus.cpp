/*
 * Carries out the option menus' commands, mostly by setting state that is acted on later. The
 * views are not rebuilt here: a handler writes Loop().ResizedAt and the next frame picks it up.
 * While the computer takes its turn, a retake or a new game is likewise left as flags in Loop()
 * and Computer() for that turn to carry out. Otherwise both run at once, the retake through
 * LoadState and Setmode, the new game through SetGameOver, SetAIOppoid and StartGame. The display
 * aids keep their state in the menu tick.
 */
#include "shell/option_menus.h"
#include "rules/shot_runner.h"
#include "foundation/interaction_modes.h"

#include <QDir>
#include <QFile>

#include "engine/cls_d3d_engine.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "online/link/result_socket.h"
#include "opponent/ai_opponent.h"
#include "opponent/computer_state.h"
#include "platform/system/file_paths.h"
#include "rules/frames.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"
#include "shell/action_calls.h"
#include "shell/game_snapshots.h"
#include "shell/main_loop.h"
#include "shell/message_boxes.h"
#include "rules/modes.h"
#include "shell/startup_calls.h"

namespace {

// The interaction mode of picking the cue ball.

// The next frame rebuilds the views, with the table's stored cameras.
constexpr double kRebuildNextFrame = 1;
constexpr double kRebuildWithTableCameras = 0.15;

void FlipAid(const char* item, const char* key) {
    RulesWindow& window = RulesUi();
    const QString name = QString::fromLatin1(item);
    const bool on = !window.MenuChecked(name);
    window.SetMenuChecked(name, on);
    if (key) Hive().SetValue(QString::fromLatin1(key), on ? QStringLiteral("yes") : QStringLiteral("no"));
}

void TickLayout(int16_t n) {
    RulesWindow& window = RulesUi();
    for (int16_t i = 1; i <= 3; ++i) window.SetMenuChecked(QStringLiteral("MnuLay%1").arg(i), i == n);
    SelectLayout(n);
}

// Deletes every file of the data folder matching pattern; what cannot be
// deleted stays.
void DeleteDataFiles(const QString& pattern) {
    QDir folder(platform::FindFile(Shared().temppath));
    for (const QString& name : folder.entryList({pattern}, QDir::Files)) QFile::remove(folder.filePath(name));
}

}  // namespace

void ColourBlind_Click() { FlipAid("ColourBlind", "Colourblind"); }
void MnuCueBallPath_Click() { FlipAid("MnuCueBallPath", nullptr); }
void MnuObjectBallPath_Click() { FlipAid("MnuObjectBallPath", "OBPath"); }
void MnuShowAngle_Click() { FlipAid("MnuShowAngle", "ShowAngle"); }
void MnuTrails_Click() { FlipAid("MnuTrails", "trails"); }
void MnuHalo_Click() { FlipAid("MnuHalo", "halo"); }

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
        // A retake asked for during the computer's turn replaces a new game asked for earlier in
        // it.
        computer.StartNewGame = false;
        computer.StartRetake = true;
        return;
    }
    UnloadStackedForms();
    LoadState(window, RetakeSnapshot(), false);
    // Set after the load, so that picking the cue ball applies to the restored table whatever mode
    // the load leaves.
    Setmode(kPickCueBall, 1, true);
}

void SelectLayout(int16_t n) {
    // Without an engine the layout number is dropped, but the rebuild is still requested.
    if (Engine) Engine->CurrentLayout = n;
    Loop().ResizedAt = kRebuildNextFrame;
}

void MnuLay1_Click() { TickLayout(1); }
void MnuLay2_Click() { TickLayout(2); }
void MnuLay3_Click() { TickLayout(3); }

void MnuResetLay_Click() {
    // Without an engine layout 1 is meant. With CurrentLayout 2 the name ends in "layout2.dat".
    const int16_t layout = Engine ? Engine->CurrentLayout : int16_t{1};
    const QString file = Shared().temppath + QStringLiteral("layout") + QString::number(layout) + QStringLiteral(".dat");
    if (!platform::PathExists(file))
        ReportError(file + QStringLiteral(" file not found"), false);
    else
        QFile::remove(platform::FindFile(file));
    // Requested in both branches, so the views go back to the default layout even when there was
    // no file to delete.
    Loop().ResizedAt = kRebuildWithTableCameras;
}

void NewGame_Click() {
    ComputerState& computer = Computer();
    if (computer.InComputerGo) {
        Loop().QuitComputerGo = true;
        computer.StartNewGame = true;
        return;
    }
    RefereeState& ref = Referee();
    // Runs ahead of the on-line branch, so the concession rule applies there too; at the break
    // there is no frame to concede.
    if (!ref.Breakshot) ProcessConcession(ref, false);
    // On line the pairing of the new game starts it on both machines.
    if (ref.CurrentGame.OpponentIndex > 0) {
        Actions().IssueNewGameChallenge();
        return;
    }
    RulesLink& link = GameLink();
    ActionCalls& calls = Actions();
    if (link.Spectating()) {
        // Goes out before StopSpectating, which is called even when no game was being watched.
        link.SendUdpData(QStringLiteral("UNWATCH^") + QString::number(link.MyIndex()));
        // What the watched game still had queued must not reach the new one.
        calls.ResetODGQue();
    }
    calls.StopSpectating();
    ref.SpectateGameID = 0;
    SetGameOver(ref, false, false);
    SetAIOppoid();
    // The table stays the same and player 1 starts; the game-over state must be cleared and the
    // computer opponent set before this call.
    StartGame(ref.CurrentGame.Venue, QString(), QString(), 1, true);
}

void clicknewgame() { NewGame_Click(); }

void Website_Click() { Actions().OpenWebAddress(WebServerAddress()); }
void OnLineHelp_Click() { Actions().OpenWebAddress(WebServerAddress() + QStringLiteral("help.htm")); }

void About_Click(QWidget* parent) { Startup().ShowSplashScreen(parent); }

void MnuTestWR_Click() { GameLink().reportwin(1, true); }

void MnuRefresh_Click() {
    DeleteDataFiles(QStringLiteral("*.dds"));
    // The flag takes effect at the next frame, not here, so the *.scn deletion below has also run
    // before anything is rebuilt.
    Loop().ResizedAt = kRebuildNextFrame;
    DeleteDataFiles(QStringLiteral("*.scn"));
}
