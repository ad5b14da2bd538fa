// The keyboard commands: which row a key, its modifiers, the mode and the
// window's flags reach and what it does; the held camera keys; the chat line.
#include <gtest/gtest.h>

#include <QStringList>

#include "engine/cls_grid.h"
#include "input/dinput.h"
#include "input/compose_keys.h"
#include "input/editor_keys.h"
#include "input/key_window.h"
#include "input/keyboard_commands.h"
#include "input/mode_changes.h"
#include "input/play_keys.h"
#include "rules/loop_state.h"
#include "engine/device_switches.h"
#include "foundation/hive.h"
#include "rules/modes.h"
#include "rules/shot_control_state.h"
#include "physics/physics_fixture.h"
#include "platform/system/program_error.h"
#include "rules/rules_recorders.h"

namespace {

// Records what the keyboard commands ask of the main window, in every place
// the window installs itself.
class RecordingKeyWindow : public KeyWindow,
                           public ComposeKeys,
                           public PlayKeys,
                           public EditorKeys,
                           public ModeChanges {
public:
    bool EngineExists() const override { return engine; }
    // Logs without changing Modes().mode, so the mode a test sets holds for the whole key press.
    // The third argument is left out of the log.
    void Setmode(int32_t m, int32_t p, bool) override { log << QStringLiteral("Setmode %1 %2").arg(m).arg(p); }
    void PopMode(int32_t n) override { log << QStringLiteral("PopMode %1").arg(n); }
    bool EditingTable() const override { return editing; }
    void Beep() override { log << QStringLiteral("Beep"); }
    void ShowHelp(const QString& text, const QString& cssClass) override {
        log << QStringLiteral("ShowHelp %1 %2").arg(text, cssClass);
    }
    void Notice(const QString& text) override { log << QStringLiteral("Notice ") + text; }
    // The default text is logged but not returned: the caller gets answer, whose empty string
    // stands for Cancel.
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override {
        log << QStringLiteral("InputBox %1|%2|%3").arg(prompt, title, Default);
        return answer;
    }
    void SystemMessage(const QString& text) override { log << QStringLiteral("SystemMessage ") + text; }
    // Hands out the member itself, so what a key writes to the counters and buttons can be read
    // back by MouseChange and by the tests.
    Dinput& Input() override { return input; }
    // Takes the numbers from input at the moment of the call, so the log shows what the key had
    // stored there before it called the handler.
    void MouseChange() override {
        log << QStringLiteral("MouseChange %1 %2 %3").arg(double(input.mx)).arg(double(input.my)).arg(double(input.mz));
    }
    // Without a document html stays as it was and the result is false, which differs from a
    // document holding an empty text.
    bool ComposeBody(QString& html) override {
        if (!composeDocument) return false;
        html = composeHtml;
        return true;
    }
    void ClearCompose() override { log << QStringLiteral("ClearCompose"); }
    void FocusCompose() override { log << QStringLiteral("FocusCompose"); }
    void AppendChat(const QString& html) override { log << QStringLiteral("AppendChat ") + html; }
    bool HideChatTicked() const override { return hideChat; }
    QString Iam() const override { return name; }
    void StartGalleryUpload() override { log << QStringLiteral("StartGalleryUpload"); }
    void SetupDraw() override { log << QStringLiteral("SetupDraw"); }
    void SendTestNotFound() override { log << QStringLiteral("SendTestNotFound"); }
    void Computergo() override { log << QStringLiteral("Computergo"); }
    void ShowReplayWindow() override { log << QStringLiteral("ShowReplayWindow"); }
    // The value arrives in metres although the user is asked for centimetres: an answer of 10 is
    // logged as 0.1.
    void SetHeadOffset(float metres) override { log << QStringLiteral("HeadOffset %1").arg(double(metres)); }
    void ToggleRecord() override { log << QStringLiteral("ToggleRecord"); }
    void cycle() override { log << QStringLiteral("cycle"); }
    void MnuHalo_Click() override { log << QStringLiteral("MnuHalo_Click"); }
    void MnuRetake_Click() override { log << QStringLiteral("MnuRetake_Click"); }
    void NextReplay() override { log << QStringLiteral("NextReplay"); }
    void EndActionReplay() override { log << QStringLiteral("EndActionReplay"); }
    void ReleasePointer() override { log << QStringLiteral("ReleasePointer"); }
    void CheckOverlap() override { log << QStringLiteral("CheckOverlap"); }
    void UnloadNonCriticalStacked() override { log << QStringLiteral("UnloadNonCriticalStacked"); }
    void ReacquireInput() override { log << QStringLiteral("ReacquireInput"); }
    void SetCurrentLayout(int16_t layout) override { log << QStringLiteral("Layout %1").arg(layout); }
    void ViewTo640x400() override { log << QStringLiteral("ViewTo640x400"); }
    void ShowObjectList() override { log << QStringLiteral("ShowObjectList"); }
    void SlideTexture(const Vec2& d) override {
        log << QStringLiteral("SlideTexture %1 %2").arg(double(d.x)).arg(double(d.y));
    }
    void ScaleTexture(const Vec2& f) override {
        log << QStringLiteral("ScaleTexture %1 %2").arg(double(f.x)).arg(double(f.y));
    }
    void SelectAll(bool v) override { log << QStringLiteral("SelectAll %1").arg(v); }
    void ScaleSelection(float f) override { log << QStringLiteral("ScaleSelection %1").arg(double(f)); }
    void ToggleShowAllVerts() override { log << QStringLiteral("ToggleShowAllVerts"); }
    // Skin 0 means that none is highlit. The number is written in both cases, so the result
    // decides whether it counts.
    bool HighlitSkin(int16_t& skin) const override {
        skin = highlitSkin;
        return skin != 0;
    }
    void RewindSkin(int16_t skin) override { log << QStringLiteral("RewindSkin %1").arg(skin); }
    void DeleteHighlitAndSelected() override { log << QStringLiteral("DeleteHighlitAndSelected"); }
    void ProjectCyl() override { log << QStringLiteral("ProjectCyl"); }
    void CutAtTriangle() override { log << QStringLiteral("CutAtTriangle"); }
    void SelectVertsOnGrid() override { log << QStringLiteral("SelectVertsOnGrid"); }
    void ProjectSelectedOntoGrid() override { log << QStringLiteral("ProjectSelectedOntoGrid"); }
    void growbuds(int16_t days) override { log << QStringLiteral("growbuds %1").arg(days); }
    void GrabTexture(int16_t skin) override { log << QStringLiteral("GrabTexture %1").arg(skin); }
    void UndoStep(int16_t d) override { log << QStringLiteral("UndoStep %1").arg(d); }
    void ApplyCamera() override { log << QStringLiteral("ApplyCamera"); }
    void EnterDesignMode() override { log << QStringLiteral("EnterDesignMode"); }
    void LeaveDesignMode() override { log << QStringLiteral("LeaveDesignMode"); }

    QStringList log;
    // No test here calls init on it, so it serves as plain storage for counters and buttons with
    // no device behind it.
    Dinput input;
    bool engine = true;
    bool editing = false;
    QString answer;
    bool composeDocument = true;
    QString composeHtml;
    bool hideChat = false;
    QString name = QStringLiteral("Name");
    int16_t highlitSkin = 0;
};

// Virtual-key codes of letters and digits are their characters.
constexpr int16_t Key(char c) { return static_cast<int16_t>(c); }
// Single bits, so modifiers combine with |: Ctrl+Shift is 3.
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;

// Starts each test with the recording window installed, player 1 as the local player, mode 2 and a
// fresh grid. Tests change the shared state directly and press keys through Down, or through
// Form_KeyDown and Form_KeyUp where the log does not matter or a release is wanted.
class KeyboardTest : public ::testing::Test, protected PhysicsFixture {
protected:
    KeyboardTest() {
        InstallShotControl(&sc);
        InstallGameLink(&link);
        // The grid is shared state outside the fixture, so it is reset here and again in the
        // destructor; otherwise a height or a snap flag set by one test would reach the next.
        Grid() = ClsGrid{};
        ctx.referee.IAmPlayer = 1;
        Modes().mode = 2;
        Install(&w);
    }
    // Runs before the members are destroyed, so window, link and shot control are taken out while
    // they still exist.
    ~KeyboardTest() override {
        Install(nullptr);
        InstallGameLink(nullptr);
        InstallShotControl(nullptr);
        Grid() = ClsGrid{};
    }

