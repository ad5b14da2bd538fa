// The lobby window itself under the virtual display: what building it sets,
// its place and size kept in the settings, the layout at a known size, and
// its keys.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/waiting.h"
#include "online/lobby/waiting_controls.h"
#include "online/room/noticeboard_composer.h"
#include "platform/system/desktop.h"
#include "platform/web/web_browser.h"
#include "lobby_fixture.h"

namespace {

// The tests build a real window over the lobby's model and look at its widgets, the stored
// settings, the queue to the room and the recorded message boxes. What must be there at building,
// such as a stored place or a status list, is set before Build().
class LobbyWindowTest : public LobbyFixture {
protected:
    // Clears the installed controls, so that what LobbyWin() answers with after Build() is what
    // the window itself put there.
    LobbyWindowTest() { InstallLobbyControls(nullptr); }
    // Builds the window; the place settings as given first ("" none).
    std::unique_ptr<waiting> Build() { return std::make_unique<waiting>(Lobby()); }
    // The fallback "-" keeps a setting that was not written apart from one written as empty text.
    static QString Setting(const char* key) { return Hive().GetValue(QString::fromLatin1(key), QStringLiteral("-")); }
    // Left, top, width and height in twips, as text, so that a row can also store what is no whole
    // number, such as "x" or "150.5". Call it before Build(), which reads them.
    static void SetPlace(const char* l, const char* t, const char* w, const char* h) {
        Hive().SetValue(QStringLiteral("WRL"), QString::fromLatin1(l));
        Hive().SetValue(QStringLiteral("WRT"), QString::fromLatin1(t));
        Hive().SetValue(QStringLiteral("WRW"), QString::fromLatin1(w));
        Hive().SetValue(QStringLiteral("WRH"), QString::fromLatin1(h));
    }
};

TEST_F(LobbyWindowTest, BuildingTheWindowSetsItsListsHeadersAndOptions) {
    Hive().SetValue(QStringLiteral("PostOnEnter"), QStringLiteral("True"));  // only "true" is on
    auto w = Build();
    // The window makes its own Controls the current ones while it is built; the cast brings both
    // sides to the same base pointer for the comparison.
    EXPECT_EQ(&LobbyWin(), static_cast<LobbyControls*>(w->Controls));
    EXPECT_FALSE(Lobby().PostOnEnter);
    // Joined into one text, the check covers the order and the number of the rights as well as
    // their names.
    QStringList rights;
    for (int i = 0; i < w->RightCombo->count(); ++i) rights << w->RightCombo->itemText(i);
    EXPECT_EQ(rights.join(QLatin1Char(',')), QStringLiteral("BEANS,KICK,SHRED,BAN,UNBAN,LURK,SHOUT,PAY,*****,SUPER"));
    EXPECT_EQ(w->BtnBuynow->property("tag").toString(), QStringLiteral("Web Ranks"));
    EXPECT_TRUE(w->BtnPay->isHidden());
    EXPECT_TRUE(w->NoticeBoard->Silent());
    // The panes start on a blank page, so a document is there at once: the Escape test writes into
    // the board's body straight after building.
    EXPECT_EQ(w->NoticeBoard->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(w->LiveScores->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(w->RightCombo->toolTip(),
              QStringLiteral("Select a player in the recent list, a right in here,  and press grant/revoke"));
    // Row 0 is the header. Columns 0, 1 and 6 have no title; the layout test gives 0 and 6 no
    // width, while column 1 gets 5 percent.
    const char* titles[] = {"", "", "Name", "Town", "Status", "Comments", ""};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Lobby().grid.Text(0, c), QString::fromLatin1(titles[c]));
    EXPECT_EQ(Lobby().grid.Rows(), 1);
    EXPECT_EQ(Lobby().Blockgrid.Text(0, 0), QStringLiteral("Signature"));
    EXPECT_EQ(Lobby().Blockgrid.Text(0, 1), QStringLiteral("Player Name"));
    // The chat socket is bound, towards the chat relay of the servers' address.
    EXPECT_EQ(Lobby().ChatSock.RemotePort(), 3078);
    EXPECT_EQ(Lobby().ChatSock.State(), platform::sckOpen);
    // The local port is not a fixed number, so the check only asks that there is one.
    EXPECT_GT(Lobby().ChatSock.LocalPort(), 0);
    // Labels are as wide as their text in the window's font as it was, and 10.
    for (SkinLabel* b : {w->BtnBlock, w->BtnBuynow, w->BtnPost})
        EXPECT_GE(b->width(), 10 + 8) << b->objectName().toStdString();
    EXPECT_GT(w->BtnBuynow->width(), w->BtnPost->width());
}

TEST_F(LobbyWindowTest, TheStoredPlaceIsCheckedAndAFirstRunStoresWhatItGot) {
    // A first run: 100, 100 twips, 12000 by 9000.
    const int beeps = platform::BeepCount();
    // No place is stored yet, and the missing values must not beep as bad ones do.
    auto w = Build();
    // A twip is 1/1440 inch. At 96 dots an inch a pixel is 15 twips, so 12000 by 9000 twips is 800
    // by 600 pixels.
    const double tpp = w->TwipsPerPixel();
    EXPECT_EQ(platform::BeepCount(), beeps);
    EXPECT_EQ(w->width(), qRound(12000 / tpp));
    EXPECT_EQ(w->height(), qRound(9000 / tpp));
    // What is stored is the place the window got in whole pixels, not the one asked for: at 15
    // twips a pixel, 100 / 15 rounds to 7 pixels, stored as 105.
    EXPECT_EQ(Setting("WRL"), QString::number(qRound(qRound(100 / tpp) * tpp)));
    EXPECT_EQ(Setting("WRW"), QString::number(qRound(w->width() * tpp)));
    EXPECT_EQ(Setting("WRH"), QString::number(qRound(w->height() * tpp)));
    // The old window goes before the next is built; assigning alone would build the new one while
    // the old still lived.
    w.reset();

    // Each value is checked by itself: one out of range beeps once and gives way to 1000, 1000,
    // 12000 or 9000, while the others stay. In the first row top 40000 and width 1000 fail, so two
    // beeps. The third row holds accepted values near the limits: 30720 passes as a top and 750 as
    // a height, where 749 fails. Text that is no number counts as 0 and a fraction becomes a whole
    // number, both without a beep.
    struct Row {
        const char *l, *t, *w, *h;
        int beeps;
        int left, top, width, height;  // twips the window gets
    } rows[] = {
        {"40000", "40000", "1000", "9000", 2, 40000, 1000, 12000, 9000},
        {"61441", "-1", "30721", "749", 4, 1000, 1000, 12000, 9000},
        {"0", "30720", "2000", "750", 0, 0, 30720, 2000, 750},
        {"x", "150.5", "6000.5", "3000", 0, 0, 150, 6000, 3000},
    };
    for (const Row& r : rows) {
        SetPlace(r.l, r.t, r.w, r.h);
        // The beep count runs on through the whole program, so each row compares it with the count
        // just before its own window.
        const int before = platform::BeepCount();
        w = Build();
        EXPECT_EQ(platform::BeepCount() - before, r.beeps) << r.l;
        EXPECT_EQ(w->x(), qRound(r.left / tpp)) << r.l;
        EXPECT_EQ(w->y(), qRound(r.top / tpp)) << r.l;
        EXPECT_EQ(w->width(), qRound(r.width / tpp)) << r.l;
        EXPECT_EQ(w->height(), qRound(r.height / tpp)) << r.l;
        w.reset();
    }
}

TEST_F(LobbyWindowTest, AWindow600HighIsLaidOutAsTheRowsSay) {
    auto w = Build();
    w->resize(800, 600);
    // Qt holds back the resize event of a window that is not shown, so the layout is called
    // directly after each resize.
    w->Form_Resize();
    // The height of a row depends on the font and style, so the expected places below are worked
    // out from it instead of a fixed number.
    const int rowH = w->RecentPlayers->height();
    // Across, the margins and columns add up to the window: 10 + 520 + 10 + 250 + 10 = 800. The
    // button row starts at 10 + 400 + 10 = 420.
    EXPECT_EQ(w->grid->geometry(), QRect(10, 10, 520, 400));
    EXPECT_EQ(w->NoticeBoard->geometry(), QRect(540, 10, 250, 400));
    EXPECT_EQ(w->BtnBlock->pos(), QPoint(10, 420));
    EXPECT_EQ(w->BtnUnblock->x(), 10 + w->BtnBlock->width() + 10);
    // The hidden buttons of a moderator are placed too, each 10 after the one before, so they fit
    // in when a right shows them.
    EXPECT_EQ(w->BtnKick->x(), w->BtnUnBan->x() + w->BtnUnBan->width() + 10);
    EXPECT_EQ(w->BtnBlock->height(), rowH);
    // QRect::right() is the last pixel inside, x + width - 1, hence the + 1 here and below. 530 is
    // the right edge of the grid.
    EXPECT_EQ(w->StatusCombo->geometry().right() + 1, 530);
    // This end of the row is laid from right to left: status list, Buynow, Pay, Chat, with 10
    // between. Pay keeps its place while hidden.
    EXPECT_EQ(w->BtnBuynow->geometry().right() + 1, w->StatusCombo->x() - 10);
    EXPECT_EQ(w->BtnPay->geometry().right() + 1, w->BtnBuynow->x() - 10);
    EXPECT_EQ(w->BtnChat->geometry().right() + 1, w->BtnPay->x() - 10);
    EXPECT_EQ(w->LiveScores->geometry(), QRect(10, 420 + rowH + 10, 520, 138));
    // The message box and the strip of buttons under it share the 138 pixels the live scores have,
    // so a taller strip makes a lower message box and both columns end level.
    EXPECT_EQ(w->MyMessage->geometry(), QRect(540, 420 + rowH + 10, 250, 138 - w->CHATBUTTONS->height()));
    EXPECT_EQ(w->CHATBUTTONS->geometry(), QRect(540, w->MyMessage->geometry().bottom() + 1, 250, w->CHATBUTTONS->height()));
    EXPECT_EQ(w->ColourFrame->geometry().topLeft(), QPoint(540, 420));
    EXPECT_EQ(w->RecentPlayers->geometry(), QRect(10, w->LiveScores->y() + 138 - 30, 260, rowH));
    // The list before it starts at 10 and is 260 wide, and a gap of 10 follows: 280.
    EXPECT_EQ(w->RightCombo->x(), 280);
    // One pixel from the last one inside to the edge, and 10 for the gap, make the 11.
    EXPECT_EQ(w->BtnGrant->x(), w->RightCombo->geometry().right() + 11);
    EXPECT_EQ(w->BtnRevoke->x(), w->BtnGrant->geometry().right() + 11);
    EXPECT_EQ(w->BtnPost->pos(), QPoint(540, w->MyMessage->geometry().bottom() + 1 + 4));
    // Shred follows the last button shown (UnBlock without a moderator's
    // rights), Shout (hidden) after it.
    EXPECT_EQ(w->BtnShred->pos(), QPoint(w->BtnUnblock->geometry().right() + 11, 420));
    EXPECT_EQ(w->BtnShout->x(), w->BtnShred->geometry().right() + 11);
    EXPECT_EQ(w->SmileyBrowser->geometry().bottom(), w->NoticeBoard->geometry().bottom());
    // Places inside the colour strip count from the strip's own left edge. It is 250 wide and the
    // check box ends 2 before its right side.
    EXPECT_EQ(w->SuspendScrollBox->geometry().right() + 1, 250 - 2);
    EXPECT_EQ(w->SuspendScrollBox->y(), 2);
    EXPECT_EQ(w->Smileybutton->geometry().right() + 1 + 3, w->SuspendScrollBox->x());
    // A strip too narrow for the check box's caption in its font:
    // the caption is cut short, whole in the tip, and both stay inside it.
    const QString caption = QStringLiteral("Suspend scrolling (so you can look back through messages)");
    // The smiley button stands left of the check box, so a box at its full width would push it out
    // of the strip; cutting the caption prevents that.
    EXPECT_GE(w->Smileybutton->x(), 0);
    EXPECT_TRUE(w->SuspendScrollBox->text().endsWith(QChar(0x2026))) << w->SuspendScrollBox->text().toStdString();
    EXPECT_EQ(w->SuspendScrollBox->toolTip(), caption);
    // Wide enough: the whole caption at its own width.
    w->resize(1800, 600);
    // The same box must recover from being cut: the full caption returns and the tip, which only
    // repeats a cut caption, goes away.
    w->Form_Resize();
    EXPECT_EQ(w->SuspendScrollBox->text(), caption);
    EXPECT_EQ(w->SuspendScrollBox->size(), w->SuspendScrollBox->sizeHint());
    EXPECT_EQ(w->SuspendScrollBox->geometry().right() + 1, w->ColourFrame->width() - 2);
    EXPECT_TRUE(w->SuspendScrollBox->toolTip().isEmpty());
    // Back to 800 by 600, since the column widths and the stored height below are worked out from
    // that size.
    w->resize(800, 600);
    w->Form_Resize();

    // The visible columns share the grid's whole width.
    const double tpp = w->TwipsPerPixel();
    // Percentages of the grid's width, adding up to 100. Column 2 gets 20 percent of 520 pixels,
    // which is 104 pixels or 1560 twips at 15 twips a pixel.
    const int shares[] = {0, 5, 20, 30, 10, 35, 0};
    int sum = 0;
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(w->GridColumnTwips()[static_cast<size_t>(c)], qRound(520 * tpp * shares[c] / 100.0)) << c;
        sum += w->grid->columnWidth(c);
    }
    // Each column is rounded to whole pixels by itself, so the sum may miss the grid's width by a
    // little.
    EXPECT_NEAR(sum, 520, 3);
    EXPECT_EQ(Setting("WRH"), QString::number(qRound(600 * tpp)));

    // The profile pane halves the grid; row 1 stays below the pane.
    w->PlayerProfile->show();
    // The 400 pixels of the grid are split into 200 for it and 200 for the pane, which starts at
    // 10 + 200 = 210. The button row must not move.
    w->Form_Resize();
    EXPECT_EQ(w->grid->geometry(), QRect(10, 10, 520, 200));
    EXPECT_EQ(w->PlayerProfile->geometry(), QRect(10, 210, 520, 200));
    EXPECT_EQ(w->BtnBlock->y(), 420);

    // Too small for the margins: nothing below zero.
    w->PlayerProfile->hide();
    w->resize(60, 120);
    w->Form_Resize();
    EXPECT_EQ(w->grid->height(), 100);
    EXPECT_EQ(w->NoticeBoard->height(), 0);
    EXPECT_EQ(w->NoticeBoard->width(), 250);  // left as it was (not above 50)
}

// The buttons, lists and boxes of the rows under the grid and the compose
// box: no visible one may lie over another, whatever rights show.
std::vector<QWidget*> RowControls(waiting& w) {
    // A control added to these rows has to be added here too, or the overlap check does not see
    // it.
    return {w.BtnBlock,  w.BtnUnblock,    w.BtnBan,      w.BtnUnBan,   w.BtnKick,  w.BtnChat,
            w.BtnPay,    w.BtnBuynow,     w.StatusCombo, w.RecentPlayers, w.RightCombo, w.BtnGrant,
            w.BtnRevoke, w.BtnPost,       w.BtnShred,    w.BtnShout};
}

// Compares each pair once and names the two that collide, so an empty list means none do.
// Rectangles that only touch do not intersect. Geometry is relative to the parent, so the
// comparison holds for controls with the same parent.
QStringList Overlaps(waiting& w) {
    QStringList out;
    const std::vector<QWidget*> all = RowControls(w);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t k = i + 1; k < all.size(); ++k)
            if (!all[i]->isHidden() && !all[k]->isHidden() && all[i]->geometry().intersects(all[k]->geometry()))
                out << all[i]->objectName() + QStringLiteral(" over ") + all[k]->objectName();
    return out;
}

