#include "input/keyboard_commands.h"
#include "foundation/interaction_modes.h"

#include "engine/cls_grid.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/protocol_text.h"
#include "foundation/translation.h"
#include "input/dinput.h"
#include "rules/shot_control_state.h"
#include "opponent/computer_state.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"

namespace {

constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;
constexpr int16_t kAlt = 4;

// The shot clock gains this while it stands below the limit.
constexpr int32_t kChatClockLimit = 60;
constexpr int32_t kChatClockGain = 15;

bool IsKey(int16_t KeyCode, char letter) { return KeyCode == static_cast<int16_t>(letter); }

// Its own value parsed; false for a non-number (Cancel gives "").
bool Number(const QString& answer, double& value) {
    bool ok = false;
    value = answer.trimmed().toDouble(&ok);
    return ok;
}

// Step 5: the arrows nudge the highlit skin's texture; true when one did.
bool NudgeTexture(KeyWindow& window, int16_t KeyCode, int16_t Shift) {
    if (KeyCode != vk::Up && KeyCode != vk::Down && KeyCode != vk::Left && KeyCode != vk::Right) return false;
    const float m = Grid().Minor;
    const float step = m / 10;
    if (Shift == kShift) {
        if (KeyCode == vk::Up) window.SlideTexture({0, step});
        if (KeyCode == vk::Down) window.SlideTexture({0, -step});
        if (KeyCode == vk::Left) window.SlideTexture({step, 0});
        if (KeyCode == vk::Right) window.SlideTexture({-step, 0});
        return true;
    }
    if (Shift & kCtrl) {
        if (KeyCode == vk::Up) window.ScaleTexture({1, 1 + m});
        if (KeyCode == vk::Down) window.ScaleTexture({1, 1 - m});
        if (KeyCode == vk::Left) window.ScaleTexture({1 - m, 1});
        if (KeyCode == vk::Right) window.ScaleTexture({1 + m, 1});
        return true;
    }
    if (Shift & kAlt) {
        if (KeyCode == vk::Up || KeyCode == vk::Down) window.ScaleTexture({1, -1});
        else window.ScaleTexture({-1, 1});
        return true;
    }
    return false;
}

void MouseEmulation(KeyWindow& window, float dx, float dy, float dz) {
    Dinput& input = window.Input();
    input.mx += dx;
    input.my += dy;
    input.mz += dz;
    window.MouseChange();
}

void NoticeOnOff(KeyWindow& window, bool on, const char* onText, const char* offText) {
    window.Notice(QString::fromLatin1(on ? onText : offText));
}

// The opponent's details in the error window, which the last two lines bring up.
void ReportOpponent(KeyWindow& window) {
    const ChallengeInfo& game = Referee().CurrentGame;
    ReportError(QStringLiteral("Opponent Information"), false);
    ReportError(QStringLiteral("======================="), false);
    ReportError(QStringLiteral("Opp id:") + QString::number(game.OpponentID), false);
    ReportError(QStringLiteral("Opp Conceded:") + (game.OpponentConceded ? QStringLiteral("True") : QStringLiteral("False")),
                false);
    ReportError(QStringLiteral("Opp name:") + game.OpponentName, false);
    ReportError(QStringLiteral("Opp Index:") + QString::number(game.OpponentIndex), true);
    ReportError(QStringLiteral("Current league:") + QString::number(window.CurrentLeague()), true);
}

void EscapeAlone(KeyWindow& window) {
    if (window.ActionReplay()) {
        window.EndActionReplay();
        window.SetPausedGame(false);
        return;
    }
    if (window.EditingTable()) {
        window.Setmode(kEditorPick, 1, true);
        window.SetMoving(0);
        return;
    }
    window.UnloadNonCriticalStacked();
    const RefereeState& referee = Referee();
    if (referee.GalleryGame && window.PausedGame()) {
        window.Setmode(kSwingCue, 0, true);
        window.SetPausedGame(false);
        return;
    }
    if (referee.CurrentPlayer == referee.IAmPlayer && window.mode() != kRunningShot) {
        if (window.mode() == kPickCueBall || window.mode() == kBallInHand) window.ReacquireInput();
        window.Setmode(kPickCueBall, 1, true);
    }
}

// Step 8: the first row of the command table that matches acts.
void RunCommand(KeyWindow& window, int16_t KeyCode, int16_t Shift) {
    const bool modifier = Shift != 0;
    const int32_t mode = window.mode();
    int16_t skin = 0;
    switch (KeyCode) {
        case vk::Up: return MouseEmulation(window, 0, -10, 0);
        case vk::Down: return MouseEmulation(window, 0, 10, 0);
        case vk::Right: return MouseEmulation(window, 5, 0, 0);
        case vk::Left: return MouseEmulation(window, -5, 0, 0);
        case vk::Enter:
            window.Input().LeftButton = 0;
            ShotControl().PrevLeftButton = 1;
            window.MouseChange();
            return;
        case vk::PageUp: return MouseEmulation(window, 0, 0, 120);
        case vk::PageDown: return MouseEmulation(window, 0, 0, -120);
        case vk::Space:
            ShotControl().ComposeHasFocus = true;
            window.FocusCompose();
            return;
        case vk::F1: return window.StartGalleryUpload();
        case vk::F7:
            if (modifier) {
                window.SetupDraw();
                GameLink().QGameData(QStringLiteral("SETUPDRAW]"));
            } else {
                window.SendTestNotFound();
            }
            return;
        case vk::F8:
            if (modifier) {
                RefereeState& referee = Referee();
                const auto p = static_cast<size_t>(referee.CurrentPlayer);
                if (p < referee.Players.size()) referee.Players[p].IsComputer = true;
                window.Computergo();
            }
            window.ShowReplayWindow();
            return;
        case vk::F9: {
            double value = 0;
            if (!Number(window.InputBox(QStringLiteral("Enter head offset (in CMs)"), QStringLiteral("Head/camera offset"),
                                        QStringLiteral("-3")),
                        value))
                return;
            if (value < -10 || value > 10) {
                window.SystemMessage(QStringLiteral("Invalid value - value fall in the range +/- 10cm)"));
                return;
            }
            window.SetHeadOffset(static_cast<float>(value / 100));
            return;
        }
        case vk::F10:
            Shared().AllowEdit = true;
            return;
        case vk::F11: {
            const bool on = !window.NoJerk();
            window.SetNoJerk(on);
            NoticeOnOff(window, on, "NoJerk - ON - Balls will *not* be rendered whilst rolling/aiming",
                        "NoJerk - OFF - Balls *will* be rendered whilst rolling/aiming");
            return;
        }
        case vk::F12: return window.ToggleRecord();
        case vk::Period:
            if (window.PausedGame()) window.cycle();
            return;
        case vk::Backspace: return window.MnuRetake_Click();
        case vk::Delete: return window.DeleteHighlitAndSelected();
        case vk::Equals: return window.ViewTo640x400();
        case vk::F2: return window.ShowObjectList();
        case vk::F3: return;  // the profiler's report is empty
        case vk::F5: return window.growbuds(10);
        case vk::F6:
            if (modifier) ReportOpponent(window);
            return;
        case vk::Escape:
            if (modifier) {
                if (window.EditingTable()) window.LeaveDesignMode();
                else window.EnterDesignMode();
            } else {
                EscapeAlone(window);
            }
            return;
        case vk::CloseBracket: return window.cycle();
        default: break;
    }
    if (IsKey(KeyCode, 'J')) return window.ScaleSelection(0.9f);
    if (IsKey(KeyCode, 'K')) return window.ScaleSelection(1.1f);
    if (IsKey(KeyCode, 'V')) return window.ToggleShowAllVerts();
    if (IsKey(KeyCode, 'G')) {
        bool on = false;
        window.ToggleSnap(on);
        window.ShowHelp(on ? QStringLiteral("Snap On") : QStringLiteral("Snap Off"), QStringLiteral("help"));
        return;
    }
    if (IsKey(KeyCode, 'H')) {
        if (!window.EditingTable()) return window.MnuHalo_Click();
        double h = 0;
        if (Number(window.InputBox(QStringLiteral("New height for grid"), QString(), QStringLiteral("0.1")), h))
            window.GridAtHeight(static_cast<float>(h));
        return;
    }
    // Undo and redo step the editor's ring, so only while editing: in play
    // a snapshot of the editor (perhaps of another table) would replace the
    // game's scene.
    if (IsKey(KeyCode, 'Z')) {
        if (!modifier) {
            window.Setmode(kProbingZones, 0, true);
        } else if (window.EditingTable()) {
            window.UndoStep(-1);
            window.ApplyCamera();
        }
        return;
    }
    if (IsKey(KeyCode, 'Y') && modifier) {
        if (window.EditingTable()) {
            window.UndoStep(1);
            window.ApplyCamera();
        }
        return;
    }
    if (KeyCode >= '2' && KeyCode <= '7' && modifier) {
        const RefereeState& referee = Referee();
        const auto p = static_cast<size_t>(referee.CurrentPlayer);
        if (IsSnookerGame(referee.CurrentGame.GameType) && p < referee.Players.size() &&
            referee.Players[p].BallOn == kBallOnAnyColour)
            NominateBall(static_cast<int16_t>(referee.NumReds + (KeyCode - '0')));
        return;
    }
    if (IsKey(KeyCode, 'L')) {
        if (Shift != kCtrl) return;
        const bool on = !ShotControl().LegacySpin;
        window.SetLegacySpin(on);
        NoticeOnOff(window, on, "Spin with right mouse button ON (Legacy mode)",
                    "Spin with right mouse button OFF (New Mode)");
        return;
    }
    if (IsKey(KeyCode, 'R')) {
        if (window.EditingTable()) {
            if (window.HighlitSkin(skin)) window.RewindSkin(skin);
        } else if (mode == kComputerThinking) {
            ComputerState& computer = Computer();
            window.SetQuitComputerGo();
            computer.StartNewGame = false;
            computer.InterruptedThinking = true;
        } else {
            window.Notice(QStringLiteral(
                "Press P to Start/Pause playback. See website gameplay section help for advanced replay options"));
            window.NextReplay();
        }
        return;
    }
    if (IsKey(KeyCode, 'M')) {
        if (!BothHumanLocal()) return;
        if (mode == kMoveBalls) {
            window.PopMode(1);
        } else {
            window.Setmode(kMoveBalls, 0, true);
            window.ReleasePointer();
        }
        return;
    }
    if (IsKey(KeyCode, 'C')) return modifier ? window.ProjectCyl() : window.CutAtTriangle();
    if (IsKey(KeyCode, 'P')) {
        if (Shift == kShift) return window.SelectVertsOnGrid();
        if (Shift == kCtrl) return window.ProjectSelectedOntoGrid();
        window.CheckOverlap();
        if (Referee().CurrentGame.OpponentIndex == 0) {
            if (Computer().InComputerGo) window.Beep();
            else window.SetPausedGame(!window.PausedGame());
        }
        return;
    }
    if (IsKey(KeyCode, 'T') || IsKey(KeyCode, 'Y')) {
        const int32_t textureMode = IsKey(KeyCode, 'T') ? kMovingTexture : kStretchingTexture;
        if (mode == textureMode) return window.PopMode(1);
        if (window.HighlitSkin(skin)) {
            window.GrabTexture(skin);
            window.Setmode(textureMode, 0, true);
        } else {
            window.ShowHelp(QStringLiteral("You must have a skin highlit to move the texture on it"),
                            QStringLiteral("help"));
            if (textureMode == kStretchingTexture) window.Beep();
        }
        return;
    }
    if (KeyCode >= '1' && KeyCode <= '9') window.SetCurrentLayout(static_cast<int16_t>(KeyCode - '0'));
}

// The key belongs to the chat.
void ChatKey(KeyWindow& window, int16_t KeyCode, int16_t Shift) {
    QString html;
    if (!window.ComposeBody(html)) return;
    ShotControlState& sc = ShotControl();
    if (KeyCode != vk::Enter || Shift != 0) {
        sc.ComposeEdited = true;
        return;
    }
    const QString text = html.trimmed();
    RefereeState& referee = Referee();
    if (referee.ShotClock < kChatClockLimit) referee.ShotClock += kChatClockGain;
    RulesLink& link = GameLink();
    const bool spectating = link.Spectating();
    if (text.toLower().contains(QStringLiteral(">who<"))) {
        link.SendUdpData(QStringLiteral("WHO^") + QString::number(link.MyIndex()) + QStringLiteral("^") +
                         (spectating ? QStringLiteral("1") : QStringLiteral("0")));
        return;
    }
    if (text.isEmpty()) return;
    const QString said = EscapeProtocolText(text);
    const QString name = EscapeProtocolText(window.Iam());
    if (spectating) {
        link.SendUdpData(QStringLiteral("SAY^") + said + QStringLiteral("^") + name + QStringLiteral("^1^1^") +
                         QString::number(link.MyIndex()) + QStringLiteral("^]"));
        return;
    }
    if (referee.CurrentGame.OpponentIndex > 0) {
        // Spectators see the line only while the flag is above 0.
        const QString visible = window.HideChatTicked() ? QStringLiteral("0") : QStringLiteral("1");
        link.QGameData(QStringLiteral("SAY^") + said + QStringLiteral("^") + name + QStringLiteral("^") + visible +
                       QStringLiteral("^0]"));
        link.QGameData(QStringLiteral("CHARS^0]"));
    }
    QString line = text;
    if (sc.whoSpokeLast != QStringLiteral("You"))
        line = QStringLiteral("<span class='headerBar'>") + xlate(QStringLiteral("You")) +
               QStringLiteral("</span><br>") + line;
    sc.whoSpokeLast = QStringLiteral("You");
    window.AppendChat(line);
}

}  // namespace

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

