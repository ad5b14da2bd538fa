#pragma once
// What the main window's load step asks of windows and services that are
// built elsewhere: the language chooser, the start screen, the hints, the link's datagram queues, the input control, and the
// end of a refused second copy. The main window uses the program's own;
// tests install a recording one.
#include <QString>

class QWidget;

namespace platform {
class DirectX8;
}

class StartupCalls {
public:
    virtual ~StartupCalls() = default;
    // The language chooser, shown modally; it stores the choice under "lang".
    virtual void ShowLanguageForm(QWidget* parent);
    // The start screen, shown modally until the player goes on.
    virtual void ShowSplashScreen(QWidget* parent);
    // The hints shown by the start screen.
    virtual void LoadHints();
    // The game link's three datagram queues get slots 0 to last (the link's
    // own hold 601, so last is 600).
    virtual void SizeDatagramQueues(int last);
    // The input control opens its keyboard and mouse on the window.
    virtual void InitInput(platform::DirectX8& dx8, QWidget* window);
    // A plain box of its own (OK only), for what must be said before the
    // main window serves boxes.
    virtual void ShowMessage(const QString& text, const QString& title);
    // Ends this process at once.
    virtual void EndProcess();
};

StartupCalls& Startup();
// nullptr restores the program's own. The caller keeps ownership.
void InstallStartupCalls(StartupCalls* calls);
