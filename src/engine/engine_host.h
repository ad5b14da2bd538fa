#pragma once
// What the engine asks of the main window: the drawing area and its size,
// the resize marker, the views' picture boxes and borders, the machine
// identity and e-mail address for the start-up failure report, sending that
// report, and the modal questions of the failure dialog. The main window
// installs its own; without one, a stand-in answers with no window (size 0,
// no drawing area) and sends nothing. The questions are asked in ordinary
// modal dialogs.
#include <QString>
#include <cstdint>

namespace platform {
class RenderWindow;
}

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // The drawing area's size in pixels (ScaleWidth, ScaleHeight).
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
    // The window the device draws for (hWnd, also the presentation window
    // Surf(0)).
    virtual platform::RenderWindow* hWnd() = 0;

    // The resize marker ResizedAt: 1 makes the next frame reset the device
    // and rebuild the views and resources.
    virtual void SetResizedAt(float value) = 0;
    // Unloads the picture box Surf(i) and the border Border(i) of view i.
    virtual void UnloadSurf(int16_t i) = 0;
    virtual void UnloadBorder(int16_t i) = 0;

    // The machine identity (myGUID) and the player's stored e-mail address.
    virtual QString myGUID() const = 0;
    virtual QString email() const = 0;
    // Sends the start-up failure report as one datagram to the result
    // server: the result socket's remote host set to ServerIP, then
    // SendWinSocketData(datagram).
    virtual void SendStartupReport(const QString& datagram) = 0;

    // A modal box with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(const QString& prompt, const QString& title);
    // A modal input box; the text entered (Default pre-filled), empty when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& Default);
    // A modal box with an OK button.
    virtual void ShowMessage(const QString& prompt, const QString& title);
};

EngineHost& TheEngineHost();
// Installs a host (nullptr restores the built-in one). The caller keeps ownership.
void InstallEngineHost(EngineHost* host);