TEST_F(LobbyWindowTest, ModeratorsControlsShowOnlyWithTheirRightsAndNoControlCoversAnother) {
    auto w = Build();
    // Showing the window must not bring up the controls that were hidden explicitly while it was
    // built.
    w->show();
    const std::vector<QWidget*> moderators{w->BtnBan,   w->BtnUnBan,  w->BtnKick,   w->BtnPay,
                                           w->BtnShout, w->BtnGrant,  w->BtnRevoke, w->RightCombo};
    for (QWidget* c : moderators) EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    // The casts give the list one element type, which a braced list in a range-based for needs.
    for (QWidget* c : {static_cast<QWidget*>(w->BtnBlock), static_cast<QWidget*>(w->BtnChat),
                       static_cast<QWidget*>(w->BtnBuynow), static_cast<QWidget*>(w->BtnPost)})
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    for (const QSize size : {QSize(800, 600), QSize(640, 480), QSize(1280, 900)}) {
        w->resize(size);
        w->Form_Resize();
        // Compared as text, so that a failure prints which controls overlap.
        EXPECT_EQ(Overlaps(*w).join(QStringLiteral(", ")).toStdString(), "") << size.width();
    }

    // A moderator with every right the room grants.
    for (const char* right : {"GRANT^BAN", "GRANT^UNBAN", "GRANT^KICK", "GRANT^SUPER", "GRANT^SHOUT", "GRANT^PAY"})
        Read(QString::fromLatin1(right));
    // The rights are read as the room's messages and show the controls at once. SUPER stands for
    // three of them: Grant, Revoke and the list of rights.
    for (QWidget* c : moderators) EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    // The same sizes again, because now the rows are at their fullest and 640 pixels is the
    // tightest fit.
    for (const QSize size : {QSize(800, 600), QSize(640, 480), QSize(1280, 900)}) {
        w->resize(size);
        w->Form_Resize();
        EXPECT_EQ(Overlaps(*w).join(QStringLiteral(", ")).toStdString(), "") << size.width();
    }
    // The picture is only taken when the variable names a folder; no check depends on it.
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    if (!shots.isEmpty()) {
        w->resize(800, 600);
        w->Form_Resize();
        w->grab().save(QDir(shots).filePath(QStringLiteral("lobby_moderator.png")));
    }

    // Rights taken back hide their controls again.
    for (const char* right : {"REVOKE^BAN", "REVOKE^UNBAN", "REVOKE^KICK", "REVOKE^SUPER"}) Read(QString::fromLatin1(right));
    // PAY and SHOUT were not taken back, so their buttons are left out here.
    for (QWidget* c : {static_cast<QWidget*>(w->BtnBan), static_cast<QWidget*>(w->BtnUnBan),
                       static_cast<QWidget*>(w->BtnKick), static_cast<QWidget*>(w->BtnGrant),
                       static_cast<QWidget*>(w->BtnRevoke), static_cast<QWidget*>(w->RightCombo)})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
}

