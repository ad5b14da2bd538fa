// What a new player meets, played as one plays it: the built program on a
// fresh data folder, on a display of its own, driven by real mouse clicks and
// key presses (xdotool), its screens looked at. One test per path. A picture
// of each step goes to FELTMARK_SHOTS when that names a folder.
//
// Nothing here waits a fixed time for the program to act: every step waits
// for what it needs (a window, a file the program writes, the pointer held or
// let go, a picture that has come to rest) until a deadline, so a slow machine
// only makes the run longer.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <iostream>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "platform/system/volume_serial.h"
#include "player_session.h"
#include "program_screens.h"
#include "support/server_process.h"

namespace {

using namespace screens;

class NewPlayerWalkThrough : public ::testing::Test {
protected:
    // As `make run` does, a local web server answers the chat, help and
    // account pages. Each test program runs its own on a port of its own
    // (the program's settings name it before its first start, as a LAN
    // player's do): the walk-through's paths run side by side, and a server
    // one of them shared would stop with it. Only the web service, so that
    // no result server answers the stakes (a game for points at a fresh
    // rating always meets the poor-match box) and no relay or room server
    // answers a player on line.
    static void SetUpTestSuite() {
        webData = new QTemporaryDir;
        web = new ServerProcess;
        // Its room list leads to a port where no room server listens: one
        // the system just gave out and took back.
        QTcpServer free;
        free.listen(QHostAddress::LocalHost, 0);
        const quint16 roomPort = free.serverPort();
        free.close();
        if (!web->Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                        {QStringLiteral("--web"), QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--web-port"),
                         QStringLiteral("0"), QStringLiteral("--room-port"), QString::number(roomPort),
                         QStringLiteral("--data"), webData->path()}))
            std::cerr << "no local web server: " << web->Output().toStdString() << '\n';
    }
    static void TearDownTestSuite() {
        delete web;  // stopped by its process id
        web = nullptr;
        delete webData;
        webData = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(session.DisplayUp()) << "no virtual display (Xvfb)";
        session.SetPictureNames(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_GT(web->Port(QStringLiteral("web")), 0) << "no local web server";
        Store(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(web->Port(QStringLiteral("web"))));
    }

    void TearDown() override {
        if (HasFailure()) {
            session.Save(session.Screen(), QStringLiteral("failed"));
            std::cerr << "---- the program's log (end) ----\n"
                      << session.Log().right(3000).toStdString() << "\n---- the program's output (end) ----\n"
                      << session.ProgramOutput().right(3000).toStdString() << "\n---- the display ----\n"
                      << session.DisplayReport().toStdString() << "\n---- windows ----\n";
            for (const QString& id : session.Windows(QStringLiteral(".")))
                std::cerr << id.toStdString() << '\n';
        }
        session.StopProgram();
        // No press of the whole path fell into a mode without a branch.
        EXPECT_FALSE(session.Log().contains(QStringLiteral("Unhandled mode"))) << session.Log().toStdString();
    }

    // Starts the program and answers the start screens up to the welcome
    // question; on the first start the language chooser comes first.
    void Start(bool first) {
        ASSERT_TRUE(session.StartProgram());
        if (first) {
            const QRect language = session.WaitForWindow(QStringLiteral("^Language$"), PlayerSession::kFirstWindowMs);
            ASSERT_FALSE(language.isEmpty()) << "no language chooser on the first start";
            Shot(QStringLiteral("language"));
            session.Click(language.topLeft() + kEnglish);
        }
        const QRect start = session.WaitForWindow(kStartScreen, PlayerSession::kFirstWindowMs);
        ASSERT_FALSE(start.isEmpty()) << "no start screen";
        EXPECT_TRUE(session.Windows(QStringLiteral("^Language$")).isEmpty()) << "the language is asked again";
        Shot(QStringLiteral("start-screen"));
        // Play stays disabled while the start screen checks for updates:
        // it is pressed until the screen closes, each press given time to
        // take (the button's pressed look lasts a fifth of a second).
        const QPoint play = start.topLeft() + kPlay;
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            // A press taken late must not be followed by one on what is
            // under the closed screen.
            if (session.Windows(kStartScreen).isEmpty()) return true;
            session.Click(play);
            return session.WaitForNoWindow(kStartScreen, 2000);
        })) << "Play did not close the start screen";
        main = session.MainWindow();
        ASSERT_FALSE(main.isEmpty()) << "no main window titled with the version";
        ASSERT_FALSE(session.WaitForWindow(kWelcome).isEmpty()) << "no welcome question";
    }

    // The views of the default layout in screen pixels, drawn in a little so
    // that no edge is counted.
    QRect Fraction(double l, double t, double r, double b) const {
        const QRect a = main.adjusted(0, kMenuBar, 0, 0);
        return QRect(QPoint(a.left() + static_cast<int>(l * a.width()), a.top() + static_cast<int>(t * a.height())),
                     QPoint(a.left() + static_cast<int>(r * a.width()), a.top() + static_cast<int>(b * a.height())))
            .adjusted(6, 6, -6, -6);
    }
    QRect Overhead() const { return Fraction(0.02, 0.02, 0.30, 0.28); }
    QRect CueCam() const { return Fraction(0.02, 0.42, 0.98, 0.98); }

    QImage Shot(const QString& name) {
        const QImage picture = session.Screen();
        session.Save(picture, name);
        return picture;
    }

    // The picture once the views have come to rest (the automatic camera
    // glides), saved under name.
    QImage Settled(const QString& name) {
        const QRect views = Overhead().united(CueCam());
        // While the views are being rebuilt the area is blank for a while.
        QImage last;
        EXPECT_TRUE(PlayerSession::WaitUntil([&] {
            last = session.Screen();
            return pictures::ClothShare(last, views) > 0.02;
        })) << "the views show no table";
        PlayerSession::WaitUntil([&] {
            const QImage next = session.Screen();
            const bool still = pictures::Changed(last, next, views) < views.width() * views.height() / 400;
            last = next;
            return still;
        });
        session.Save(last, name);
        return last;
    }

    // The views are made again from a layout: the drawing area is rebuilt
    // (its log says when) and the pictures come to rest.
    int Rebuilds() const { return static_cast<int>(session.Log().count(QStringLiteral("Made Resources"))); }
    QImage Rebuilt(int before, const QString& name) {
        EXPECT_TRUE(PlayerSession::WaitUntil([&] { return Rebuilds() > before; })) << "the views were not rebuilt";
        return Settled(name);
    }

    // The whole table, its six pockets with it, inside the Overhead: plenty
    // of cloth, and the cloth's edges inside the view, not cut off by it.
    void ExpectWholeTableInOverhead(const QImage& picture, const QString& what) {
        const QRect view = Overhead();
        EXPECT_GT(pictures::ClothShare(picture, view), 0.3) << what.toStdString();
        const QRect cloth = pictures::ClothBox(picture, view);
        EXPECT_GT(cloth.left(), view.left() + 2) << what.toStdString();
        EXPECT_LT(cloth.right(), view.right() - 2) << what.toStdString();
        EXPECT_GT(cloth.top(), view.top() + 2) << what.toStdString();
        EXPECT_LT(cloth.bottom(), view.bottom() - 2) << what.toStdString();
    }
    // The Cue Cam looks at the table, not at a cushion from outside it.
    void ExpectCueCamOnTable(const QImage& picture, const QString& what) {
        EXPECT_GT(pictures::ClothShare(picture, CueCam()), 0.12) << what.toStdString();
    }

    void Choose(const QPoint& button) {
        const QRect box = session.WaitForWindow(kWelcome);
        ASSERT_FALSE(box.isEmpty());
        session.Click(box.topLeft() + button);
        ASSERT_TRUE(session.WaitForNoWindow(kWelcome));
    }
    // Answers a box by one of its buttons once it shows.
    void Answer(const QString& title, const QPoint& button) {
        const QRect box = session.WaitForWindow(title);
        ASSERT_FALSE(box.isEmpty()) << "no box " << title.toStdString();
        session.Click(box.topLeft() + button);
        ASSERT_TRUE(session.WaitForNoWindow(title));
    }

    // Ball in hand in the D: the pointer over a point of the D in the
    // Overhead (the table lies with its baulk end to the right), the white
    // following it, and a click. The picture with the white placed goes to
    // placed when given.
    void PlaceWhiteInD(QImage* placed = nullptr) {
        const QImage before = Settled(QStringLiteral("ball-in-hand"));
        const QRect cloth = pictures::ClothBox(before, Overhead());
        const QPoint inD(cloth.right() - static_cast<int>(0.16 * cloth.width()), cloth.center().y());
        // The first report over a view makes it the current one; the next
        // ones move the white. Quick moves may reach the program as one, so
        // the pointer is nudged until the white is seen to follow.
        session.MoveTo(cloth.center());
        Settled(QStringLiteral("pointer-in-overhead"));
        int nudge = 0;
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            session.MoveTo(inD + QPoint(0, nudge++ % 2));
            const QPoint white = pictures::WhiteBall(session.Screen(), Overhead(), 2);
            return white.x() >= 0 && (white - inD).manhattanLength() < 8;
        })) << "the white does not follow the pointer in the D";
        session.ClickHere();
        const QImage picture = Settled(QStringLiteral("white-placed"));
        if (placed) *placed = picture;
    }

    // The pointer is held at the centre of the view while the cue is swung:
    // a nudge of one pixel is taken back (however long the program takes).
    bool PointerHeld() {
        const QPoint nudged = session.Pointer() + QPoint(1, 0);
        session.MoveBy(1, 0);
        return PlayerSession::WaitUntil([&] { return session.Pointer() != nudged; }, 10000);
    }
    // The pointer is free again: put aside, it stays there once the program
    // has drawn on (a cancel taken late may still pull it back once).
    bool PointerFree(const QString& name) {
        const QPoint away = CueCam().topLeft() + QPoint(20, 20);
        return PlayerSession::WaitUntil([&] {
            session.MoveTo(away);
            Settled(name);
            return session.Pointer() == away;
        });
    }

    // A click on the white in view: the ball to strike (the release chooses
    // the chalk spot), and the cue is swung with the pointer held. The
    // pointer first rests in the view (so that it is the current one) and
    // then on the ball, each until the picture has come to rest, so the two
    // moves reach the program apart.
    void PickWhite(const QRect& view, const QString& name) {
        session.MoveTo(view.center() + QPoint(0, view.height() / 4));
        const QImage picture = Settled(name);
        // The ball is a few pixels across in the Overhead, tens in the Cue Cam.
        const QPoint white = pictures::WhiteBall(picture, view, view == Overhead() ? 2 : 6);
        ASSERT_GE(white.x(), 0) << "no white ball in the view";
        session.MoveTo(white);
        Settled(name + QStringLiteral("-over-white"));
        session.ClickHere();
        ASSERT_TRUE(PlayerSession::WaitUntil([&] { return PointerHeld(); })) << "the cue is not swung";
    }

    // The cue drawn back for power, the pointer moved along the cue away
    // from the ball (down in the Cue Cam, to the right in the Overhead with
    // the reds to the left), until the view shows it drawn: a move that
    // reaches the program while it still puts the held pointer back from the
    // last one is lost, and the player moves again.
    void DrawBack(const QRect& view) {
        const QPoint back = view == Overhead() ? QPoint(20, 0) : QPoint(0, 20);
        const QImage aimed = Settled(QStringLiteral("aimed"));
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            session.MoveBy(back.x(), back.y());
            return PlayerSession::WaitUntil(
                [&] { return pictures::Changed(aimed, session.Screen(), view) > view.width() * view.height() / 2000; },
                15000);
        })) << "the cue is not drawn back";
        Settled(QStringLiteral("drawn-back"));
    }

    // One click strikes: the state before the shot is kept (ar.dat) and, for
    // a person's shot, for the retake (retake.dat).
    void Strike() {
        const qint64 ar = session.Stamp(QStringLiteral("ar.dat"));
        const qint64 retake = session.Stamp(QStringLiteral("retake.dat"));
        const auto struck = [&] {
            return session.Stamp(QStringLiteral("ar.dat")) != ar && session.Stamp(QStringLiteral("retake.dat")) != retake;
        };
        session.ClickHere();
        // On a slow machine the program may take the press and the release
        // so far apart that the click counts as a drag of the spin: the cue
        // stays swung, the pointer held, and the player clicks again.
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            if (PlayerSession::WaitUntil(struck, 20000)) return true;
            if (PointerHeld()) session.ClickHere();
            return false;
        })) << "the click did not strike";
        Shot(QStringLiteral("struck"));
    }

    // The computer strikes: ar.dat is written again, retake.dat is not.
    void ComputerReplies() {
        const qint64 ar = session.Stamp(QStringLiteral("ar.dat"));
        const qint64 retake = session.Stamp(QStringLiteral("retake.dat"));
        ASSERT_TRUE(PlayerSession::WaitUntil([&] { return session.Stamp(QStringLiteral("ar.dat")) != ar; }))
            << "the computer did not reply";
        EXPECT_EQ(session.Stamp(QStringLiteral("retake.dat")), retake);
        Shot(QStringLiteral("computer-struck"));
    }

    // A game for fun up to the player's first shot from the Cue Cam and the
    // computer's reply; the picture with the white placed goes to placed.
    void PlayFirstShotForFun(QImage* placed = nullptr) {
        ASSERT_NO_FATAL_FAILURE(Choose(kForFun));
        ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD(placed));
        ASSERT_NO_FATAL_FAILURE(PickWhite(CueCam(), QStringLiteral("pick-in-cue-cam")));
        ASSERT_NO_FATAL_FAILURE(DrawBack(CueCam()));
        ASSERT_NO_FATAL_FAILURE(Strike());
        ASSERT_NO_FATAL_FAILURE(ComputerReplies());
        // The player's turn comes once the computer's shot has come to rest.
        Settled(QStringLiteral("after-reply"));
    }

    // Writes a setting into the data folder, as the program keeps it.
    void Store(const QString& key, const QString& value) {
        QDir().mkpath(session.DataFolder());
        FoundationState state;
        state.Volserial = platform::VolumeSerial();
        state.temppath = session.DataFolder();
        InstallFoundationState(&state);
        ClsHive hive;
        if (QFileInfo::exists(session.DataFolder() + QStringLiteral("hive.dat")))
            hive.LoadFile(session.DataFolder() + QStringLiteral("hive.dat"));
        hive.SetValue(key, value);
        InstallFoundationState(nullptr);
    }

    // The settings the program left in its data folder.
    QString Stored(const QString& key) {
        FoundationState state;
        state.Volserial = platform::VolumeSerial();
        InstallFoundationState(&state);
        ClsHive hive;
        QString value;
        try {
            hive.LoadFile(session.DataFolder() + QStringLiteral("hive.dat"));
            value = hive.GetValue(key, QStringLiteral("<none>"));
        } catch (...) {
            value = QStringLiteral("<unreadable>");
        }
        InstallFoundationState(nullptr);
        return value;
    }

    static inline QTemporaryDir* webData = nullptr;
    static inline ServerProcess* web = nullptr;
    PlayerSession session;
    QRect main;
};

