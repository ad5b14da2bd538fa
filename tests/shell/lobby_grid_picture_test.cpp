// The lobby's player grid under the mouse, after signing in to the servers
// program's room and web services (a process stopped by its id, with the
// relay program): a click on a player opens the profile page over the lower
// half of the grid, the pointer over another player's flag shows the tip
// offering a translation, and a moderator's UnBan opens the ban list, whose
// red row a double click lifts at the server. With FELTMARK_SHOTS set the
// pictures are saved there (lobby_profile_tip.png, lobby_ban_panel.png).
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>

#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/waiting.h"
#include "online/lobby/waiting_controls.h"
#include "online/room/moderation.h"
#include "online/room/player_list.h"
#include "online/room/room_state.h"
#include "platform/web/web_browser.h"
#include "lobby_session.h"

namespace {

using LobbyGridPictureTest = LobbySessionTest;

void Mouse(QWidget* target, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

QString FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(LobbyGridPictureTest, ProfileFlagTipAndBanPanel) {
    // Ann may lift bans; Dora (account 4) is banned.
    WriteData(QStringLiteral("rights.txt"), "1^UNBAN\n");
    WriteData(QStringLiteral("bans.txt"), "4^" + Key("400").left(8) + "^Dora^Spamming the board^2099-01-01T00:00:00Z\n");
    ASSERT_NO_FATAL_FAILURE(StartServers("4^" + Key("400") + "^Dora^it^it\n"));
    Holder holder({}, ProgramDir());
    EnterRoom(holder);
    waiting* lobby = holder.Lobby();
    ASSERT_TRUE(lobby);
    auto* controls = lobby->findChild<WaitingControls*>();
    ASSERT_TRUE(controls);
    LobbyState& list = *Room().lobby;
    const char* titles[] = {"", "", "Name", "Town", "Status", "Comments", ""};
    for (int c = 0; c < 7; ++c) list.grid.SetText(0, c, QString::fromLatin1(titles[c]));
    OthersComeIn();
    const auto wait = [&](const std::function<bool()>& done) { return Wait(holder, done); };
    ASSERT_TRUE(wait([&] { return list.PlayerCount == 3; })) << list.PlayerCount;
    lobby->resize(900, 650);
    for (int i = 0; i < 20; ++i) holder.DoEvents();
    // The display's own pointer away from the lobby: the tip shown over it
    // would have the grid told the pointer left, as the events below are
    // sent to the grid and never move that pointer.
    const QRect screen = lobby->screen()->geometry();
    for (const QPoint& corner : {screen.bottomRight(), screen.bottomLeft(), screen.topRight(), screen.topLeft()})
        if (!lobby->frameGeometry().contains(corner)) {
            QCursor::setPos(corner);
            break;
        }
    for (int i = 0; i < 20; ++i) holder.DoEvents();

    // A click on Bruno's row: selected, his profile over the lower half.
    QWidget* rows = lobby->grid->viewport();
    const auto rowCentre = [&](int id) {
        const int r = FindGridRowById(list, id) - 1;
        return QPoint(lobby->grid->columnViewportPosition(3) + 10,
                      lobby->grid->rowViewportPosition(r) + lobby->grid->rowHeight(r) / 2);
    };
    const int gridHeight = lobby->grid->height();
    Mouse(rows, QEvent::MouseButtonPress, rowCentre(2));
    Mouse(rows, QEvent::MouseButtonRelease, rowCentre(2));
    EXPECT_EQ(list.SelectedPlayerID, 2);
    EXPECT_EQ(list.grid.At(FindGridRowById(list, 2), 0).backColour, kSelectedRowColour);
    ASSERT_TRUE(wait([&] { return lobby->PlayerProfile->toPlainText().contains(QStringLiteral("Bruno")); }))
        << lobby->PlayerProfile->toPlainText().toStdString();
    EXPECT_TRUE(lobby->PlayerProfile->isVisible());
    EXPECT_EQ(lobby->grid->height(), gridHeight / 2);
    EXPECT_EQ(lobby->PlayerProfile->y(), lobby->grid->y() + gridHeight / 2);

    // The pointer over Clara's flag: her language differs from Ann's.
    QPoint flag = rowCentre(3);
    flag.setX(lobby->grid->columnViewportPosition(2) + 8);
    Mouse(rows, QEvent::MouseMove, flag);
    EXPECT_TRUE(controls->PicLanguage->isVisible());
    EXPECT_EQ(controls->LblLanguage->text(), QStringLiteral("Deutsch\r\nClick to translate your post to DE"))
        << controls->LblLanguage->text().toStdString();
    for (int i = 0; i < 20; ++i) holder.DoEvents();
    Save(lobby->grab().toImage(), "lobby_profile_tip.png");
    flag.setX(lobby->grid->columnViewportPosition(3) + 30);
    Mouse(rows, QEvent::MouseMove, flag);
    EXPECT_FALSE(controls->PicLanguage->isVisible());
    // Leaving the grid from the flag hides the tip too: a later click selects.
    flag.setX(lobby->grid->columnViewportPosition(2) + 8);
    Mouse(rows, QEvent::MouseMove, flag);
    ASSERT_TRUE(controls->PicLanguage->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(rows, &leave);
    EXPECT_FALSE(controls->PicLanguage->isVisible());
    Mouse(rows, QEvent::MouseButtonPress, rowCentre(3));
    Mouse(rows, QEvent::MouseButtonRelease, rowCentre(3));
    EXPECT_EQ(list.SelectedPlayerID, 3);

    // UnBan: the panel as the ban list; the server's BAN row, red.
    BtnUnBan_Click();
    EXPECT_TRUE(controls->BlockFrame->isVisible());
    EXPECT_EQ(controls->BlockFrame->title(), QStringLiteral("Remove a BAN"));
    // The room's reader puts the server's BAN row in the list, red.
    ASSERT_TRUE(wait([&] { return list.Blockgrid.Rows() >= 2; }));
    EXPECT_EQ(list.Blockgrid.Text(1, 1), FileText(data.path() + QStringLiteral("/bans.txt")).section(QLatin1Char('^'), 1, 1));
    for (int i = 0; i < 20; ++i) holder.DoEvents();
    Save(lobby->grab().toImage(), "lobby_ban_panel.png");
    QWidget* banRows = controls->Blockgrid->viewport();
    const QPoint cell(controls->Blockgrid->columnViewportPosition(2) + 5, controls->Blockgrid->rowViewportPosition(0) + 5);
    Mouse(banRows, QEvent::MouseButtonPress, cell);
    Mouse(banRows, QEvent::MouseButtonRelease, cell);
    Mouse(banRows, QEvent::MouseButtonDblClick, cell);
    EXPECT_FALSE(controls->BlockFrame->isVisible());
    EXPECT_TRUE(wait([&] { return FileText(data.path() + QStringLiteral("/bans.txt")).isEmpty(); }));
}

}  // namespace