    // Sets the same object in five places, so calls through different interfaces end up in one log
    // in their true order. Null takes it out of all five, and a test can pass a window of its own
    // and put w back later.
    static void Install(RecordingKeyWindow* window) {
        InstallKeyWindow(window);
        InstallComposeKeys(window);
        InstallPlayKeys(window);
        InstallEditorKeys(window);
        InstallModeChanges(window);
    }

    // What one key asked of the window, then the loop's flags and the
    // spin setting it changed.
    QStringList Down(int16_t key, int16_t shift = 0) {
        w.log.clear();
        // This has to be a copy: with a reference the comparisons below would compare the state
        // with itself. A flag therefore shows up in the result only when the key changed it, not
        // when it merely was set.
        const LoopState before = Loop();
        const bool legacy = sc.LegacySpin;
        Form_KeyDown(key, shift);
        // The flags are added after the key has been handled, so their place at the end of the
        // list does not tell when they changed in relation to the window's calls.
        if (Loop().PausedGame != before.PausedGame) w.log << QStringLiteral("PausedGame %1").arg(Loop().PausedGame);
        // Logged without a value, so a caller that wants to see the flag being set has to start
        // with it false.
        if (Loop().QuitComputerGo != before.QuitComputerGo) w.log << QStringLiteral("QuitComputerGo");
        if (sc.LegacySpin != legacy) w.log << QStringLiteral("LegacySpin %1").arg(sc.LegacySpin);
        return w.log;
    }

