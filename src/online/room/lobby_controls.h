#pragma once
// What the lobby's pages, the room's board words and the lobby's keys ask of
// the lobby window's controls, beyond what the room connection asks
// (room_window.h): the panes' documents, stopping a pane, showing, enabling
// and sizing controls by their names, and the scroll-suspend box. The lobby
// window installs itself while it is loaded; the base has no documents and
// does nothing.
#include <QString>
#include <memory>

namespace platform {
class WebDocument;
}

class LobbyControls {
public:
    virtual ~LobbyControls() = default;

    // The document a pane ("NoticeBoard", "LiveScores", "PlayerProfile",
    // "MyMessage") shows; nullptr before its first page.
    virtual std::shared_ptr<platform::WebDocument> PaneDocument(const QString& /*pane*/) const { return nullptr; }
    // Ends a pane's running navigation (the document stays).
    virtual void StopPane(const QString& /*pane*/) {}
    // A control by its name ("BtnBan", "RightCombo", "PlayerProfile", ...).
    virtual void SetVisible(const QString& /*control*/, bool /*visible*/) {}
    virtual void SetEnabled(const QString& /*control*/, bool /*enabled*/) {}
    // The scroll-suspend box is ticked.
    virtual bool SuspendScroll() const { return false; }
    // The height of the window's inner area, in pixels.
    virtual int InnerHeight() const { return 0; }
    // The player grid's height, in pixels.
    virtual void SetGridHeight(int /*height*/) {}
};

LobbyControls& LobbyWin();
// nullptr restores the base. The caller keeps ownership.
void InstallLobbyControls(LobbyControls* controls);
