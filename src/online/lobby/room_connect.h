#pragma once
// The room chooser's window `RoomConnect`, "Choose your room": the label
// "Please wait" over the browser `RoomBrowser` that shows the room list, and
// the HTTP control `Inet` of the reachability probe. Loading it shows
// "about:blank"; its browser's events go to the chooser's handlers
// (online/room/room_chooser.h). Shown without waiting by the main window,
// which also closes (unloads) it.
#include <QLabel>
#include <QWidget>

#include "online/room/room_chooser.h"
#include "platform/net/http_transfer.h"

namespace platform {
class WebBrowser;
}

class RoomConnect : public QWidget, public RoomChooserWindow {
    Q_OBJECT
public:
    explicit RoomConnect(QWidget* parent = nullptr);

    // The probe, then the room list or the no-connection box.
    void ShowRooms();

    QLabel* Label1 = nullptr;
    platform::WebBrowser* RoomBrowser = nullptr;
    platform::Inet Inet;

    // RoomChooserWindow
    platform::Inet& ProbeControl() override { return Inet; }
    void Navigate(const QString& url) override;
    void HideChooser() override { hide(); }
    bool AskYesNo(const QString& prompt, const QString& title) override;
    void ShowOkBox(const QString& prompt) override;
    void StartTracer(const QString& host) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