    ShotControlState sc;
    RecordingLink link;
    RecordingKeyWindow w;
};

// ------------------------------------------------------------ command rows

struct Row {
    // Printed with a failure through SCOPED_TRACE; it has no effect on the check.
    const char* name;
    int16_t key;
    int16_t shift;
    // The mode before the key. Some keys depend on it: Y grabs a texture in mode 9 but ends the
    // stretching in mode 35.
    int32_t mode;
    bool editing;
    bool paused;
    // 0 for none. The same key can go two ways by it: T in mode 9 grabs the texture of skin 4, but
    // with 0 it shows a help line.
    int16_t highlitSkin;
    // The whole log in order, so one call too many fails as surely as a missing one. An empty list
    // says that the key asks for nothing.
    QStringList expected;
};

// Walks through keys with their modifiers, modes and flags. Neighbouring rows often share a key
// and differ in one condition, which pins down the order in which the conditions are tried:
// Ctrl+Shift+Left scales by 0.9 where Shift+Left slides by 0.01, so Ctrl is looked at before
// Shift. A new row stands by itself, as the state it needs is set anew before each press.
TEST_F(KeyboardTest, EachKeyReachesTheFirstRowThatMatches) {
    // The grid's minor spacing is 0.1: the texture step is 0.01.
    const Row rows[] = {
        {"Shift+Up slides the texture and sets no bit", vk::Up, kShift, 2, false, false, 1, {"SlideTexture 0 0.01"}},
        {"Shift+Left slides", vk::Left, kShift, 2, false, false, 1, {"SlideTexture 0.01 0"}},
        {"Ctrl+Shift+Left scales (Ctrl wins)", vk::Left, kShift | kCtrl, 2, false, false, 1, {"ScaleTexture 0.9 1"}},
        {"Ctrl+Up scales", vk::Up, kCtrl, 2, false, false, 1, {"ScaleTexture 1 1.1"}},
        {"Alt+Down mirrors", vk::Down, kAlt, 2, false, false, 1, {"ScaleTexture 1 -1"}},
        {"Alt+Right mirrors", vk::Right, kAlt, 2, false, false, 1, {"ScaleTexture -1 1"}},
        {"Up moves the DirectInput mouse", vk::Up, 0, 2, false, false, 0, {"MouseChange 0 -10 0"}},
        {"Right", vk::Right, 0, 2, false, false, 0, {"MouseChange 5 0 0"}},
        {"PageDown turns the wheel", vk::PageDown, 0, 2, false, false, 0, {"MouseChange 0 0 -120"}},
        {"Space takes the chat", vk::Space, 0, 2, false, false, 0, {"FocusCompose"}},
        {"Ctrl+A selects all, no command", Key('A'), kCtrl, 2, false, false, 0, {"SelectAll 1"}},
        {"Ctrl+D deselects", Key('D'), kCtrl, 2, false, false, 0, {"SelectAll 0"}},
        {"F7 alone", vk::F7, 0, 2, false, false, 0, {"SendTestNotFound"}},
        {"Shift+F7", vk::F7, kShift, 2, false, false, 0, {"SetupDraw"}},
        {"F8", vk::F8, 0, 2, false, false, 0, {"ShowReplayWindow"}},
        {"Ctrl+F8 hands the turn to the computer", vk::F8, kCtrl, 2, false, false, 0, {"Computergo", "ShowReplayWindow"}},
        {"J", Key('J'), 0, 2, false, false, 0, {"ScaleSelection 0.9"}},
        {"K", Key('K'), 0, 2, false, false, 0, {"ScaleSelection 1.1"}},
        {"F11 turns NoJerk on", vk::F11, 0, 2, false, false, 0,
         {"Notice NoJerk - ON - Balls will *not* be rendered whilst rolling/aiming"}},
        {"F12", vk::F12, 0, 2, false, false, 0, {"ToggleRecord"}},
        {"'.' paused steps", vk::Period, 0, 2, false, true, 0, {"cycle"}},
        {"'.' running does nothing", vk::Period, 0, 2, false, false, 0, {}},
        {"']' steps paused", vk::CloseBracket, 0, 2, false, true, 0, {"cycle"}},
        {"']' steps running", vk::CloseBracket, 0, 22, false, false, 0, {"cycle"}},
        {"V", Key('V'), 0, 2, false, false, 0, {"ToggleShowAllVerts"}},
        {"G", Key('G'), 0, 2, false, false, 0, {"ShowHelp Snap On help"}},
        {"H in play", Key('H'), 0, 2, false, false, 0, {"MnuHalo_Click"}},
        {"Ctrl+Z undoes while editing", Key('Z'), kCtrl, 9, true, false, 0, {"UndoStep -1", "ApplyCamera"}},
        {"Shift+Z in play does nothing", Key('Z'), kShift, 2, false, false, 0, {}},
        {"Ctrl+Y in play does nothing", Key('Y'), kCtrl, 2, false, false, 0, {}},
        {"Z probes the zones", Key('Z'), 0, 2, false, false, 0, {"Setmode 18 0"}},
        {"Ctrl+Y redoes even in mode 35", Key('Y'), kCtrl, 35, true, false, 1, {"UndoStep 1", "ApplyCamera"}},
        {"Y in mode 35 ends stretching", Key('Y'), 0, 35, true, false, 1, {"PopMode 1"}},
        {"Y grabs a highlit skin", Key('Y'), 0, 9, true, false, 4, {"GrabTexture 4", "Setmode 35 0"}},
        {"Y without a skin", Key('Y'), 0, 9, true, false, 0,
         {"ShowHelp You must have a skin highlit to move the texture on it help", "Beep"}},
        {"T in mode 34 ends moving", Key('T'), 0, 34, true, false, 1, {"PopMode 1"}},
        {"T grabs a highlit skin", Key('T'), 0, 9, true, false, 4, {"GrabTexture 4", "Setmode 34 0"}},
        {"T without a skin", Key('T'), 0, 9, true, false, 0,
         {"ShowHelp You must have a skin highlit to move the texture on it help"}},
        {"Shift+2 is no layout", Key('2'), kShift, 2, false, false, 0, {}},
        {"Shift+7 is no layout", Key('7'), kShift, 2, false, false, 0, {}},
        {"Shift+1 is a layout", Key('1'), kShift, 2, false, false, 0, {"Layout 1"}},
        {"Shift+8 is a layout", Key('8'), kShift, 2, false, false, 0, {"Layout 8"}},
        {"Shift+9 is a layout", Key('9'), kShift, 2, false, false, 0, {"Layout 9"}},
        {"3 is a layout", Key('3'), 0, 2, false, false, 0, {"Layout 3"}},
        {"Backspace", vk::Backspace, 0, 2, false, false, 0, {"MnuRetake_Click"}},
        {"Ctrl+L", Key('L'), kCtrl, 2, false, false, 0,
         {"Notice Spin with right mouse button ON (Legacy mode)", "LegacySpin 1"}},
        {"Shift+L nothing", Key('L'), kShift, 2, false, false, 0, {}},
        {"R editing rewinds the highlit skin", Key('R'), 0, 9, true, false, 3, {"RewindSkin 3"}},
        {"R editing without a skin", Key('R'), 0, 9, true, false, 0, {}},
        {"R while the computer thinks", Key('R'), 0, 33, false, false, 0, {"QuitComputerGo"}},
        {"R otherwise replays", Key('R'), 0, 2, false, false, 0,
         {"Notice Press P to Start/Pause playback. See website gameplay section help for advanced replay options",
          "NextReplay"}},
        {"M moves balls", Key('M'), 0, 2, false, false, 0, {"Setmode 117 0", "ReleasePointer"}},
        {"M in 117 goes back", Key('M'), 0, 117, false, false, 0, {"PopMode 1"}},
        {"Delete", vk::Delete, 0, 9, true, false, 0, {"DeleteHighlitAndSelected"}},
        {"Shift+C projects", Key('C'), kShift, 9, true, false, 0, {"ProjectCyl"}},
        {"C cuts", Key('C'), 0, 9, true, false, 0, {"CutAtTriangle"}},
        {"Shift+P selects on the grid", Key('P'), kShift, 9, true, false, 0, {"SelectVertsOnGrid"}},
        {"Ctrl+P projects onto the grid", Key('P'), kCtrl, 9, true, false, 0, {"ProjectSelectedOntoGrid"}},
        {"P pauses", Key('P'), 0, 2, false, false, 0, {"CheckOverlap", "PausedGame 1"}},
        {"Alt+P pauses too", Key('P'), kAlt, 2, false, true, 0, {"CheckOverlap", "PausedGame 0"}},
        {"'='", vk::Equals, 0, 2, false, false, 0, {"ViewTo640x400"}},
        {"F2", vk::F2, 0, 9, true, false, 0, {"ShowObjectList"}},
        {"F3 nothing", vk::F3, 0, 2, false, false, 0, {}},
        {"F5", vk::F5, 0, 9, true, false, 0, {"growbuds 10"}},
        {"F6 alone nothing", vk::F6, 0, 2, false, false, 0, {}},
        {"F1", vk::F1, 0, 2, false, false, 0, {"StartGalleryUpload"}},
        {"Shift+Escape enters design mode", vk::Escape, kShift, 2, false, false, 0, {"EnterDesignMode"}},
        {"Ctrl+Escape leaves it", vk::Escape, kCtrl, 9, true, false, 0, {"LeaveDesignMode"}},
        {"Escape editing", vk::Escape, 0, 55, true, false, 0, {"Setmode 9 1"}},
        {"Escape on my turn", vk::Escape, 0, 2, false, false, 0, {"UnloadNonCriticalStacked", "Setmode 1 1"}},
        {"Escape in mode 3 rebuilds the input", vk::Escape, 0, 3, false, false, 0,
         {"UnloadNonCriticalStacked", "ReacquireInput", "Setmode 1 1"}},
        {"Escape in a running shot", vk::Escape, 0, 22, false, false, 0, {"UnloadNonCriticalStacked"}},
        {"Q has no command", Key('Q'), 0, 2, false, false, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Grid().Minor = 0.1f;
        // MouseChange logs the three counters together, so an amount left by an earlier arrow key
        // would turn up in a later row.
        w.input.mx = w.input.my = w.input.mz = 0;
        Modes().mode = r.mode;
        w.editing = r.editing;
        Loop().PausedGame = r.paused;
        // Down reports changes only. If the flag were still true from an earlier row, the row for
        // R in mode 33 would come back empty.
        Loop().QuitComputerGo = false;
        w.highlitSkin = r.highlitSkin;
        Loop().moving = 0;
        // The G row switches snapping on and expects the text for that direction, so it has to
        // start from off.
        Grid().SnapOn = false;
        // With the focus in the chat box the key would count as typing and reach none of the
        // commands.
        sc.ComposeHasFocus = false;
        // The Ctrl+F8 row turns player 1 into a computer. Left like that, the later rows would run
        // in a different kind of game, which matters to M.
        ctx.referee.Players[1].IsComputer = false;
        EXPECT_EQ(Down(r.key, r.shift), r.expected);
        // The texture rows end before the camera keys' bits are set.
        const bool arrow = r.key == vk::Up || r.key == vk::Down || r.key == vk::Left || r.key == vk::Right;
        // The condition covers arrow keys with a modifier, which expect 0; for other keys the bit
        // is set even when a command ran. Ctrl+A, for example, logs "SelectAll 1" and still sets
        // the bit of A.
        EXPECT_EQ(Loop().moving, arrow && r.shift != 0 ? 0 : MoveKeyBit(r.key));
    }
}

// The table checks the calls that Ctrl+F8 makes; here it is the player's flag, which is no call
// and so does not appear in the log.
TEST_F(KeyboardTest, CtrlF8MakesThePlayerOnTurnAComputer) {
    Down(vk::F8, kCtrl);
    EXPECT_TRUE(ctx.referee.Players[1].IsComputer);
    EXPECT_FALSE(ctx.referee.Players[2].IsComputer);
}

TEST_F(KeyboardTest, EscapeWithoutAModifierByItsCases) {
    // A running replay comes first: Escape ends it and lifts the pause, without closing notices or
    // changing the mode.
    Loop().ActionReplay = true;
    Loop().PausedGame = true;
    EXPECT_EQ(Down(vk::Escape), (QStringList{"EndActionReplay", "PausedGame 0"}));

    Loop().ActionReplay = false;
    ctx.referee.GalleryGame = true;
    // The previous Escape cleared the pause, so it is set again; otherwise Down would have no
    // change to report. In a gallery game the mode becomes 2, not 1.
    Loop().PausedGame = true;
    EXPECT_EQ(Down(vk::Escape), (QStringList{"UnloadNonCriticalStacked", "Setmode 2 0", "PausedGame 0"}));

    // The opponent's turn: only the notices close.
    ctx.referee.GalleryGame = false;
    // The local player is 1, so the turn now belongs to the other side. The absence of a Setmode
    // entry is the point of the check: Escape must not end the opponent's shot.
    ctx.referee.CurrentPlayer = 2;
    EXPECT_EQ(Down(vk::Escape), (QStringList{"UnloadNonCriticalStacked"}));
}

TEST_F(KeyboardTest, EnterAndPageUpDriveTheMouseHandler) {
    // Starts with the button held in the input and not held in the remembered state, so both
    // assignments made by Enter can be seen.
    w.input.LeftButton = 128;
    sc.PrevLeftButton = 0;
    EXPECT_EQ(Down(vk::Enter), (QStringList{"MouseChange 0 0 0"}));
    EXPECT_EQ(w.input.LeftButton, 0);
    // The previous state is down and the current one up, so to the mouse handler Enter looks like
    // a release of the left button.
    EXPECT_EQ(sc.PrevLeftButton, 1);
    EXPECT_EQ(Down(vk::PageUp), (QStringList{"MouseChange 0 0 120"}));
}

// CheckOverlap runs in both cases, though neither press pauses the game. During the computer's
// turn the refusal is heard as a beep; with an opponent on line it is silent. No PausedGame entry
// means that the flag kept its value.
TEST_F(KeyboardTest, PausingOffLineOnlyAndNeverDuringTheComputersTurn) {
    ctx.computer.InComputerGo = true;
    EXPECT_EQ(Down(Key('P')), (QStringList{"CheckOverlap", "Beep"}));
    ctx.computer.InComputerGo = false;
    ctx.referee.CurrentGame.OpponentIndex = 3;
    EXPECT_EQ(Down(Key('P')), (QStringList{"CheckOverlap"}));
}

TEST_F(KeyboardTest, ComputerThinkingStopsOnR) {
    Modes().mode = 33;
    // Set to true beforehand so that its clearing can be seen. R has this effect in mode 33 while
    // no table is being edited.
    ctx.computer.StartNewGame = true;
    Down(Key('R'));
    EXPECT_FALSE(ctx.computer.StartNewGame);
    EXPECT_TRUE(ctx.computer.InterruptedThinking);
}

TEST_F(KeyboardTest, MovingBallsOnlyWhenBothPlayersAreLocalPeople) {
    // One computer player is enough to block the key: the log stays empty, with neither a mode
    // change nor a release of the pointer.
    ctx.referee.Players[2].IsComputer = true;
    EXPECT_EQ(Down(Key('M')), QStringList{});
}

TEST_F(KeyboardTest, NominatingAColourNeedsSnookerAndAnyColourOn) {
    struct Case {
        const char* name;
        int32_t gameType;
        // The ball the player has to hit. The key nominates when this is kBallOnAnyColour and the
        // game type is 2; each of the other cases breaks one of these two conditions.
        int16_t ballOn;
        int16_t key;
        // Colours are numbered after the reds, so with 15 reds the key 5 gives 15 + 5 = 20. A 0
        // means that nothing was nominated.
        int16_t nominated;
    } cases[] = {
        {"snooker on any colour", 2, kBallOnAnyColour, Key('5'), 15 + 5},
        {"on a red", 2, 32, Key('5'), 0},
        {"pool", 4, kBallOnAnyColour, Key('5'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.referee.CurrentGame.GameType = c.gameType;
        ctx.referee.NumReds = 15;
        ctx.referee.Players[1].BallOn = c.ballOn;
        // Cleared for each case, or the 20 from the first would still be there when the later ones
        // expect 0.
        ctx.referee.NominatedBall = 0;
        // The log is empty even where a ball is nominated. Shift matters here: a plain digit such
        // as 3 switches the layout instead.
        EXPECT_EQ(Down(c.key, kShift), QStringList{});
        EXPECT_EQ(ctx.referee.NominatedBall, c.nominated);
    }
}

// The answer is divided by 100, so -10 becomes -0.1 metres. Both ends of the range are accepted,
// 10.5 is refused with a message, and text that is no number is dropped without one, just like
// Cancel.
TEST_F(KeyboardTest, HeadOffsetTakesTenCentimetresEitherWayAndNothingElse) {
    const struct {
        const char* answer;
        QStringList expected;
    } cases[] = {
        {"-10", {"HeadOffset -0.1"}},
        {"10", {"HeadOffset 0.1"}},
        {"10.5", {"SystemMessage Invalid value - value fall in the range +/- 10cm)"}},
        {"abc", {}},
        {"", {}},  // Cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        w.answer = QString::fromLatin1(c.answer);
        // The question comes first whatever the answer, so each case adds to this one entry. The
        // offered default is -3.
        QStringList expected{"InputBox Enter head offset (in CMs)|Head/camera offset|-3"};
        expected += c.expected;
        EXPECT_EQ(Down(vk::F9), expected);
    }
}

TEST_F(KeyboardTest, GridHeightWhileEditingTakesNumbersOnly) {
    // While editing, H asks for the grid's height; in play the same key calls MnuHalo_Click.
    w.editing = true;
    w.answer = QStringLiteral("0.25");
    EXPECT_EQ(Down(Key('H')), (QStringList{"InputBox New height for grid||0.1"}));
    // The grid lies horizontal at that height.
    const Vec3 onGrid = Grid().ProjectOntoGrid(Vec3{1, 2, 5});
    EXPECT_FLOAT_EQ(onGrid.x, 1);
    EXPECT_FLOAT_EQ(onGrid.y, 2);
    EXPECT_FLOAT_EQ(onGrid.z, 0.25f);
    // The height must not disturb the spacing, which the texture keys use for their step.
    EXPECT_FLOAT_EQ(Grid().Minor, 0.1f);
    // A cancelled box returns an empty string. The height has to stay at 0.25 and must not drop to
    // 0 as a failed conversion would give. The default offered is 0.1 once more, so it does not
    // follow the current height.
    w.answer = QString();
    EXPECT_EQ(Down(Key('H')), (QStringList{"InputBox New height for grid||0.1"}));
    EXPECT_FLOAT_EQ(Grid().ProjectOntoGrid(Vec3{1, 2, 5}).z, 0.25f);
}

TEST_F(KeyboardTest, OpponentInformationOnlyWithAModifier) {
    // The numbers 77, 5 and 4 differ from one another, so two fields printed in each other's place
    // would be noticed.
    ctx.referee.CurrentGame.OpponentID = 77;
    ctx.referee.CurrentGame.OpponentName = QStringLiteral("Ann");
    ctx.referee.CurrentGame.OpponentIndex = 5;
    ctx.referee.CurrentGame.League = 4;
    Down(vk::F6, kShift);
    // The information goes to the error form's text, not to the window, so it is read from there.
    // Each line is searched for separately; their order is not checked.
    const QString text = ErrorFormText();
    for (const char* line : {"Opponent Information", "=======================", "Opp id:77", "Opp Conceded:False",
                             "Opp name:Ann", "Opp Index:5", "Current league:4"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
}

// --------------------------------------------------------------- `moving`

TEST_F(KeyboardTest, HeldCameraKeysOverDownRepeatAndUp) {
    const struct {
        char key;
        // One bit per key, so that several keys can be held at once and released in any order.
        int32_t bit;
    } keys[] = {{'A', 1}, {'D', 2}, {'W', 4}, {'S', 8}, {'O', 64}, {'I', 128}, {'E', 256}, {'Q', 512}};
    // This bit, 4096, belongs to none of the keys below. If a key assigned the whole value in
    // place of its own bit, this one would be lost.
    Loop().moving = 1 << 12;  // a bit above 512 stays
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        Form_KeyDown(Key(k.key), 0);
        // Holding a key sends further presses with no release between them. Setting the bit again
        // changes nothing, whereas adding it would turn the 1 of A into 2, the bit of D.
        Form_KeyDown(Key(k.key), 0);  // auto-repeat
        EXPECT_EQ(Loop().moving, (1 << 12) | k.bit);
        Form_KeyUp(Key(k.key), 0);
        EXPECT_EQ(Loop().moving, 1 << 12);
    }
    Form_KeyDown(vk::Up, 0);
    Form_KeyDown(vk::Down, 0);
    EXPECT_EQ(Loop().moving, (1 << 12) | 16 | 32);
    // A modifier pressed between press and release must not leave the key stuck: 4096 + 16 + 32
    // becomes 4096 + 32.
    Form_KeyUp(vk::Up, kShift);  // released whatever the modifiers
    EXPECT_EQ(Loop().moving, (1 << 12) | 32);
}

TEST_F(KeyboardTest, WithoutTheEngineOnlyTheEnergySaveGoes) {
    w.engine = false;
    // Starts as true so that its clearing shows. The check of moving below tells that the key went
    // no further, since A would otherwise set bit 1.
    Loop().EnergySave = true;
    EXPECT_EQ(Down(Key('A')), QStringList{});
    EXPECT_FALSE(Loop().EnergySave);
    EXPECT_EQ(Loop().moving, 0);
}

// An error raised inside a command has to end in the log and not leave Form_KeyDown, as nothing in
// this test catches it.
TEST_F(KeyboardTest, AFaultIsReportedAndTheKeyDropped) {
    class FailingWindow : public RecordingKeyWindow {
    public:
        // The one method that differs. Calls to the others land in the log of this object, not in
        // that of w.
        void cycle() override { RaiseError(QStringLiteral("Overflow"), 6); }
    } failing;
    Loop().PausedGame = true;
    Install(&failing);
    Form_KeyDown(vk::CloseBracket, 0);
    // The failing window is a local object, so w goes back in before it is destroyed.
    Install(&w);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Overflow in holder_keydown at ")));
}

// ------------------------------------------------------------------- chat

class ChatKeysTest : public KeyboardTest {
protected:
    // The base constructor has already installed sc and link, so setting the fields is enough. The
    // index 7 reappears in the lines sent to the relay.
    ChatKeysTest() {
        sc.ComposeHasFocus = true;
        link.myIndex = 7;
    }
    // The entries keep their "opponent: " or "relay: " prefix, so a comparison covers the
    // destination as well as the text.
    QStringList Sent() const { return link.sends; }
};

TEST_F(ChatKeysTest, EveryKeyGoesToTheChat) {
    // Keys that would otherwise run a command, move the camera or change the layout; the empty log
    // shows that they do none of this while the box has the focus.
    for (int16_t key : {vk::Escape, vk::F9, Key('A'), vk::Up, Key('3')}) {
        sc.ComposeEdited = false;
        EXPECT_EQ(Down(key), QStringList{});
        EXPECT_TRUE(sc.ComposeEdited);
    }
    // Shift+Enter is typing too.
    sc.ComposeEdited = false;
    // A line is ready to be sent, so the empty list of sends below shows that Shift+Enter held it
    // back.
    w.composeHtml = QStringLiteral("<p>hi</p>");
    EXPECT_EQ(Down(vk::Enter, kShift), QStringList{});
    EXPECT_TRUE(sc.ComposeEdited);
    EXPECT_EQ(Loop().moving, 0);
    EXPECT_TRUE(Sent().isEmpty());
}

// In a message ^ separates the fields and ] ends it, so both are replaced in the text and in the
// name: "a^b]c" goes out as "a~b|c" and "Na^me" as "Na~me". The blanks around the text are
// trimmed. The local echo keeps the original characters, and the field after the name is 0 when
// the line is hidden from spectators.
TEST_F(ChatKeysTest, ALineToTheOpponentIsEscapedQueuedAndEchoed) {
    struct Case {
        const char* name;
        bool hide;
        QStringList sends;
    } cases[] = {
        {"seen by spectators", false, {"opponent: SAY^<p>a~b|c</p>^Na~me^1^0]", "opponent: CHARS^0]"}},
        {"hidden from them", true, {"opponent: SAY^<p>a~b|c</p>^Na~me^0^0]", "opponent: CHARS^0]"}},
    };
    ctx.referee.CurrentGame.OpponentIndex = 2;
    w.name = QStringLiteral("Na^me");
    w.composeHtml = QStringLiteral("  <p>a^b]c</p> ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.sends.clear();
        // Another speaker is put back before each case, because the header is added only when the
        // speaker changes.
        sc.whoSpokeLast = QStringLiteral("Ann");
        w.hideChat = c.hide;
        EXPECT_EQ(Down(vk::Enter),
                  (QStringList{"AppendChat <span class='headerBar'>You</span><br><p>a^b]c</p>"}));
        EXPECT_EQ(Sent(), c.sends);
        EXPECT_EQ(sc.whoSpokeLast, QStringLiteral("You"));
    }
    // The next own line has no header.
    EXPECT_EQ(Down(vk::Enter), (QStringList{"AppendChat <p>a^b]c</p>"}));
}

TEST_F(ChatKeysTest, ASpectatorsLineGoesToTheRelayAndIsNotEchoed) {
    link.spectating = true;
    // The ] is replaced on this route too. The empty log in the next check stands for the missing
    // echo.
    w.composeHtml = QStringLiteral("<p>x]</p>");
    EXPECT_EQ(Down(vk::Enter), QStringList{});
    EXPECT_EQ(Sent(), (QStringList{"relay: SAY^<p>x|</p>^Name^1^1^7^]"}));
}

// The text is compared without its tags, and it becomes a question to the relay that carries the
// own index and, as the last field, 1 for a spectator or 0 for a player. Though an opponent is
// set, nothing is said to that side and nothing is echoed.
TEST_F(ChatKeysTest, WhoAloneAsksTheRelay) {
    const struct {
        bool spectating;
        const char* sent;
    } cases[] = {{false, "relay: WHO^7^0"}, {true, "relay: WHO^7^1"}};
    ctx.referee.CurrentGame.OpponentIndex = 2;
    w.composeHtml = QStringLiteral("<P>WHO</P>");
    for (const auto& c : cases) {
        link.sends.clear();
        link.spectating = c.spectating;
        EXPECT_EQ(Down(vk::Enter), QStringList{});
        EXPECT_EQ(Sent(), QStringList{QString::fromLatin1(c.sent)});
    }
}

// Below 60 an Enter adds 15, so 50 becomes 65 and 59 becomes 74; from 60 on the clock stays. The
// limit is tested before the addition, not after it, and an empty line counts like a full one.
TEST_F(ChatKeysTest, EachEnterFeedsAShotClockBelowSixty) {
    const struct {
        int32_t before, after;
        const char* html;
    } cases[] = {{50, 65, "<p>hi</p>"}, {59, 74, ""}, {60, 60, "<p>hi</p>"}, {61, 61, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ctx.referee.ShotClock = c.before;
        w.composeHtml = QString::fromLatin1(c.html);
        Down(vk::Enter);
        EXPECT_EQ(ctx.referee.ShotClock, c.after);
    }
    // The empty line sent and echoed nothing.
    link.sends.clear();
    // Blanks alone are trimmed to nothing and treated like an empty line.
    w.composeHtml = QStringLiteral("   ");
    EXPECT_EQ(Down(vk::Enter), QStringList{});
    EXPECT_TRUE(Sent().isEmpty());
}

// The box is emptied on the release of Enter, not on the press, which still has to read the text.
// The other cases each break one condition: a modifier, another key, or the focus elsewhere.
TEST_F(ChatKeysTest, OnlyThePlainEnterReleaseClearsTheBox) {
    const struct {
        int16_t key, shift;
        bool focus;
        bool clears;
    } cases[] = {{vk::Enter, 0, true, true},
                 {vk::Enter, kShift, true, false},
                 {Key('A'), 0, true, false},
                 {vk::Enter, 0, false, false}};
    for (const auto& c : cases) {
        // Form_KeyUp is called directly and not through Down, so the log has to be cleared by
        // hand.
        w.log.clear();
        sc.ComposeHasFocus = c.focus;
        Form_KeyUp(c.key, c.shift);
        EXPECT_EQ(w.log, c.clears ? QStringList{"ClearCompose"} : QStringList{});
    }
}

TEST_F(ChatKeysTest, WithoutTheComposeDocumentNothingHappens) {
    w.composeDocument = false;
    // At 10 a normal Enter would add 15, so an unchanged clock shows that the missing document
    // stops the key before that step.
    ctx.referee.ShotClock = 10;
    EXPECT_EQ(Down(vk::Enter), QStringList{});
    EXPECT_EQ(ctx.referee.ShotClock, 10);
    EXPECT_FALSE(sc.ComposeEdited);
}

}  // namespace
