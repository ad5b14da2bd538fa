#pragma once
// The interaction mode: the one number that decides what a click, a mouse
// movement or a key does, the stack of modes entered (PopMode goes back down
// it), what entering a mode does to the pointer, the cue and the guides, and
// the help line each mode shows.
//
// The state lives in the game context (Modes()); what entering a mode asks of
// the main window (the pointer, the cursor confinement, the current view,
// the help line) goes through ModeWindow, which the main window implements
// and tests record. The mode numbers themselves are named in
// foundation/interaction_modes.h (included here), low enough for every layer.
#include <QString>
#include <array>
#include <cstdint>

#include "foundation/interaction_modes.h"
#include "platform/gfx/device_records.h"

struct ModeState {
    static constexpr int kTopSlot = 120;
    static constexpr int kTopHelpText = 200;

    // The current interaction mode; 0 until the first Setmode.
    int32_t mode = 0;
    // The modes entered, slot by slot; slot 1 is the base of the stack.
    std::array<int32_t, kTopSlot + 1> ModeStack{};
    // The slot holding the current mode; may stand above 120 after a failed push.
    int16_t ModeStackPointer = 0;
    // The help line of each mode, indexed by the mode value.
    std::array<QString, kTopHelpText + 1> HelpTexts;
    // Chooses the next alternative of a help text made of "^" alternatives;
    // one counter for every mode.
    int32_t HelpCycle = 0;
    // The 20 by 20 pixel square at the current view's centre that the cursor
    // is held in while aiming (screen pixels).
    RECT ClipRect;
    // What the editor's picking tool holds; 0 nothing.
    int32_t GrabbedBy = 0;
};

ModeState& Modes();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallModes(ModeState* state);

// Mouse pointer shapes.
constexpr int16_t kArrowPointer = 1;
constexpr int16_t kCustomPointer = 99;

// What entering a mode asks of the main window, which installs its own;
// without one, a stand-in has no engine and no current view and does nothing.
class ModeWindow {
public:
    virtual ~ModeWindow() = default;

    // The graphics engine exists (made by the first frame).
    virtual bool EngineExists() const = 0;
    // Appends a line to the Help view in the style class cssClass. The Help
    // view ignores an empty text and a text equal to the last one shown;
    // showing lets pending events run.
    virtual void ShowHelp(const QString& text, const QString& cssClass) = 0;

    // A running shot cannot be interrupted unless the game is paused.
    virtual bool PausedGame() const = 0;
    virtual void SetRedrawPaused(bool v) = 0;
    // The accumulated mouse-wheel movement of placing and dragging.
    virtual void SetWheelOffset(float v) = 0;
    // The value of one mouse-wheel notch (the DirectInput control's zchunk).
    virtual void SetZchunk(float v) = 0;
    // The construction grid's minor step.
    virtual float GridMinor() const = 0;
    // The time of day in seconds at which mode 1 was last entered.
    virtual void SetPickingCueBallAt(float seconds) = 0;

    // The main window's MousePointer (1 arrow, 99 its custom icon).
    virtual void SetMousePointer(int16_t shape) = 0;
    // MouseIcon := the picture of the window's Image1 control.
    virtual void UseImage1Icon() = 0;
    // The main window's outer rectangle on the screen, in pixels.
    virtual RECT WindowRect() const = 0;
    // Confines the cursor to rect; nullptr releases it.
    virtual void ClipCursor(const RECT* rect) = 0;

    // The current view's rectangle in the window's coordinates (FormRect);
    // false when the engine has no current view.
    virtual bool CurrentViewRect(RECT& rect) const = 0;
    // Shows the current view's border, when there is a current view.
    virtual void ShowCurrentViewBorder() = 0;
};

ModeWindow& ModeHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallModeWindow(ModeWindow* window);

// Enters mode m. NewPointer 0 pushes; any other value makes that slot
// current. Refused (only CueSideClear is cleared) while a shot runs in mode
// 22 and the game is not paused. A slot outside 0..120 or a mode without a
// help-text slot raises "Subscript out of range" to the caller after the
// mode is already in force. SaveUndo has no effect.
void Setmode(int32_t m, int16_t NewPointer = 0, bool SaveUndo = true);
// Goes back n slots (never below slot 1) and re-enters that slot's mode.
void PopMode(int16_t n);
// The custom pointer, and the cursor held in a 20 by 20 pixel square at the
// centre of the current view.
void ClipCursorOn();
// Fills HelpTexts: the play modes' texts translated now, the rest in English.
void SetupHelpText();
// Slots 1 to ModeStackPointer in decimal, each followed by a carriage return.
QString ModeStackText();
