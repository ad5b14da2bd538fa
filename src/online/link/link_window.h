#pragma once
// What the on-line link asks of the windows: the waiting room's caption
// while signing on with the relay. The main window installs its own; tests
// install a RecordingLinkWindow and read what was asked.
#include <QString>
#include <QStringList>

class LinkWindow {
public:
    virtual ~LinkWindow() = default;
    // The waiting room (lobby) window's caption.
    virtual void SetLobbyCaption(const QString& /*caption*/) {}
};

LinkWindow& LinkWin();
// nullptr restores the base, which shows nothing. The caller keeps ownership.
void InstallLinkWindow(LinkWindow* window);

class RecordingLinkWindow : public LinkWindow {
public:
    void SetLobbyCaption(const QString& caption) override { lobbyCaptions << caption; }
    QStringList lobbyCaptions;
};
