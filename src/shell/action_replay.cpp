/*
 * Plays a stored shot again and then puts the live game back. NextReplay parks the current game in
 * current.dat, loads ar.dat and strikes; EndActionReplay reloads current.dat and restores the
 * mode. Loop().ActionReplay links the two: while it is set, another NextReplay only reloads ar.dat
 * and strikes again.
 */
#include "shell/action_replay.h"
#include "foundation/interaction_modes.h"

#include "foundation/foundation_state.h"
#include "physics/cue_pose.h"
#include "opponent/computer_state.h"
#include "physics/shot_record.h"
#include "rules/update_cue.h"
#include "physics/guide_state.h"
#include "physics/guides.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"
#include "render/ball_trails.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "shell/main_loop.h"

namespace {

constexpr int16_t kArrowPointer = 1;

QString Beforehand() { return Shared().temppath + QStringLiteral("ar.dat"); }
QString LiveGame() { return Shared().temppath + QStringLiteral("current.dat"); }

}  // namespace

void NextReplay(ReplayWindow& window) {
    // Leaves before anything is saved or changed, so with a nonzero OpponentIndex the game stays
    // as it was.
    if (Referee().CurrentGame.OpponentIndex != 0) return;
    LoopState& loop = Loop();
    RulesWindow& ui = RulesUi();
    if (!loop.ActionReplay) {
        // The game and its mode are kept on the first pass only; a repeat would overwrite them
        // with the replay's own position and kRunningShot.
        saveState(window, LiveGame());
        Replay().ModeBeforeReplay = ui.mode();
        loop.ActionReplay = true;
        LoadState(window, Beforehand(), true);
    } else {
        LoadState(window, Beforehand(), false);
    }

    CuePose& cue = Cue();
    cue.CueFade = 1;
    cue.CueFading = false;
    cue.CueStopped = true;
    cue.CueContact = false;
    Referee().FirstBallHit = 0;

    ui.SetMousePointer(kArrowPointer);
    ui.ReleaseCursorClip();
    ResetTrails();
    SetGuideVisible(Physics().SelectedCueBall, true);

    // The guides are made from the cue rebuilt by the aiming code; the
    // strike must use the cue exactly as the file stored it.
    const CuePose stored = Cue();
    updatecue(Live(), true);
    SetSpinFromChalkSpot(Live());
    GrowTrueGuides(Live(), 1000);
    SetGuideVisible(GuideSet().GuideHitBall, true);
    Cue() = stored;

    loop.PausedGame = true;
    Shot().CueMeetsBall = true;
    window.whack();
    ui.Setmode(kRunningShot, 0, true);
}

void EndActionReplay(ReplayWindow& window) {
    LoadState(window, LiveGame(), true);
    ReplayState& replay = Replay();
    // The keyboard's request to the computer's turn, which started this replay.
    ComputerState& computer = Computer();
    // The flag is cleared as it is used, so the end of a later replay goes back to
    // ModeBeforeReplay.
    if (computer.InterruptedThinking) {
        computer.InterruptedThinking = false;
        RulesUi().Setmode(kComputerThinking, 0, true);
    } else {
        RulesUi().Setmode(replay.ModeBeforeReplay, 1, true);
    }
    // From here the next NextReplay counts as a first pass and saves the live game afresh.
    Loop().ActionReplay = false;
    replay.ReplayType = 0;
    window.HideNonMessage();
}
