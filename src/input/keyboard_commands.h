#pragma once
// The main window's keyboard: the key-down and key-up handlers with the
// program's one ordered table of key commands, the held camera keys
// (`moving`), the in-game chat line typed into the compose box, undo and
// redo of the table editor and entering and leaving design mode.
//
// Keys arrive as virtual-key codes with the modifier mask (1 Shift, 2 Ctrl,
// 4 Alt; platform/input/key_codes.h). What the commands do to the window,
// its menus, boxes, views and the scene under edit goes through KeyWindow,
// which the main window implements and tests record.
#include <QString>
#include <cstdint>

#include "foundation/vector_math.h"

class Dinput;

// Virtual-key codes the commands name.
namespace vk {
constexpr int16_t Backspace = 8, Enter = 13, Escape = 27, Space = 32, PageUp = 33, PageDown = 34;
constexpr int16_t Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
constexpr int16_t F1 = 112, F2 = 113, F3 = 114, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                  F10 = 121, F11 = 122, F12 = 123;
constexpr int16_t Equals = 187, Period = 190, CloseBracket = 221;
}  // namespace vk

class KeyWindow {
public:
    virtual ~KeyWindow() = default;

    virtual bool EngineExists() const = 0;
    virtual void ClearEnergySave() = 0;
    // The held camera keys.
    virtual int32_t moving() const = 0;
    virtual void SetMoving(int32_t bits) = 0;
    virtual int32_t mode() const = 0;
    virtual void Setmode(int32_t m, int16_t NewPointer, bool SaveUndo) = 0;
    virtual void PopMode(int16_t n) = 0;
    virtual bool EditingTable() const = 0;
    virtual bool PausedGame() const = 0;
    virtual void SetPausedGame(bool v) = 0;
    virtual bool ActionReplay() const = 0;
    virtual void Beep() = 0;
    virtual void ShowHelp(const QString& text, const QString& cssClass) = 0;
    // A non-critical notice: MyMsgBox(xlate(text), 627, "").
    virtual void Notice(const QString& text) = 0;
    // The modal input box; Cancel answers "".
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& Default) = 0;
    // The modal system message box.
    virtual void SystemMessage(const QString& text) = 0;

    // The input control and its mouse handler (Dinput_MouseChange).
    virtual Dinput& Input() = 0;
    virtual void MouseChange() = 0;

    // The chat panel. ComposeBody: the compose body's inner HTML; false when
    // the compose document or its body does not exist.
    virtual bool ComposeBody(QString& html) = 0;
    virtual void ClearCompose() = 0;
    // ChatFrame enabled, compose focused, its body white, ClearCompose.
    virtual void FocusCompose() = 0;
    // Appends html to the chat history's body and scrolls to its end.
    virtual void AppendChat(const QString& html) = 0;
    virtual bool HideChatTicked() const = 0;
    virtual QString Iam() const = 0;

    // Play.
    virtual void StartGalleryUpload() = 0;                // F1
    virtual void SetupDraw() = 0;                         // the tie-rule test position
    virtual void SendTestNotFound() = 0;                  // "TESTNOTFOUND]" to the result server
    virtual void Computergo() = 0;
    // The computer's turn is to end (QuitComputerGo := True).
    virtual void SetQuitComputerGo() = 0;
    virtual void ShowReplayWindow() = 0;                  // at the current view + 900 twips
    virtual void SetHeadOffset(float metres) = 0;         // and the setting "HeadOffset"
    virtual bool NoJerk() const = 0;
    virtual void SetNoJerk(bool v) = 0;
    virtual void ToggleRecord() = 0;                      // Replay.ToggleRecord
    virtual void cycle() = 0;                             // one simulation tick
    virtual void MnuHalo_Click() = 0;
    virtual void MnuRetake_Click() = 0;
    virtual void SetLegacySpin(bool v) = 0;               // and the setting "LegacySpin"
    virtual void NextReplay() = 0;
    virtual void EndActionReplay() = 0;
    virtual void ReleasePointer() = 0;                    // arrow pointer, no confinement
    virtual void CheckOverlap() = 0;
    virtual void UnloadNonCriticalStacked() = 0;
    // "Re-acquiring mouse" in the caption while the input devices are rebuilt.
    virtual void ReacquireInput() = 0;
    virtual void SetCurrentLayout(int16_t layout) = 0;    // and ResizedAt := 1
    virtual void ViewTo640x400() = 0;                     // the current view's rectangle, UpdatePB
    virtual void ShowObjectList() = 0;                    // ObjectForm.fill(Scene), shown
    // The league the player plays in (the room's number).
    virtual int32_t CurrentLeague() const = 0;

    // The table editor.
    virtual void SlideTexture(const Vec2& delta) = 0;
    virtual void ScaleTexture(const Vec2& factors) = 0;
    virtual void SelectAll(bool v) = 0;
    virtual void ScaleSelection(float factor) = 0;        // TransformSelected, about the origin
    virtual void ToggleShowAllVerts() = 0;
    // H while editing: the horizontal grid at height h.
    virtual void GridAtHeight(float h) = 0;
    virtual void ToggleSnap(bool& nowOn) = 0;
    virtual bool HighlitSkin(int16_t& skin) const = 0;
    virtual void RewindSkin(int16_t skin) = 0;
    virtual void DeleteHighlitAndSelected() = 0;          // SetHighlight(1), DeleteSelectedSkins
    virtual void ProjectCyl() = 0;                        // about MousePoint, 0.1 high, 5 wraps
    virtual void CutAtTriangle() = 0;                     // on PointerRay, the current camera
    virtual void SelectVertsOnGrid() = 0;
    virtual void ProjectSelectedOntoGrid() = 0;
    virtual void growbuds(int16_t days) = 0;
    virtual void GrabTexture(int16_t skin) = 0;
    // Undo (-1) or redo (+1) one step of the ring, then the current view's
    // camera applied again.
    virtual void UndoStep(int16_t direction) = 0;
    virtual void ApplyCamera() = 0;
    virtual void EnterDesignMode() = 0;
    virtual void LeaveDesignMode() = 0;
};

// The camera-key bit of KeyCode (A 1, D 2, W 4, S 8, Up 16, Down 32, O 64,
// I 128, E 256, Q 512); 0 for any other key.
int32_t MoveKeyBit(int16_t KeyCode);
// Sets or clears the key's bit of the window's `moving`.
void SetMoveKey(KeyWindow& window, int16_t KeyCode, bool Down);

// The window's key events. Faults are reported (shown) as their
// description and " in holder_keydown at " or " in holder_keyup at " and
// the line; the key is then dropped.
void Form_KeyDown(KeyWindow& window, int16_t KeyCode, int16_t Shift);
void Form_KeyUp(KeyWindow& window, int16_t KeyCode, int16_t Shift);