// The status list shows what the lobby's model holds, from the start and
// after each change; the player's own choice goes back to the model and to
// the room, "Playing" turned into "Away".
TEST_F(LobbyWindowTest, TheStatusListFollowsTheModelAndThePlayersChoiceGoesBack) {
    LobbyModel& model = Lobby().model;
    const QStringList statuses = {"Free", "Busy", "Away", "Playing", "Watching"};
    // Set before the window exists: building has to copy list, choice and enabled state, as no
    // change will be announced for them later.
    model.SetStatusList(statuses);
    model.SetStatusIndex(1);
    model.SetStatusEnabled(false);
    auto w = Build();
    QComboBox& combo = *w->StatusCombo;
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Busy"));
    EXPECT_FALSE(combo.isEnabled());
    model.SetStatusEnabled(true);
    model.SetStatusList({"Free", "Lurk"});
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.count(), 2);
    // A new list drops the old choice. "Busy" is not in it, and index 1 must not silently turn
    // into "Lurk".
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(Queued().isEmpty()) << "the room's own changes are no choice of the player's";

    model.SetStatusList(statuses);
    model.SetStatusIndex(2);
    ctx.room.ConnectedToRoom = true;
    // Down moves from "Away" (2) to "Playing" (3), which the player may not choose. It is turned
    // back into "Away", so the index ends at 2 again, yet STATUS^Away^2 is still queued.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&combo, &down);
    EXPECT_EQ(model.StatusIndex(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Away"));
    // Up lands on "Busy" (1) only if the list itself went back to 2; from 3 it would have reached
    // "Away".
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&combo, &up);
    EXPECT_EQ(model.StatusText(), QStringLiteral("Busy"));
    EXPECT_EQ(Lines(Queued()), Lines({"STATUS^Away^2]", "STATUS^Busy^1]"}));
}