TEST_F(NewPlayerWalkThrough, TheFirstStartAsksTheLanguageThenHowToPlay) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const QImage first = Settled(QStringLiteral("first-welcome"));
    ExpectWholeTableInOverhead(first, QStringLiteral("first start"));
    ExpectCueCamOnTable(first, QStringLiteral("first start"));
}

TEST_F(NewPlayerWalkThrough, ForFunAShotFromTheCueCamAndTheComputersReply) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(PlayFirstShotForFun());
    ExpectCueCamOnTable(session.Screen(), QStringLiteral("after the reply"));
}

TEST_F(NewPlayerWalkThrough, ForPointsAtEveryLevelLeadsBackToTheWelcome) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // The Skill Level menu, sixth on the bar: its five levels in order.
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(session.Menu(kSkillMenu, Item(level)));
        Settled(QStringLiteral("level"));
        ASSERT_NO_FATAL_FAILURE(Choose(kForPoints));
        // Either a game starts or the box of a poor match leads back to the
        // question; never a state where nothing answers.
        const QRect box = session.WaitForWindow(QStringLiteral("^Poor Match$"));
        ASSERT_FALSE(box.isEmpty()) << "no answer to the choice";
        Shot(QStringLiteral("poor-match"));
        session.Click(box.topLeft() + kOk);
        ASSERT_FALSE(session.WaitForWindow(kWelcome).isEmpty()) << "nothing leads on after the poor match";
    }
    // And the way on works: a game for fun starts from there.
    ASSERT_NO_FATAL_FAILURE(Choose(kForFun));
    ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD());
}

