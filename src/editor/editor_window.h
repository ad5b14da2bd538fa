#pragma once
// What the editor's tools and design-menu commands ask of the main window:
// beeps, help lines, input boxes, message boxes, the input control's wheel,
// the pointer's points and the menu's snap tick. The main window implements
// it; tests script the answers and record the rest.
#include <QString>

class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    // The platform's default beep.
    virtual void Beep() = 0;
    // A line in the help view in the style class cssClass.
    virtual void ShowHelp(const QString& text, const QString& cssClass) = 0;
    // The modal input box; Cancel answers "".
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& Default) = 0;
    // The modal system message box with an OK button.
    virtual void SystemMessage(const QString& text) = 0;
    // The input control's wheel value (the pointer's height above the grid).
    virtual void SetWheel(float value) = 0;
    // The pointer's ray and its points on the grid taken again.
    virtual void UpdatePointerRay() = 0;
    // The tick of "!Snap (G)".
    virtual void SetSnapChecked(bool on) = 0;
};