TEST_F(LobbyWindowTest, TheCaptionAndTheRecentPlayersFollowTheModel) {
    LobbyModel& model = Lobby().model;
    // One player is added before building and one after, so both the first fill and the later
    // updates are checked.
    model.AddRecentPlayer(QStringLiteral("7 - Bob - 12:00"));
    auto w = Build();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Internet Play Waiting Room"));
    EXPECT_EQ(w->RecentPlayers->count(), 1);
    model.SetCaption(QStringLiteral("Club"));
    model.AddRecentPlayer(QStringLiteral("8 - Cy - 12:05"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Club"));
    ASSERT_EQ(w->RecentPlayers->count(), 2);
    EXPECT_EQ(w->RecentPlayers->itemText(1), QStringLiteral("8 - Cy - 12:05"));
    // The player's choice in the list is the window's own, and stays.
    w->RecentPlayers->setCurrentIndex(1);
    model.AddRecentPlayer(QStringLiteral("9 - Di - 12:07"));
    EXPECT_EQ(LobbyWin().RecentPlayersText(), QStringLiteral("8 - Cy - 12:05"));
    model.ClearRecentPlayers();
    EXPECT_EQ(w->RecentPlayers->count(), 0);
}

// The room's colours (&HBBGGRR) and font, from the start and after a change;
// a pane sent to a page, also to the same page again; the post controls.
TEST_F(LobbyWindowTest, TheRoomsDressPagesAndPostControlsShowAsTheModelHoldsThem) {
    LobbyModel& model = Lobby().model;
    // The lowest byte is red: 0x0000FF is red and goes to the window, 0x00FF00 is green and goes
    // to the background of the grid and lists.
    model.SetColours(0x0000FF, 0x00FF00);
    model.SetFont(QStringLiteral("Liberation Serif"), 14);
    auto w = Build();
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 0, 0));
    for (QWidget* c : {static_cast<QWidget*>(w->grid), static_cast<QWidget*>(w->RecentPlayers)})
        EXPECT_EQ(c->palette().color(QPalette::Base), QColor(0, 255, 0)) << c->objectName().toStdString();
    EXPECT_EQ(w->StatusCombo->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(w->StatusCombo->font().pointSizeF(), 14.0);
    model.SetColours(0xFF0000, 0x000000);
    model.SetFont(QStringLiteral("Liberation Sans"), 9);
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(w->RecentPlayers->palette().color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_EQ(w->StatusCombo->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(w->StatusCombo->font().pointSizeF(), 9.0);

    // Counts the loads, because the address alone cannot show that the second, equal request was
    // carried out.
    int loads = 0;
    QObject::connect(w->SmileyBrowser, &platform::WebBrowser::DocumentComplete, [&] { ++loads; });
    model.NavigatePane(QStringLiteral("SmileyBrowser"), QStringLiteral("about:blank"));
    model.NavigatePane(QStringLiteral("SmileyBrowser"), QStringLiteral("about:blank"));
    EXPECT_EQ(w->SmileyBrowser->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(loads, 2);

    // Hidden first, so that it is the model's call that brings them back.
    w->BtnPost->hide();
    w->MyMessage->hide();
    model.ShowPostControls();
    EXPECT_FALSE(w->BtnPost->isHidden());
    EXPECT_FALSE(w->MyMessage->isHidden());
}

TEST_F(LobbyWindowTest, EnterPostsOnPressAndClearsOnReleaseWhilePostingByEnterIsOn) {
    auto w = Build();
    // With no setting stored, posting by Enter is on; the rest of the test relies on it.
    ASSERT_TRUE(Lobby().PostOnEnter);
    w->MyMessage->Navigate(QStringLiteral("about:blank"));
    w->MyMessage->Document()->body().setInnerHTML(QStringLiteral("typed"));
    BrowserTimer_Timer();
    // Key 13 is Enter, 0 means no modifier. The press queues the text and leaves the box alone;
    // only the release empties it, so the order of the two calls matters.
    w->Form_KeyDown(13, 0);
    EXPECT_EQ(Lines(Queued()), "POSTMESSAGE^typed^en]");
    // Emptied so that the later checks for an empty queue see only what the following keys add.
    ctx.room.RoomQue.clear();
    w->Form_KeyUp(13, 0);
    EXPECT_FALSE(w->MyMessage->Document()->body().innerHTML().contains(QStringLiteral("typed")));
    // With Shift, Ctrl or Alt neither.
    w->MyMessage->Document()->body().setInnerHTML(QStringLiteral("typed"));
    for (int shift : {1, 2, 4}) {
        w->Form_KeyDown(13, shift);
        w->Form_KeyUp(13, shift);
    }
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_TRUE(w->MyMessage->Document()->body().innerHTML().contains(QStringLiteral("typed")));

    // F10 twice: off, then on again, a box each time.
    w->Form_KeyUp(121, 0);
    EXPECT_FALSE(Lobby().PostOnEnter);
    // Stored in lower case, the one spelling that building the window reads as on.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("PostOnEnter"), QString()), QStringLiteral("false"));
    w->Form_KeyDown(13, 0);
    w->Form_KeyUp(13, 0);
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_TRUE(w->MyMessage->Document()->body().innerHTML().contains(QStringLiteral("typed")));
    w->Form_KeyUp(121, 0);
    EXPECT_TRUE(Lobby().PostOnEnter);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("PostOnEnter"), QString()), QStringLiteral("true"));
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Post with Enter is now off"));
    EXPECT_EQ(window.boxes[1].prompt, QStringLiteral("Post with Enter is now on"));
    EXPECT_EQ(window.boxes[1].title, QString());
}

TEST_F(LobbyWindowTest, KeysReachTheWindowFromTheControlWithTheFocus) {
    auto w = Build();
    w->show();
    w->activateWindow();
    w->MyMessage->setFocus();
    // The focus arrives through the event loop, so it is waited for; without it the keys below
    // would prove nothing.
    ASSERT_TRUE(Until([&] { return QApplication::focusWidget() == w->MyMessage; }, kMustComeMs));
    w->MyMessage->Navigate(QStringLiteral("about:blank"));
    w->MyMessage->Document()->body().setInnerHTML(QStringLiteral("typed"));
    BrowserTimer_Timer();
    // Both events go to the message box, not to the window, and must still reach the window's key
    // handlers. Return comes through as 13, and F12 with Shift as a key with a modifier.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F12, Qt::ShiftModifier);
    QApplication::sendEvent(w->MyMessage, &press);
    QApplication::sendEvent(w->MyMessage, &release);
    EXPECT_EQ(Lines(Queued()), "POSTMESSAGE^typed^en]");
    EXPECT_FALSE(w->Invert->isHidden());
}

TEST_F(LobbyWindowTest, F12ShowsInvertOnlyWithAModifier) {
    auto w = Build();
    // 123 is F12; 2 is Ctrl.
    w->Form_KeyUp(123, 0);
    EXPECT_TRUE(w->Invert->isHidden());
    w->Form_KeyUp(123, 2);
    EXPECT_FALSE(w->Invert->isHidden());
}

TEST_F(LobbyWindowTest, EscapeWritesTheBoardPageOrReportsWhyNot) {
    QTemporaryDir folder;
    // The file name is put straight after the folder, so the folder has to end with a slash.
    Shared().ProgramFolder = folder.path() + QLatin1Char('/');
    auto w = Build();
    w->NoticeBoard->Document()->body().setInnerHTML(QStringLiteral("<div id=\"p1\">hi</div>"));
    // 27 is Escape. It writes the whole page, not just the body, as UTF-8 with one line end after
    // it.
    w->Form_KeyDown(27, 0);
    QFile f(folder.path() + QStringLiteral("/nb.htm"));
    // Opened without text mode, so the carriage return of the line end stays in what is read and
    // can be compared.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), (w->NoticeBoard->Document()->documentElement().outerHTML() + QStringLiteral("\r\n")).toUtf8());
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Wrote noticebard to ") + Shared().ProgramFolder + QStringLiteral("nb.htm'"));
    EXPECT_EQ(window.boxes[0].title, QString());

    // A folder that cannot be written: reported, not shown, no box.
    Shared().ProgramFolder = folder.path() + QStringLiteral("/missing/");
    w->Form_KeyDown(27, 0);
    // Still the one box of the first, successful write.
    EXPECT_EQ(window.boxes.size(), 1u);
    EXPECT_TRUE(Reports().contains(QStringLiteral(" in waiting.Form_KeyDown")));
}

}  // namespace
