#pragma once
// The main window's side of the on-line link (LinkWindow): the waiting
// room's caption while the program signs on with the relay, kept here and
// shown on the lobby window when it is loaded.
#include <QString>

#include "online/link/link_window.h"

class HolderLinkWindow : public LinkWindow {
public:
    void SetLobbyCaption(const QString& caption) override;
    QString lobbyCaption;
};
