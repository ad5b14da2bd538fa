#pragma once
// The main window as every key command sees it: whether the engine exists,
// beeps and help lines, its boxes (a notice, the input box, the system
// message, the stacked notices closed), the input control the arrows and
// Enter drive, and whether the table editor is open. The main window
// implements it (whether the engine exists is answered here); until it
// does, this base does nothing. Tests override every call.
#include <QString>

class Dinput;

class KeyWindow {
public:
    virtual ~KeyWindow() = default;

    virtual bool EngineExists() const;
    virtual bool EditingTable() const { return false; }
    virtual void Beep() {}
    virtual void ShowHelp(const QString& /*text*/, const QString& /*cssClass*/) {}
    // A non-critical notice: MyMsgBox(xlate(text), 627, "").
    virtual void Notice(const QString& /*text*/) {}
    // The modal input box; Cancel answers "".
    virtual QString InputBox(const QString& /*prompt*/, const QString& /*title*/, const QString& /*Default*/) {
        return {};
    }
    // The modal system message box.
    virtual void SystemMessage(const QString& /*text*/) {}
    virtual void UnloadNonCriticalStacked() {}

    // The window's input control, and its mouse handler run on it
    // (Dinput_MouseChange; tests record it).
    virtual Dinput& Input();
    virtual void MouseChange();
};

KeyWindow& KeyHost();
// nullptr restores the base. The caller keeps ownership.
void InstallKeyWindow(KeyWindow* window);
