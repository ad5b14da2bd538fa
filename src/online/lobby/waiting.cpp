#include "online/lobby/waiting.h"

#include <QCloseEvent>

#include "foundation/foundation_state.h"
#include "foundation/skin_painter.h"
#include "online/link/result_socket.h"
#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/waiting_controls.h"
#include "online/room/lobby_life.h"
#include "online/room/player_list.h"
#include "online/room/room_state.h"
#include "platform/web/web_browser.h"

namespace {

constexpr int kMargin = 10;
constexpr int kRowHeight = 22;
constexpr int kPaneHeight = 138;

}  // namespace

waiting::waiting(LobbyState& lobby, QWidget* parent) : SkinnedForm(parent) {
    setObjectName(QStringLiteral("waiting"));
    setWindowTitle(QStringLiteral("Internet Play Waiting Room"));
    setWindowFlag(Qt::Window);

    grid = new LobbyGridView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->Show(&lobby.grid);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [] { grid_DblClick(); });
    auto browser = [this](const char* name) {
        auto* b = new platform::WebBrowser(this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetPictureHosts({WebServerHost()});
        b->SetFileFolder(Shared().ProgramFolder);
        return b;
    };
    PlayerProfile = browser("PlayerProfile");
    PlayerProfile->hide();
    NoticeBoard = browser("NoticeBoard");
    LiveScores = browser("LiveScores");
    MyMessage = browser("MyMessage");
    MyMessage->setToolTip(QStringLiteral("Type your message in here and press the 'Post' Button, ALT-P or TAB,ENTER"));
    SmileyBrowser = browser("SmileyBrowser");
    SmileyBrowser->hide();
    CHATBUTTONS = new QFrame(this);
    CHATBUTTONS->setObjectName(QStringLiteral("CHATBUTTONS"));
    ColourFrame = new QFrame(this);
    ColourFrame->setObjectName(QStringLiteral("ColourFrame"));
    auto combo = [this](const char* name, const char* tip) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        if (tip) c->setToolTip(QString::fromUtf8(tip));
        return c;
    };
    StatusCombo = combo("StatusCombo", "Sets your status so that you can be challenged (or not)");
    RecentPlayers = combo("RecentPlayers", nullptr);
    RightCombo = combo("RightCombo", "Select a player in the recent list, a right in here,  and press grant/revoke");
    // Only the player's own choice is a click: the room's code sets the
    // index without one.
    connect(StatusCombo, &QComboBox::activated, this, [] { StatusCombo_Click(); });

    auto button = [this](SkinLabel*& b, const char* name, const char* caption) {
        b = new SkinLabel(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("tag", QString::fromUtf8(caption));
        b->resize(fontMetrics().horizontalAdvance(QString::fromUtf8(caption)) + 10, kRowHeight);
    };
    button(BtnBlock, "BtnBlock", "Block");
    button(BtnUnblock, "BtnUnblock", "UnBlock");
    button(BtnBan, "BtnBan", "Ban");
    button(BtnUnBan, "BtnUnBan", "UnBan");
    button(BtnKick, "BtnKick", "Kick");
    button(BtnChat, "BtnChat", "Chat");
    button(BtnPay, "BtnPay", "Pay");
    button(BtnBuynow, "BtnBuynow", "Web Ranks");
    button(BtnGrant, "BtnGrant", "Grant");
    button(BtnRevoke, "BtnRevoke", "Revoke");
    button(BtnShred, "BtnShred", "Shred");
    button(BtnShout, "BtnShout", "Shout");
    button(BtnPost, "BtnPost", "Post");
    BtnPay->hide();
    // The grid's mouse, the flag tip, the profile pane and the moderators' panel.
    new WaitingControls(*this, lobby);
    resize(800, 600);
}

platform::WebBrowser* waiting::Pane(const QString& name) const {
    for (platform::WebBrowser* b : {NoticeBoard, LiveScores, MyMessage, SmileyBrowser, PlayerProfile})
        if (b->objectName() == name) return b;
    return nullptr;
}

void waiting::closeEvent(QCloseEvent* event) {
    // Unloading drops this window once its event is done.
    if (UnloadLobbyWindow()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void waiting::resizeEvent(QResizeEvent* event) {
    SkinnedForm::resizeEvent(event);
    PlaceControls();
    PaintForm(*this, true);
}

void waiting::PlaceControls() {
    // The grid and the noticeboard side by side, a row of controls under the
    // grid, then the live scores beside the compose box.
    const int w = width(), h = height();
    const int gridW = w * 65 / 100;
    const int gridH = std::max(100, h - 200);
    grid->setGeometry(kMargin, kMargin, gridW, gridH);
    const int right = kMargin + gridW + kMargin;
    const int rightW = std::max(50, w - gridW - 30);
    NoticeBoard->setGeometry(right, kMargin, rightW, std::max(0, h - 200));
    SmileyBrowser->setGeometry(right, kMargin + std::max(0, h - 200) - kPaneHeight, rightW, kPaneHeight);
    const int row1 = kMargin + gridH + kMargin;
    int x = kMargin;
    for (SkinLabel* b : {BtnBlock, BtnUnblock, BtnBan, BtnUnBan, BtnKick}) {
        b->move(x, row1);
        x += b->width() + kMargin;
    }
    StatusCombo->setGeometry(kMargin + gridW - 120, row1, 120, kRowHeight);
    x = StatusCombo->x();
    for (SkinLabel* b : {BtnBuynow, BtnPay, BtnChat}) {
        x -= kMargin + b->width();
        b->move(x, row1);
    }
    ColourFrame->setGeometry(right, row1, rightW, kRowHeight);
    const int panes = row1 + kRowHeight + kMargin;
    LiveScores->setGeometry(kMargin, panes, gridW, kPaneHeight);
    CHATBUTTONS->setGeometry(right, panes + kPaneHeight - kRowHeight, rightW, kRowHeight);
    MyMessage->setGeometry(right, panes, rightW, kPaneHeight - kRowHeight);
    const int row2 = panes + kPaneHeight - 30;
    RecentPlayers->setGeometry(kMargin, row2, gridW / 2, kRowHeight);
    RightCombo->setGeometry(kMargin + gridW / 2 + kMargin, row2, 100, kRowHeight);
    BtnGrant->move(RightCombo->x() + RightCombo->width() + kMargin, row2);
    BtnRevoke->move(BtnGrant->x() + BtnGrant->width() + kMargin, row2);
    const int row3 = panes + kPaneHeight + 4;
    BtnPost->move(right, row3);
    BtnShred->move(BtnChat->x() + BtnChat->width() + kMargin, row3);
    BtnShout->move(BtnShred->x() + BtnShred->width() + kMargin, row3);
    PlayerProfile->setGeometry(kMargin, kMargin + gridH / 2, gridW, gridH / 2);
}
