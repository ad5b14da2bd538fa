#pragma once
// The main window as every key command sees it: whether the engine exists,
// beeps and help lines, its boxes (a notice, the input box, the system
// message, the stacked notices closed), the input control the arrows and
// Enter drive, and whether the table editor is open. The main window
// implements it (whether the engine exists is answered here); without one,
// a stand-in does nothing.
#include <QString>

class Dinput;

class KeyWindow {
public:
    virtual ~KeyWindow() = default;

    virtual bool EngineExists() const;
    virtual bool EditingTable() const = 0;
    virtual void Beep() = 0;
    virtual void ShowHelp(const QString& text, const QString& cssClass) = 0;
    // A non-critical notice: MyMsgBox(xlate(text), 627, "").
    virtual void Notice(const QString& text) = 0;
    // The modal input box; Cancel answers "".
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& Default) = 0;
    // The modal system message box.
    virtual void SystemMessage(const QString& text) = 0;
    virtual void UnloadNonCriticalStacked() = 0;

    // The window's input control, and its mouse handler run on it
    // (Dinput_MouseChange; tests record it).
    virtual Dinput& Input();
    virtual void MouseChange();
};

KeyWindow& KeyHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallKeyWindow(KeyWindow* window);
