#pragma once
// The main window's pointer, keys and boxes as the mouse handlers see them:
// the pointer's shape, the cursor's confinement, beeps, the Shift key, the
// input control's totals, help lines, the message boxes stacked over the
// game and where the keyboard focus goes. The main window implements it;
// until it does, this base does nothing and no box is open.
#include <QString>
#include <cstdint>

#include "foundation/vector_math.h"

class PointerWindow {
public:
    virtual ~PointerWindow() = default;

    // The window's pointer becomes the arrow; the system pointer is shown;
    // the pointer's shape (11 the hourglass).
    virtual void ArrowPointer() {}
    virtual void ShowPointer() {}
    virtual void SetMousePointer(int16_t /*shape*/) {}
    // ClipCursor with no rectangle.
    virtual void ReleaseCursor() {}
    virtual void Beep() {}
    // A Shift key is held now.
    virtual bool ShiftKeyDown() const { return false; }
    // The input control's running totals tmx, tmy, tmz.
    virtual Vec3 MouseTotals() const { return {}; }
    // A line in the help view, of a css class; the help line of a mode.
    virtual void ShowHelp(const QString& /*text*/, const QString& /*cssClass*/) {}
    virtual void ShowModeHelp(int32_t /*mode*/) {}

    // The material editor window is visible.
    virtual bool MaterialEditorVisible() const { return false; }
    // Every open four-way question box to the front, its top-left corner at
    // 1000, 1000 twips of the screen.
    virtual void RaiseWelcomeBoxes() {}
    // The first visible Yes/No box to the front; false when none is open.
    virtual bool RaiseYesNoBox() { return false; }
    virtual void UnloadNonCriticalStacked() {}
    // Some message box is visible.
    virtual bool AnyBoxVisible() const { return false; }

    // The help frame enabled.
    virtual void EnableHelpFrame() {}
    // The keyboard focus to the game: the compose box looks inactive,
    // ComposeHasFocus off, the text box focused.
    virtual void FocusGame() {}
    // The keyboard focus to the chat: the chat frame enabled, the compose
    // box focused and white, ComposeHasFocus on, the compose box emptied.
    virtual void FocusCompose() {}
};

PointerWindow& WindowUnderPointer();
// nullptr restores the base. The caller keeps ownership.
void InstallPointerWindow(PointerWindow* window);
