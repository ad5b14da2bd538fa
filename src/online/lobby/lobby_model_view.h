#pragma once
// Shows a LobbyModel on the lobby window's controls: the caption, the status
// list (its entries, selection and enabled state), the recent players, the
// colours and font, the panes' pages and the post controls. Shows the whole
// model when made, then follows each change; the player's own choice in the
// status list goes back to the model. Made by the lobby window as its child.
#include <QObject>
#include <QPointer>

#include "online/room/lobby_model.h"

class WaitingForm;

class LobbyModelView : public QObject {
    Q_OBJECT
public:
    LobbyModelView(WaitingForm& form, LobbyModel& model);

private:
    void ShowStatus();
    void ShowRecentPlayers();
    void ShowColours();
    void ShowFont();
    void ShowPostControls();
    void Navigate(const QString& pane, const QString& url);

    WaitingForm& form_;
    // The model goes with the lobby's members, which may go before the window.
    QPointer<LobbyModel> model_;
};
