#pragma once
// The main window's side of the on-line link (LinkWindow): the waiting
// room's caption while the program signs on with the relay. The waiting room
// window keeps the caption here until it shows it.
#include <QString>

#include "online/link/link_window.h"

class HolderLinkWindow : public LinkWindow {
public:
    void SetLobbyCaption(const QString& caption) override { lobbyCaption = caption; }
    QString lobbyCaption;
};