TEST_F(NewPlayerWalkThrough, WithAGuestAShotFromTheOverhead) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Choose(kGuest));
    ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD());
    ASSERT_NO_FATAL_FAILURE(PickWhite(Overhead(), QStringLiteral("pick-in-overhead")));
    ASSERT_NO_FATAL_FAILURE(DrawBack(Overhead()));
    ASSERT_NO_FATAL_FAILURE(Strike());
}

// A new player has no id and no name yet: the choice opens the account
// page, which signs the installation in at the local web server and offers
// the name form. The player chooses a name, goes to the waiting room and
// picks the room on the list; no room server answers there (nor the relay):
// the boxes say so, and once they are answered the white in hand on this
// table is played.
TEST_F(NewPlayerWalkThrough, OnLineWithNoRoomReachableSaysSoAndLeadsOn) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Choose(kOnLine));
    const QRect account = session.WaitForWindow(QStringLiteral("^My Account$"));
    ASSERT_FALSE(account.isEmpty()) << "no account page for a new player";
    // The sign-in answered: the data folder's settings hold the id the server made.
    EXPECT_TRUE(PlayerSession::WaitUntil([&] {
        const QString id = Stored(QStringLiteral("ID"));
        return !id.startsWith(QLatin1Char('<')) && !id.isEmpty();
    })) << "the account page did not sign in";
    // The name form: the name field, the handicap list and Choose, each a
    // field on the page, none of them a link.
    QList<QRect> fields;
    QImage page;
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        page = session.Screen();
        fields = pictures::Fields(page, account);
        return fields.size() == 3;
    })) << "no name form on the account page";
    EXPECT_TRUE(pictures::Links(page, account).isEmpty()) << "the form's fields show as links";
    session.Save(page, QStringLiteral("account-page"));
    const QRect nameField = fields[0], handList = fields[1], choose = fields[2];
    // A name no other account of a shared server has, typed into the field:
    // it shows there (far more than the text cursor changes).
    const QString name = QStringLiteral("Walker%1").arg(QCoreApplication::applicationPid() % 100000);
    session.Click(nameField.center());
    session.Type(name);
    const QRect inside = nameField.adjusted(3, 3, -3, -3);
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        return pictures::Changed(page, session.Screen(), inside) > 4 * inside.height();
    })) << "the typed name does not show in the field";
    Shot(QStringLiteral("name-typed"));
    // The handicap: the list opens below its field and the player picks
    // "Yes", its second line.
    const QStringList closed = session.AllWindows();
    session.Click(handList.center());
    const QString list = session.WaitForNewWindow(closed);
    ASSERT_FALSE(list.isEmpty()) << "the handicap list does not open";
    Shot(QStringLiteral("handicap-list"));
    const QRect lines = session.Geometry(list);
    session.Click(QPoint(lines.center().x(), lines.top() + 3 * lines.height() / 4));
    ASSERT_TRUE(PlayerSession::WaitUntil([&] { return !session.AllWindows().contains(list); }))
        << "the handicap list stays open";
    Shot(QStringLiteral("handicap-picked"));
    session.Click(choose.center());
    // The program writes the name, then the handicap, one setting at a time:
    // wait for the last of them before reading any.
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        return Stored(QStringLiteral("Name")) == name && Stored(QStringLiteral("SetName")) == QStringLiteral("Done") &&
               Stored(QStringLiteral("hand")) != QStringLiteral("<none>");
    })) << "the chosen name did not reach the settings";
    EXPECT_EQ(Stored(QStringLiteral("hand")), QStringLiteral("True")) << "the handicap picked did not reach the settings";
    // The page now leads to the waiting room, which lists the rooms.
    QList<QPoint> links;
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        page = session.Screen();
        links = pictures::Links(page, account);
        return links.size() == 1;
    })) << "no way to the waiting room on the account page";
    EXPECT_TRUE(pictures::Fields(page, account).isEmpty()) << "the name form stays once the name is chosen";
    Shot(QStringLiteral("name-chosen"));
    session.Click(links[0]);
    const QRect chooser = session.WaitForWindow(QStringLiteral("^Choose your room$"));
    ASSERT_FALSE(chooser.isEmpty()) << "no room chooser";
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        links = pictures::Links(session.Screen(), chooser);
        return !links.isEmpty();
    })) << "no room on the list";
    Shot(QStringLiteral("room-list"));
    session.Click(links[0]);
    // The lobby opens and tries the relay, then the room server: once both
    // attempts at the room are over (the login is queued), the room's
    // failure is told in its box.
    ASSERT_TRUE(PlayerSession::WaitUntil([&] { return session.Log().contains(QStringLiteral("Introducing")); }))
        << "the lobby did not try the room";
    ASSERT_FALSE(session.WaitForWindow(QStringLiteral("^Network Error$")).isEmpty()) << "no word of the room's failure";
    // The lobby stands over the boxes: the player drags it aside.
    Shot(QStringLiteral("lobby"));
    for (const QString& id : session.Windows(QStringLiteral("Vantor|Waiting Room|^Loading$")))
        session.MoveWindow(id, QPoint(main.right() + 1, main.top()));
    Settled(QStringLiteral("network-error"));
    // Every box answered by its OK (the relay's own box too, when no relay
    // answered either).
    const QString boxes = QStringLiteral("^(Network Error|Can't connect)$");
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        const QStringList open = session.Windows(boxes);
        if (open.isEmpty()) return true;
        session.Click(session.Geometry(open.first()).topLeft() + kOk);
        PlayerSession::WaitUntil([&] { return session.Windows(boxes).size() < open.size(); }, 10000);
        return false;
    })) << "the boxes do not close";
    ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD());
    ASSERT_NO_FATAL_FAILURE(PickWhite(CueCam(), QStringLiteral("on-line-pick")));
    ASSERT_NO_FATAL_FAILURE(DrawBack(CueCam()));
    ASSERT_NO_FATAL_FAILURE(Strike());
}

