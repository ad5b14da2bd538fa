#pragma once
// What the start screen asks of the main window and the parts of the program
// above it: the run's start-screen state, the web site, the installation's
// identity and user id, the hints, the main window's background and
// visibility, the browser, the program's end and the update offer. The
// shell installs the program's own; tests record one.
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
class SplashScreen;
struct StartScreenState;

class SplashHost {
public:
    virtual ~SplashHost() = default;
    virtual StartScreenState& State() = 0;
    // The web server's base address: scheme and host, no final "/".
    virtual QString WebSite() const = 0;
    virtual QString myGUID() const = 0;
    virtual int32_t UserID() const = 0;
    // The next and the previous hint (each stores its number).
    virtual QString NextHint() = 0;
    virtual QString PreviousHint() = 0;
    // The main window's background picture (BG) and whether it is visible.
    virtual QImage Background() const = 0;
    virtual bool MainWindowVisible() const = 0;
    // Opens an http or https address in the desktop's browser.
    virtual void OpenWebAddress(const QString& url) = 0;
    // Unloads the main window and ends the program at once.
    virtual void EndProgram() = 0;
    // Shows the update offer modally over the start screen.
    virtual void ShowUpdateOffer(SplashScreen& screen) = 0;
    // The folder of the program file itself (ends in "/"): the download is
    // saved there as "NewVersion.exe".
    virtual QString ProgramFileFolder() const = 0;
    // Starts a program as a process of its own.
    virtual void StartProgram(const QString& path, const QStringList& arguments) = 0;
    // A plain modal box with an OK button, over parent.
    virtual void MessageBox(QWidget* parent, const QString& text, const QString& title) = 0;
};
