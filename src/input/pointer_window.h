#pragma once
// The main window's pointer, keys and boxes as the mouse handlers see them:
// the pointer's shape, the cursor's confinement, beeps, the Shift key, the
// input control's totals, help lines, the message boxes stacked over the
// game and where the keyboard focus goes. The main window implements it;
// without one, a stand-in does nothing and no box is open.
#include <QString>
#include <cstdint>

#include "foundation/vector_math.h"

class PointerWindow {
public:
    virtual ~PointerWindow() = default;

    // The window's pointer becomes the arrow; the system pointer is shown;
    // the pointer's shape (11 the hourglass).
    virtual void ArrowPointer() = 0;
    virtual void ShowPointer() = 0;
    virtual void SetMousePointer(int16_t shape) = 0;
    // ClipCursor with no rectangle.
    virtual void ReleaseCursor() = 0;
    virtual void Beep() = 0;
    // A Shift key is held now.
    virtual bool ShiftKeyDown() const = 0;
    // The input control's running totals tmx, tmy, tmz.
    virtual Vec3 MouseTotals() const = 0;
    // A line in the help view, of a css class; the help line of a mode.
    virtual void ShowHelp(const QString& text, const QString& cssClass) = 0;

    // The material editor window is visible.
    virtual bool MaterialEditorVisible() const = 0;
    // Every open four-way question box to the front, its top-left corner at
    // 1000, 1000 twips of the screen.
    virtual void RaiseWelcomeBoxes() = 0;
    // The first visible Yes/No box to the front; false when none is open.
    virtual bool RaiseYesNoBox() = 0;
    virtual void UnloadNonCriticalStacked() = 0;
    // Some message box is visible.
    virtual bool AnyBoxVisible() const = 0;

    // The help frame enabled.
    virtual void EnableHelpFrame() = 0;
    // The keyboard focus to the game: the compose box looks inactive,
    // ComposeHasFocus off, the text box focused.
    virtual void FocusGame() = 0;
    // The keyboard focus to the chat: the chat frame enabled, the compose
    // box focused and white, ComposeHasFocus on, the compose box emptied.
    virtual void FocusCompose() = 0;
};

PointerWindow& WindowUnderPointer();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallPointerWindow(PointerWindow* window);