TEST_F(NewPlayerWalkThrough, CancellingTheAimByRightClickAndEsc) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Choose(kForFun));
    ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD());
    ASSERT_NO_FATAL_FAILURE(PickWhite(CueCam(), QStringLiteral("pick-for-right-click")));
    session.ClickHere(3);
    ASSERT_TRUE(PointerFree(QStringLiteral("right-click-cancelled"))) << "a right click did not cancel the aim";
    ASSERT_NO_FATAL_FAILURE(PickWhite(CueCam(), QStringLiteral("pick-for-escape")));
    session.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(PointerFree(QStringLiteral("escape-cancelled"))) << "Esc did not cancel the aim";
    // Back to picking the ball: a new pick swings the cue again, and nothing
    // was struck on the way (a click while still aiming would have).
    ASSERT_NO_FATAL_FAILURE(PickWhite(CueCam(), QStringLiteral("pick-again")));
    EXPECT_EQ(session.Stamp(QStringLiteral("ar.dat")), 0);
}

TEST_F(NewPlayerWalkThrough, BackspaceRetakesThePlayersOwnShot) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    QImage placed;
    ASSERT_NO_FATAL_FAILURE(PlayFirstShotForFun(&placed));
    const qint64 ar = session.Stamp(QStringLiteral("ar.dat"));
    session.MoveTo(CueCam().center());
    session.Key(QStringLiteral("BackSpace"));
    const QRect view = Overhead();
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        return pictures::Changed(placed, session.Screen(), view) < view.width() * view.height() / 200;
    })) << "the table is not as it stood before the player's shot";
    Settled(QStringLiteral("retaken"));
    // The computer did not take its shot again.
    EXPECT_EQ(session.Stamp(QStringLiteral("ar.dat")), ar);
}

