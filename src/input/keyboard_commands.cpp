/*
 * Takes each key event through a fixed order of stages, where an earlier stage that claims the key
 * returns and so hides it from the later ones. On key down the chat comes first while the compose
 * box has focus, then the texture nudge, then the select-all pair, the held-key bits in
 * Loop().moving and last the command table in RunCommand. Key up clears the held bit and empties
 * the compose box after a plain Enter. The handlers keep their state between calls in Loop(),
 * ShotControl(), Modes() and Referee(), and reach the window, editor, play and chat through their
 * host objects.
 */
#include "input/keyboard_commands.h"
#include "foundation/interaction_modes.h"

#include "engine/cls_grid.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "protocol/protocol_text.h"
#include "foundation/translation.h"
#include "rules/loop_state.h"
#include "engine/device_switches.h"
#include "foundation/hive.h"
#include "input/compose_keys.h"
#include "input/dinput.h"
#include "input/editor_keys.h"
#include "input/key_window.h"
#include "input/mode_changes.h"
#include "input/play_keys.h"
#include "rules/modes.h"
#include "rules/shot_control_state.h"
#include "opponent/computer_state.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"

namespace {

// The mask is a sum, so Shift == kCtrl demands Ctrl alone while Shift & kCtrl also accepts it with
// others: Ctrl with Shift arrives as 3 and passes only the second test.
constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;
constexpr int16_t kAlt = 4;

// The shot clock gains this while it stands below the limit.
constexpr int32_t kChatClockLimit = 60;
// Added in one go, so the result may pass the limit: a clock of 59 becomes 74, while one of 60
// stays as it is.
constexpr int32_t kChatClockGain = 15;

// A letter key's virtual-key code equals its capital in ASCII, so letter must be a capital,
// whatever case the user types.
bool IsKey(int16_t KeyCode, char letter) { return KeyCode == static_cast<int16_t>(letter); }

// Its own value parsed; false for a non-number (Cancel gives "").
bool Number(const QString& answer, double& value) {
    bool ok = false;
    value = answer.trimmed().toDouble(&ok);
    return ok;
}

// H while editing: the grid laid horizontal at height h.
void GridAtHeight(float h) {
    ClsGrid& grid = Grid();
    // The three points lie at the height, one unit above it and one unit along y, with the spacing
    // kept: h = 0.1 gives (0, 0, 0.1), (0, 0, 1.1) and (0, 1, 0.1).
    grid.Setup(grid.Major, grid.Minor, {0, 0, h}, {0, 0, h + 1}, {0, 1, h});
}

// Step 5: the arrows nudge the highlit skin's texture; true when one did.
bool NudgeTexture(int16_t KeyCode, int16_t Shift) {
    // False hands the key on to the camera bits and the command table. An arrow without a modifier
    // also ends there, since no branch below accepts a mask of 0.
    if (KeyCode != vk::Up && KeyCode != vk::Down && KeyCode != vk::Left && KeyCode != vk::Right) return false;
    const float m = Grid().Minor;
    // Sliding uses a tenth of the minor spacing but scaling uses the whole of it: with Minor 0.05
    // a slide is 0.005 and a scale factor 1.05 or 0.95.
    const float step = m / 10;
    if (Shift == kShift) {
        if (KeyCode == vk::Up) EditorKeyHost().SlideTexture({0, step});
        if (KeyCode == vk::Down) EditorKeyHost().SlideTexture({0, -step});
        if (KeyCode == vk::Left) EditorKeyHost().SlideTexture({step, 0});
        if (KeyCode == vk::Right) EditorKeyHost().SlideTexture({-step, 0});
        return true;
    }
    // Comes before the Alt test, so Ctrl with Alt (6) scales and does not mirror. Ctrl with Shift
    // (3) also lands here, because the branch above wants Shift alone.
    if (Shift & kCtrl) {
        if (KeyCode == vk::Up) EditorKeyHost().ScaleTexture({1, 1 + m});
        if (KeyCode == vk::Down) EditorKeyHost().ScaleTexture({1, 1 - m});
        if (KeyCode == vk::Left) EditorKeyHost().ScaleTexture({1 - m, 1});
        if (KeyCode == vk::Right) EditorKeyHost().ScaleTexture({1 + m, 1});
        return true;
    }
    if (Shift & kAlt) {
        // A factor of -1 mirrors one axis and has no direction, so both arrows of a pair do the
        // same.
        if (KeyCode == vk::Up || KeyCode == vk::Down) EditorKeyHost().ScaleTexture({1, -1});
        else EditorKeyHost().ScaleTexture({-1, 1});
        return true;
    }
    return false;
}

// Adds to the input control's movement and runs the mouse handler at once, so a key press takes
// the same path as a move of the mouse.
void MouseEmulation(float dx, float dy, float dz) {
    Dinput& input = KeyHost().Input();
    input.mx += dx;
    input.my += dy;
    input.mz += dz;
    KeyHost().MouseChange();
}

void NoticeOnOff(bool on, const char* onText, const char* offText) {
    KeyHost().Notice(QString::fromLatin1(on ? onText : offText));
}

// The opponent's details in the error window, which the last two lines bring up.
void ReportOpponent() {
    const ChallengeInfo& game = Referee().CurrentGame;
    ReportError(QStringLiteral("Opponent Information"), false);
    ReportError(QStringLiteral("======================="), false);
    ReportError(QStringLiteral("Opp id:") + QString::number(game.OpponentID), false);
    ReportError(QStringLiteral("Opp Conceded:") + (game.OpponentConceded ? QStringLiteral("True") : QStringLiteral("False")),
                false);
    ReportError(QStringLiteral("Opp name:") + game.OpponentName, false);
    ReportError(QStringLiteral("Opp Index:") + QString::number(game.OpponentIndex), true);
    ReportError(QStringLiteral("Current league:") + QString::number(game.League), true);
}

// The cases are tried in order and the first that applies ends the call: a running replay, then
// the editor, then a paused gallery game, then the local player's turn. The order matters because
// a replay must end before Escape can mean anything else, and the stacked notices are closed only
// once the first two are ruled out.
void EscapeAlone() {
    if (Loop().ActionReplay) {
        PlayHost().EndActionReplay();
        Loop().PausedGame = false;
        return;
    }
    if (KeyHost().EditingTable()) {
        ModeChange().Setmode(kEditorPick, 1, true);
        // Drops all the held camera keys at once, so none keeps moving the view after the return
        // to picking.
        Loop().moving = 0;
        return;
    }
    KeyHost().UnloadNonCriticalStacked();
    const RefereeState& referee = Referee();
    if (referee.GalleryGame && Loop().PausedGame) {
        ModeChange().Setmode(kSwingCue, 0, true);
        Loop().PausedGame = false;
        return;
    }
    if (referee.CurrentPlayer == referee.IAmPlayer && Modes().mode != kRunningShot) {
        // Must look at the mode before the Setmode below replaces it.
        if (Modes().mode == kPickCueBall || Modes().mode == kBallInHand) PlayHost().ReacquireInput();
        ModeChange().Setmode(kPickCueBall, 1, true);
    }
}

// Step 8: the first row of the command table that matches acts.
void RunCommand(int16_t KeyCode, int16_t Shift) {
    const bool modifier = Shift != 0;
    // Copied once, so the tests further down compare against the mode the key found, not one set
    // by a command.
    const int32_t mode = Modes().mode;
    int16_t skin = 0;
    // Arrows get here only without a modifier, as NudgeTexture takes them with one. Their codes
    // are distinct from the letters and digits, which are matched after the switch.
    switch (KeyCode) {
        case vk::Up: return MouseEmulation(0, -10, 0);
        case vk::Down: return MouseEmulation(0, 10, 0);
        case vk::Right: return MouseEmulation(5, 0, 0);
        case vk::Left: return MouseEmulation(-5, 0, 0);
        case vk::Enter:
            // Presents Enter as a release of the left button: up now, down before. Both values
            // have to be in place before the handler runs.
            KeyHost().Input().LeftButton = 0;
            ShotControl().PrevLeftButton = 1;
            KeyHost().MouseChange();
            return;
        case vk::PageUp: return MouseEmulation(0, 0, 120);
        case vk::PageDown: return MouseEmulation(0, 0, -120);
        case vk::Space:
            // From now on Form_KeyDown gives its keys to ChatKey, so camera keys and commands rest
            // until the flag is cleared.
            ShotControl().ComposeHasFocus = true;
            ComposeHost().FocusCompose();
            return;
        case vk::F1: return PlayHost().StartGalleryUpload();
        case vk::F7:
            if (modifier) {
                PlayHost().SetupDraw();
                GameLink().QGameData(QStringLiteral("SETUPDRAW]"));
            } else {
                PlayHost().SendTestNotFound();
            }
            return;
        case vk::F8:
            if (modifier) {
                RefereeState& referee = Referee();
                // A negative CurrentPlayer turns into a huge size_t and fails the bound check
                // below, so one comparison covers both ends.
                const auto p = static_cast<size_t>(referee.CurrentPlayer);
                if (p < referee.Players.size()) referee.Players[p].IsComputer = true;
                PlayHost().Computergo();
            }
            PlayHost().ShowReplayWindow();
            return;
        case vk::F9: {
            double value = 0;
            if (!Number(KeyHost().InputBox(QStringLiteral("Enter head offset (in CMs)"), QStringLiteral("Head/camera offset"),
                                        QStringLiteral("-3")),
                        value))
                return;
            // Both ends are accepted, so -10 and 10 pass.
            if (value < -10 || value > 10) {
                KeyHost().SystemMessage(QStringLiteral("Invalid value - value fall in the range +/- 10cm)"));
                return;
            }
            // Typed in centimetres and passed on divided by 100: the default of -3 becomes -0.03.
            PlayHost().SetHeadOffset(static_cast<float>(value / 100));
            return;
        }
        case vk::F10:
            Shared().AllowEdit = true;
            return;
        case vk::F11: {
            const bool on = !Switches().NoJerk;
            Switches().NoJerk = on;
            NoticeOnOff(on, "NoJerk - ON - Balls will *not* be rendered whilst rolling/aiming",
                        "NoJerk - OFF - Balls *will* be rendered whilst rolling/aiming");
            return;
        }
        case vk::F12: return PlayHost().ToggleRecord();
        case vk::Period:
            if (Loop().PausedGame) PlayHost().cycle();
            return;
        case vk::Backspace: return PlayHost().MnuRetake_Click();
        case vk::Delete: return EditorKeyHost().DeleteHighlitAndSelected();
        case vk::Equals: return PlayHost().ViewTo640x400();
        case vk::F2: return EditorKeyHost().ShowObjectList();
        case vk::F3: return;  // the profiler's report is empty
        case vk::F5: return EditorKeyHost().growbuds(10);
        case vk::F6:
            if (modifier) ReportOpponent();
            return;
        case vk::Escape:
            if (modifier) {
                // Escape with a modifier toggles design mode. Without one it stays in the editor
                // and only returns to picking.
                if (KeyHost().EditingTable()) EditorKeyHost().LeaveDesignMode();
                else EditorKeyHost().EnterDesignMode();
            } else {
                EscapeAlone();
            }
            return;
        case vk::CloseBracket: return PlayHost().cycle();
        default: break;
    }
    // J and K are not exact opposites: 0.9 and then 1.1 leaves the selection at 0.99 of its size.
    if (IsKey(KeyCode, 'J')) return EditorKeyHost().ScaleSelection(0.9f);
    if (IsKey(KeyCode, 'K')) return EditorKeyHost().ScaleSelection(1.1f);
    if (IsKey(KeyCode, 'V')) return EditorKeyHost().ToggleShowAllVerts();
    if (IsKey(KeyCode, 'G')) {
        ClsGrid& grid = Grid();
        grid.SnapOn = !grid.SnapOn;
        const bool on = grid.SnapOn;
        KeyHost().ShowHelp(on ? QStringLiteral("Snap On") : QStringLiteral("Snap Off"), QStringLiteral("help"));
        return;
    }
    if (IsKey(KeyCode, 'H')) {
        if (!KeyHost().EditingTable()) return PlayHost().MnuHalo_Click();
        double h = 0;
        // A cancelled box or a text that is no number leaves the grid as it was.
        if (Number(KeyHost().InputBox(QStringLiteral("New height for grid"), QString(), QStringLiteral("0.1")), h))
            GridAtHeight(static_cast<float>(h));
        return;
    }
    // Undo and redo step the editor's ring, so only while editing: in play
    // a snapshot of the editor (perhaps of another table) would replace the
    // game's scene.
    if (IsKey(KeyCode, 'Z')) {
        if (!modifier) {
            ModeChange().Setmode(kProbingZones, 0, true);
        } else if (KeyHost().EditingTable()) {
            EditorKeyHost().UndoStep(-1);
            EditorKeyHost().ApplyCamera();
        }
        return;
    }
    // Without a modifier Y falls through to the texture stretching further down.
    if (IsKey(KeyCode, 'Y') && modifier) {
        if (KeyHost().EditingTable()) {
            EditorKeyHost().UndoStep(1);
            EditorKeyHost().ApplyCamera();
        }
        return;
    }
    // Has to stand before the layout keys at the end, or a modified digit would change the layout
    // too. The key is used up even when no colour can be nominated.
    if (KeyCode >= '2' && KeyCode <= '7' && modifier) {
        const RefereeState& referee = Referee();
        const auto p = static_cast<size_t>(referee.CurrentPlayer);
        // Colours are numbered after the reds, so with NumReds at 15 key 2 nominates ball 17 and
        // key 7 ball 22.
        if (IsSnookerGame(referee.CurrentGame.GameType) && p < referee.Players.size() &&
            referee.Players[p].BallOn == kBallOnAnyColour)
            NominateBall(Referee(), static_cast<int16_t>(referee.NumReds + (KeyCode - '0')));
        return;
    }
    if (IsKey(KeyCode, 'L')) {
        if (Shift != kCtrl) return;
        const bool on = !ShotControl().LegacySpin;
        ShotControl().LegacySpin = on;
        // Stored as well as switched, so the hive value and the flag stay in step.
        Hive().SetValue(QStringLiteral("LegacySpin"), on ? QStringLiteral("Y") : QStringLiteral("N"));
        NoticeOnOff(on, "Spin with right mouse button ON (Legacy mode)",
                    "Spin with right mouse button OFF (New Mode)");
        return;
    }
    if (IsKey(KeyCode, 'R')) {
        if (KeyHost().EditingTable()) {
            // HighlitSkin fills skin, which is used only when the answer is true.
            if (EditorKeyHost().HighlitSkin(skin)) EditorKeyHost().RewindSkin(skin);
        } else if (mode == kComputerThinking) {
            ComputerState& computer = Computer();
            // Only raises flags: nothing here waits for the computer's turn to end.
            Loop().QuitComputerGo = true;
            computer.StartNewGame = false;
            computer.InterruptedThinking = true;
        } else {
            KeyHost().Notice(QStringLiteral(
                "Press P to Start/Pause playback. See website gameplay section help for advanced replay options"));
            PlayHost().NextReplay();
        }
        return;
    }
    if (IsKey(KeyCode, 'M')) {
        if (!BothHumanLocal(Referee())) return;
        if (mode == kMoveBalls) {
            ModeChange().PopMode(1);
        } else {
            ModeChange().Setmode(kMoveBalls, 0, true);
            PlayHost().ReleasePointer();
        }
        return;
    }
    if (IsKey(KeyCode, 'C')) return modifier ? EditorKeyHost().ProjectCyl() : EditorKeyHost().CutAtTriangle();
    if (IsKey(KeyCode, 'P')) {
        // Both tests want exactly one modifier, so P with Ctrl and Shift together goes on to the
        // pause below.
        if (Shift == kShift) return EditorKeyHost().SelectVertsOnGrid();
        if (Shift == kCtrl) return EditorKeyHost().ProjectSelectedOntoGrid();
        PlayHost().CheckOverlap();
        // Pausing is open only in a game whose OpponentIndex is 0, and during the computer's go
        // the key beeps and leaves the pause flag alone.
        if (Referee().CurrentGame.OpponentIndex == 0) {
            if (Computer().InComputerGo) KeyHost().Beep();
            else Loop().PausedGame = !Loop().PausedGame;
        }
        return;
    }
    if (IsKey(KeyCode, 'T') || IsKey(KeyCode, 'Y')) {
        const int32_t textureMode = IsKey(KeyCode, 'T') ? kMovingTexture : kStretchingTexture;
        // A second press of the same key leaves the mode, while T during stretching, or Y during
        // moving, switches to the other tool.
        if (mode == textureMode) return ModeChange().PopMode(1);
        if (EditorKeyHost().HighlitSkin(skin)) {
            EditorKeyHost().GrabTexture(skin);
            ModeChange().Setmode(textureMode, 0, true);
        } else {
            KeyHost().ShowHelp(QStringLiteral("You must have a skin highlit to move the texture on it"),
                            QStringLiteral("help"));
            if (textureMode == kStretchingTexture) KeyHost().Beep();
        }
        return;
    }
    // Plain digits arrive here, and also 1, 8 and 9 with a modifier, which the nomination keys
    // above leave alone.
    if (KeyCode >= '1' && KeyCode <= '9') PlayHost().SetCurrentLayout(static_cast<int16_t>(KeyCode - '0'));
}

// The key belongs to the chat.
void ChatKey(int16_t KeyCode, int16_t Shift) {
    QString html;
    if (!ComposeHost().ComposeBody(html)) return;
    ShotControlState& sc = ShotControl();
    // Anything but a plain Enter, Shift with Enter included, only marks the line as edited, and
    // the text stays in the box.
    if (KeyCode != vk::Enter || Shift != 0) {
        sc.ComposeEdited = true;
        return;
    }
    const QString text = html.trimmed();
    RefereeState& referee = Referee();
    if (referee.ShotClock < kChatClockLimit) referee.ShotClock += kChatClockGain;
    RulesLink& link = GameLink();
    const bool spectating = link.Spectating();
    // Matches anywhere in the line and in any case. The line becomes a query and is neither sent
    // as chat nor shown.
    if (text.toLower().contains(QStringLiteral(">who<"))) {
        link.SendUdpData(QStringLiteral("WHO^") + QString::number(link.MyIndex()) + QStringLiteral("^") +
                         (spectating ? QStringLiteral("1") : QStringLiteral("0")));
        return;
    }
    if (text.isEmpty()) return;
    // The message separates its fields with ^, so text and name go in as escaped copies, while
    // text itself is kept for the player's own panel.
    const QString said = EscapeProtocolText(text);
    const QString name = EscapeProtocolText(ComposeHost().Iam());
    if (spectating) {
        link.SendUdpData(QStringLiteral("SAY^") + said + QStringLiteral("^") + name + QStringLiteral("^1^1^") +
                         QString::number(link.MyIndex()) + QStringLiteral("^]"));
        return;
    }
    // With an OpponentIndex of 0 nothing is sent, but the line still appears in the local panel.
    if (referee.CurrentGame.OpponentIndex > 0) {
        // Spectators see the line only while the flag is above 0.
        const QString visible = ComposeHost().HideChatTicked() ? QStringLiteral("0") : QStringLiteral("1");
        link.QGameData(QStringLiteral("SAY^") + said + QStringLiteral("^") + name + QStringLiteral("^") + visible +
                       QStringLiteral("^0]"));
        link.QGameData(QStringLiteral("CHARS^0]"));
    }
    QString line = text;
    // The heading appears only when the speaker changes, so two lines in a row share one. The
    // comparison must come before whoSpokeLast is set.
    if (sc.whoSpokeLast != QStringLiteral("You"))
        line = QStringLiteral("<span class='headerBar'>") + xlate(QStringLiteral("You")) +
               QStringLiteral("</span><br>") + line;
    sc.whoSpokeLast = QStringLiteral("You");
    ComposeHost().AppendChat(line);
}

}  // namespace