void SetMoveKey(KeyWindow& window, int16_t KeyCode, bool Down) {
    const int32_t bit = MoveKeyBit(KeyCode);
    if (bit == 0) return;
    window.SetMoving(Down ? (window.moving() | bit) : (window.moving() & ~bit));
}

void Form_KeyDown(KeyWindow& window, int16_t KeyCode, int16_t Shift) {
    TrapErrors(
        [&] {
            window.ClearEnergySave();
            if (!window.EngineExists()) return;
            if (ShotControl().ComposeHasFocus) return ChatKey(window, KeyCode, Shift);
            if (NudgeTexture(window, KeyCode, Shift)) return;
            if (Shift == kCtrl && IsKey(KeyCode, 'A')) window.SelectAll(true);
            if (Shift == kCtrl && IsKey(KeyCode, 'D')) window.SelectAll(false);
            SetMoveKey(window, KeyCode, true);
            RunCommand(window, KeyCode, Shift);
        },
        [](const ProgramError& e) {
            return e.Description() + QStringLiteral(" in holder_keydown at ") + QString::number(e.Line());
        },
        true);
}

void Form_KeyUp(KeyWindow& window, int16_t KeyCode, int16_t Shift) {
    TrapErrors(
        [&] {
            window.ClearEnergySave();
            SetMoveKey(window, KeyCode, false);
            if (ShotControl().ComposeHasFocus && KeyCode == vk::Enter && Shift == 0) window.ClearCompose();
        },
        [](const ProgramError& e) {
            return e.Description() + QStringLiteral(" in holder_keyup at ") + QString::number(e.Line());
        },
        true);
}