TEST_F(NewPlayerWalkThrough, AConcessionEndsTheFrameAndNewGameStartsTheNext) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(PlayFirstShotForFun());
    const QImage playing = Settled(QStringLiteral("before-concession"));
    ASSERT_TRUE(session.Menu(kGameMenu, kConcedeItem));
    ASSERT_NO_FATAL_FAILURE(Answer(QStringLiteral("^Concede$"), kYes));
    // The views tell the end of the frame (the game-over and result words
    // across the middle of the Cue Cam) without the pointer being moved.
    const QRect view = CueCam();
    const QRect words(view.center().x() - 100, view.top() + view.height() * 3 / 10, 200, view.height() * 4 / 10);
    EXPECT_TRUE(PlayerSession::WaitUntil([&] {
        return pictures::Changed(playing, session.Screen(), words) > words.width() * words.height() / 100;
    })) << "the views still show the frame in play";
    Shot(QStringLiteral("conceded"));
    // The frame is over: "New Game" (only offered between frames once the
    // break is played) asks again how to play, on a fresh rack.
    ASSERT_TRUE(session.Menu(kFileMenu, kNewGameItem));
    ASSERT_FALSE(session.WaitForWindow(kWelcome).isEmpty()) << "no next frame after the concession";
    ExpectWholeTableInOverhead(Settled(QStringLiteral("next-frame")), QStringLiteral("next frame"));
}

