#pragma once
// What the version check, the update list and the program download ask of
// the start screen: its status line, its repaint, its transfer control,
// its boxes, the update server and the publisher's key. The start screen
// implements it; tests record it and stub the fetches.
#include <QByteArray>
#include <QString>

struct StartScreenState;

class UpdateWindow {
public:
    virtual ~UpdateWindow() = default;
    // The status line's text (already translated where the caller says so).
    virtual void SetStatus(const QString& text) = 0;
    // Repaints the window with its background.
    virtual void Repaint() = 0;
    // The bytes at a whole address (the transfer control); throws ProgramError
    // when nothing came within the time-out or the answer was not 200.
    virtual QByteArray FetchBytes(const QString& url) = 0;
    // A modal box with an OK button.
    virtual void MessageBox(const QString& text, const QString& title = QString()) = 0;
    // The update server's base address: scheme and host, no final "/".
    virtual QString BaseAddress() const = 0;
    // The publisher's public key (base64; the setting "UpdateKey"); empty: updates are off.
    virtual QByteArray PublisherKey() const = 0;
    virtual StartScreenState& State() = 0;
};
