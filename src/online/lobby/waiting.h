#pragma once
// The lobby window `waiting`, "Internet Play Waiting Room": the room's player
// grid, the noticeboard, live scores, compose and smiley panes, the player's
// profile pane, the status list, the recent players, the moderator's rights
// and the row of skinned buttons. Its controls carry the names the room's
// code uses; their places are simple until the lobby's own layout comes.
// What it does lives in the room's code (online/room/); the window only
// shows it and passes the player's actions on.
#include <QComboBox>
#include <QFrame>

#include "foundation/skinned_form.h"

class LobbyGridView;
struct LobbyState;
namespace platform {
class WebBrowser;
}

class waiting : public SkinnedForm {
    Q_OBJECT
public:
    // Shows lobby's grid.
    explicit waiting(LobbyState& lobby, QWidget* parent = nullptr);

    platform::WebBrowser* Pane(const QString& name) const;

    LobbyGridView* grid = nullptr;
    platform::WebBrowser* PlayerProfile = nullptr;
    platform::WebBrowser* NoticeBoard = nullptr;
    platform::WebBrowser* LiveScores = nullptr;
    platform::WebBrowser* MyMessage = nullptr;
    platform::WebBrowser* SmileyBrowser = nullptr;
    QFrame* CHATBUTTONS = nullptr;
    QFrame* ColourFrame = nullptr;
    QComboBox* StatusCombo = nullptr;
    QComboBox* RecentPlayers = nullptr;
    QComboBox* RightCombo = nullptr;
    SkinLabel* BtnBlock = nullptr;
    SkinLabel* BtnUnblock = nullptr;
    SkinLabel* BtnBan = nullptr;
    SkinLabel* BtnUnBan = nullptr;
    SkinLabel* BtnKick = nullptr;
    SkinLabel* BtnChat = nullptr;
    SkinLabel* BtnPay = nullptr;
    SkinLabel* BtnBuynow = nullptr;
    SkinLabel* BtnGrant = nullptr;
    SkinLabel* BtnRevoke = nullptr;
    SkinLabel* BtnShred = nullptr;
    SkinLabel* BtnShout = nullptr;
    SkinLabel* BtnPost = nullptr;

protected:
    // The room decides whether the lobby may close (not during a game in play).
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
};