// A click in the gap between two views is on no view: it picks nothing up
// and holds no pointer, and the menus answer the next click.
TEST_F(NewPlayerWalkThrough, AClickBetweenViewsDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Choose(kForFun));
    ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD());
    // The Cue Cam was the last view under the pointer; then the gap between
    // the help line and the Cue Cam, at 0.41 of the drawing area's height.
    session.MoveTo(CueCam().center());
    Settled(QStringLiteral("pointer-on-cue-cam"));
    const QRect area = main.adjusted(0, kMenuBar, 0, 0);
    const QPoint gap(area.center().x(), area.top() + static_cast<int>(0.41 * area.height()));
    session.MoveTo(gap);
    session.ClickHere();
    EXPECT_TRUE(PointerFree(QStringLiteral("gap-clicked"))) << "the click in the gap holds the pointer";
    ASSERT_TRUE(session.Menu(kFileMenu, kNewGameItem));
    EXPECT_FALSE(session.WaitForWindow(kWelcome).isEmpty()) << "the menu did not answer after the gap click";
    EXPECT_EQ(session.Stamp(QStringLiteral("ar.dat")), 0) << "the gap click struck";
}

// Help, On-Line Help opens the help page of the program's web server, which
// answers it: how to aim and strike and the rules of the games.
TEST_F(NewPlayerWalkThrough, TheOnLineHelpPageAnswers) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Choose(kForFun));
    ASSERT_TRUE(session.Menu(kHelpMenu, kOnLineHelpItem));
    QString address;
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        const QStringList opened = session.OpenedAddresses();
        address = opened.isEmpty() ? QString() : opened.last();
        return !address.isEmpty();
    })) << "no page was opened";
    EXPECT_TRUE(address.endsWith(QStringLiteral("/help.htm"))) << address.toStdString();
    const QUrl url(address);
    QTcpSocket http;
    http.connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    ASSERT_TRUE(http.waitForConnected(5000)) << address.toStdString();
    http.write("GET " + url.path().toLatin1() + " HTTP/1.1\r\nHost: " + url.host().toLatin1() + "\r\n\r\n");
    QByteArray reply;
    PlayerSession::WaitUntil([&] {
        http.waitForReadyRead(200);
        reply += http.readAll();
        return reply.contains("</html>");
    }, 10000);
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.left(200).toStdString();
    EXPECT_TRUE(reply.contains("Aiming and striking")) << reply.left(400).toStdString();
}

