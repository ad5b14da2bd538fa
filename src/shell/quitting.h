#pragma once
// Quitting. The program never ends at once: closing the main window, the
// exit menu and the concede menu ask the question that fits the situation,
// and only the answer's action code ends the program (through Exitprogram)
// or concedes the frame.
#include <QString>

#include "online/link/exit_program.h"

// The main window is asked to close. While the DirectX object exists the
// close is cancelled (true) and the question asked; once it is released the
// window closes without one.
bool Form_QueryUnload(bool dx8Exists);
// The "E&xit" menu.
void exit_Click();
// quitProgram: true when closing the program, false for the concede menu.
void ConfirmQuit(bool quitProgram);

// What leaving asks of the shell: the frame loop's flags, the room through
// the action calls and a modal input box. The main window installs one.
class ShellLeaving : public LeavingCalls {
public:
    void SetQuitComputerGo() override;
    void SetProgramEnding() override;
    void CloseRoomSocket() override;
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override;
};