// Each key has its own power of two, so held keys add up without clashing: W and D together give
// 6.
int32_t MoveKeyBit(int16_t KeyCode) {
    switch (KeyCode) {
        case 'A': return 1;
        case 'D': return 2;
        case 'W': return 4;
        case 'S': return 8;
        case vk::Up: return 16;
        case vk::Down: return 32;
        case 'O': return 64;
        case 'I': return 128;
        case 'E': return 256;
        case 'Q': return 512;
        default: return 0;
    }
}

void SetMoveKey(int16_t KeyCode, bool Down) {
    const int32_t bit = MoveKeyBit(KeyCode);
    if (bit == 0) return;
    int32_t& moving = Loop().moving;
    // Setting a bit twice changes nothing, so key repeat does no harm, and clearing one leaves the
    // others: 6 without W is 2.
    moving = Down ? (moving | bit) : (moving & ~bit);
}

void Form_KeyDown(int16_t KeyCode, int16_t Shift) {
    TrapErrors(
        [&] {
            // Stands before the checks, so any key ends energy saving, even one that is then
            // dropped.
            Loop().EnergySave = false;
            if (!KeyHost().EngineExists()) return;
            if (ShotControl().ComposeHasFocus) return ChatKey(KeyCode, Shift);
            if (NudgeTexture(KeyCode, Shift)) return;
            if (Shift == kCtrl && IsKey(KeyCode, 'A')) EditorKeyHost().SelectAll(true);
            if (Shift == kCtrl && IsKey(KeyCode, 'D')) EditorKeyHost().SelectAll(false);
            // Runs before the command table, so when Escape in the editor zeroes moving, that zero
            // stands.
            SetMoveKey(KeyCode, true);
            RunCommand(KeyCode, Shift);
        },
        [](const ProgramError& e) {
            return e.Description() + QStringLiteral(" in holder_keydown at ") + QString::number(e.Line());
        },
        true);
}

void Form_KeyUp(int16_t KeyCode, int16_t Shift) {
    TrapErrors(
        [&] {
            Loop().EnergySave = false;
            // Done whether or not the chat has focus, so a camera key held while the chat opens is
            // still let go.
            SetMoveKey(KeyCode, false);
            // ChatKey reads the text on Enter's key down, so the box is emptied only on its
            // release.
            if (ShotControl().ComposeHasFocus && KeyCode == vk::Enter && Shift == 0) ComposeHost().ClearCompose();
        },
        [](const ProgramError& e) {
            return e.Description() + QStringLiteral(" in holder_keyup at ") + QString::number(e.Line());
        },
        true);
}