TEST_F(NewPlayerWalkThrough, NewGamePoolAndNineBall) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Choose(kForFun));
    ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD());
    // New Game before the break: the question comes again.
    ASSERT_TRUE(session.Menu(kFileMenu, kNewGameItem));
    ASSERT_FALSE(session.WaitForWindow(kWelcome).isEmpty()) << "New Game does not start a game";
    for (const auto& [game, item] : {std::pair{"p", kPoolItem}, std::pair{"9", kNineBallItem}}) {
        SCOPED_TRACE(game);
        const QStringList asked = session.Windows(kWelcome);
        ASSERT_TRUE(session.Menu(kGameMenu, item));
        // The question is asked afresh for the new game.
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            const QStringList now = session.Windows(kWelcome);
            return !now.isEmpty() && now != asked;
        })) << "no new game of the type chosen";
        const QImage picture = Settled(QStringLiteral("game-") + QString::fromLatin1(game));
        ExpectWholeTableInOverhead(picture, QString::fromLatin1(game));
        ExpectCueCamOnTable(picture, QString::fromLatin1(game));
    }
}

TEST_F(NewPlayerWalkThrough, EveryLayoutShowsTheTable) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Choose(kForFun));
    ASSERT_NO_FATAL_FAILURE(PlaceWhiteInD());
    // The number keys 1 to 5, then the Layout menu's three layouts and Reset.
    for (const char* key : {"2", "3", "4", "5", "1"}) {
        SCOPED_TRACE(key);
        const int rebuilds = Rebuilds();
        session.MoveTo(CueCam().center());
        session.Key(QString::fromLatin1(key));
        const QImage picture = Rebuilt(rebuilds, QStringLiteral("layout-key-") + QString::fromLatin1(key));
        ExpectWholeTableInOverhead(picture, QStringLiteral("key ") + QString::fromLatin1(key));
        ExpectCueCamOnTable(picture, QStringLiteral("key ") + QString::fromLatin1(key));
    }
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        const int rebuilds = Rebuilds();
        ASSERT_TRUE(session.Menu(kLayoutMenu, Item(item)));
        const QImage picture = Rebuilt(rebuilds, QStringLiteral("layout-item-") + QString::number(item + 1));
        ExpectWholeTableInOverhead(picture, QStringLiteral("item ") + QString::number(item + 1));
        ExpectCueCamOnTable(picture, QStringLiteral("item ") + QString::number(item + 1));
    }
}

TEST_F(NewPlayerWalkThrough, QuittingAndASecondStartWithTheSettingsLeft) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // Left on the second layout, with the colour-blind aid ticked.
    const int rebuilds = Rebuilds();
    session.MoveTo(main.center());
    session.Key(QStringLiteral("2"));
    Rebuilt(rebuilds, QStringLiteral("left-on-layout-2"));
    ASSERT_TRUE(session.Menu(kAidsMenu, Item(0)));  // Colour Blind
    // The File menu from the keyboard: Alt+F opens it, x is Exit's letter.
    const QStringList closed = session.AllWindows();
    session.Key(QStringLiteral("alt+f"));
    ASSERT_FALSE(session.WaitForNewWindow(closed).isEmpty()) << "Alt+F did not open the File menu";
    Shot(QStringLiteral("file-menu-by-alt-f"));
    session.Key(QStringLiteral("x"));
    ASSERT_NO_FATAL_FAILURE(Answer(QStringLiteral("^Exit program \\?$"), kYes));
    ASSERT_TRUE(session.WaitForExit()) << "the program did not end";
    EXPECT_EQ(Stored(QStringLiteral("lang")), QStringLiteral("English.txt"));
    EXPECT_EQ(Stored(QStringLiteral("layout")), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("Colourblind")), QStringLiteral("yes"));

    ASSERT_NO_FATAL_FAILURE(Start(false));
    // On a busy machine the views are drawn one after another, and the
    // Cue Cam's table alone can look settled: the Overhead is waited for.
    EXPECT_TRUE(PlayerSession::WaitUntil([&] { return pictures::ClothShare(session.Screen(), Overhead()) > 0.3; }))
        << "the Overhead shows no table";
    const QImage second = Settled(QStringLiteral("second-start"));
    ExpectWholeTableInOverhead(second, QStringLiteral("second start"));
    ExpectCueCamOnTable(second, QStringLiteral("second start"));
    EXPECT_EQ(Stored(QStringLiteral("layout")), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("Colourblind")), QStringLiteral("yes"));
}

}  // namespace
