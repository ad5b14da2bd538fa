// Two players meet in the waiting room and play, each with the built
// program as a process of its own, side by side on one virtual display,
// each on its own data and settings folders, against the servers and relay
// programs (all stopped by their process ids). Everything is done as people
// do it: real clicks and keys through xdotool, the screens looked at. Both
// enter the room from the "Internet Play" menu; Ann selects Bob in the
// player list and follows the challenge link of his profile; Bob presses
// "Yes" on the answer form. Both windows then show the game with both
// names; the player who breaks strikes with the mouse and the other program
// plays the same shot, and at the next strike both data folders hold the
// same table (Balls0.tmp, byte for byte). Then one concedes, and both quit:
// the first to go tells the other ("DISCON"), who is told the opponent left.
//
// Every wait polls for what it waits for until a deadline. With
// FELTMARK_SHOTS naming a folder the pictures are saved there.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

// The answer form's "Yes".
const QPoint kAnswerYes(265, 390);
// Twips to the pixel of the virtual display (96 dots to the inch).
constexpr int kTwips = 15;

const QString kChooser = QStringLiteral("^Choose your room$");
const QString kAnswerForm = QStringLiteral("^You have been challenged$");

// A player: the program's session and the half of the display its main
// window takes.
struct Player {
    Player(PlayerSession& s, const char* n) : session(s), name(QString::fromLatin1(n)) {}
    PlayerSession& session;
    QString name;
    QRect main;
};

class TwoPlayersOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(annSession.DisplayUp()) << "no virtual display (Xvfb)";
        ASSERT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                                  {"--web", "--web-port", "0", "--room", "--room-port", "0", "--result", "--result-port", "0",
                                   "--data", serversData.path()}))
            << servers.Output().toStdString();
        ASSERT_TRUE(relay.Start(QStringLiteral(FELTMARK_RELAY_PROGRAM),
                                {"--port", "0", "--log", serversData.filePath(QStringLiteral("relay.log"))}))
            << relay.Output().toStdString();
        annSession.SetPictureNames(QStringLiteral("ann"));
        bobSession.SetPictureNames(QStringLiteral("bob"));
    }

    void TearDown() override {
        if (HasFailure()) {
            annSession.Save(annSession.Screen(), QStringLiteral("failed"));
            for (Player* p : {&ann, &bob})
                std::cerr << "---- " << p->name.toStdString() << "'s log (end) ----\n"
                          << p->session.Log().right(4000).toStdString() << '\n';
            std::cerr << "---- relay ----\n" << RelayLog().toStdString() << '\n';
        }
        bobSession.StopProgram();
        annSession.StopProgram();
    }

    QString RelayLog() const {
        QFile f(serversData.filePath(QStringLiteral("relay.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The settings a player who chose English long ago has, the servers'
    // addresses, and the window's place: the left or the right half.
    void Settle(Player& p, int half, const QString& guid) {
        QDir().mkpath(p.session.DataFolder());
        FoundationState state;
        state.Volserial = platform::VolumeSerial();
        state.temppath = p.session.DataFolder();
        InstallFoundationState(&state);
        {
            ClsHive hive;
            InstallHive(&hive);
            const QList<std::pair<const char*, QString>> values = {
                {"Guid", guid},
                {"Name", p.name},
                {"GameType", QStringLiteral("7")},
                {"playsounds", QStringLiteral("False")},
                {"wins", QStringLiteral("0")},
                {"losses", QStringLiteral("0")},
                {"highestbreak", QStringLiteral("0")},
                {"lang", QStringLiteral("English.txt")},
                {"Maximised", QStringLiteral("n")},
                {"MLeft", QString::number(half * 5000)},
                {"MTop", QStringLiteral("0")},
                {"Mwidth", QStringLiteral("5000")},
                {"Mheight", QStringLiteral("10000")},
                {"WebServer", QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web"))},
                {"RelayPort", QString::number(relay.Port("relay"))},
                {"ResultPort", QString::number(servers.Port("result"))},
                // The lobby over the main window's top-left corner, in twips.
                {"WRL", QString::number((half * 1280 + 40) * kTwips)},
                {"WRT", QString::number(60 * kTwips)},
                {"WRW", QString::number(800 * kTwips)},
                {"WRH", QString::number(600 * kTwips)},
            };
            for (const auto& [key, value] : values) hive.SetValue(QString::fromLatin1(key), value);
            InstallHive(nullptr);
        }
        InstallFoundationState(nullptr);
    }

    QImage Shot(Player& p, const QString& name) {
        const QImage picture = p.session.Screen();
        p.session.Save(picture, name);
        return picture;
    }

    // A window of the player whose title matches, once it shows, put over
    // the middle of the player's main window (boxes open in the middle of
    // the screen, where the two programs' boxes would lie on each other).
    QRect Bring(Player& p, const QString& title, int ms = PlayerSession::kWaitMs) {
        QRect box = p.session.WaitForWindow(title, ms);
        if (box.isEmpty()) return box;
        const QPoint to = p.main.center() - QPoint(box.width() / 2, box.height() / 2);
        for (const QString& id : p.session.Windows(title)) p.session.MoveWindow(id, to);
        PlayerSession::WaitUntil([&] { return (box = p.session.WaitForWindow(title)).topLeft() == to; }, 5000);
        return box;
    }
    // Clicks at a point of that window.
    void ClickIn(Player& p, const QString& title, const QPoint& at) {
        const QRect box = Bring(p, title);
        ASSERT_FALSE(box.isEmpty()) << p.name.toStdString() << ": no window " << title.toStdString();
        PlayerSession::Pause(500);
        p.session.Click(box.topLeft() + at);
    }

    // Opens a menu of the player's main window and clicks its item at height y.
    void Menu(Player& p, int x, int y) {
        const QPoint origin = p.main.topLeft();
        p.session.Click(origin + QPoint(x, 8));
        PlayerSession::Pause(700);
        p.session.Click(origin + QPoint(x + 40, y));
    }

    // Starts the program and leaves the start screen and the welcome box
    // (as a guest), with the main window in place.
    void Start(Player& p) {
        ASSERT_TRUE(p.session.StartProgram());
        const QRect start = p.session.WaitForWindow(kStartScreen);
        ASSERT_FALSE(start.isEmpty()) << p.name.toStdString() << ": no start screen";
        const QPoint play = start.topLeft() + kPlay;
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            p.session.Click(play);
            return p.session.WaitForNoWindow(kStartScreen, 2000);
        })) << "Play did not close the start screen";
        p.main = p.session.MainWindow();
        ASSERT_FALSE(p.main.isEmpty());
        ClickIn(p, kWelcome, kGuest);
        ASSERT_TRUE(p.session.WaitForNoWindow(kWelcome));
        Shot(p, QStringLiteral("started"));
    }

    // "&Internet Waiting Room" from the "&Internet Play" menu, then the
    // room's link in the room chooser: the lobby shows.
    void EnterRoom(Player& p) {
        Menu(p, kInternetMenu, kFirstItem);
        const QRect chooser = p.session.WaitForWindow(kChooser);
        ASSERT_FALSE(chooser.isEmpty()) << p.name.toStdString() << ": no room chooser";
        QPoint link;
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            link = FirstLink(p.session.Screen(), chooser);
            return link.x() >= 0;
        })) << "no room in the list";
        Shot(p, QStringLiteral("room-chooser"));
        // A busy program may miss a click on a page it is still laying out:
        // the link is clicked until the chooser closes, never again once it
        // has (a late click would land on what is under it).
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            if (p.session.Windows(kChooser).isEmpty()) return true;
            p.session.Click(link);
            return p.session.WaitForNoWindow(kChooser, 10000);
        })) << "the room link did not enter the room";
    }

    // The lobby's place on the screen, as its settings put it.
    static QRect Lobby(const Player& p) { return QRect(p.main.left() + 40, 60, 800, 600); }

    // The challenger selects the other player, the second row of the list
    // (the own row comes first), and follows the profile's "Challenge for
    // fun" link; the answer form shows on the other's screen.
    void Challenge(Player& challenger, Player& other) {
        const QRect lobby = Lobby(challenger);
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            // Both rows are there once the second row's status cell is drawn.
            const QImage picture = challenger.session.Screen();
            return picture.pixel(lobby.left() + 350, lobby.top() + 74) != picture.pixel(lobby.left() + 350, lobby.top() + 200);
        })) << "the other player is not in the list";
        challenger.session.Click(lobby.topLeft() + QPoint(100, 74));
        const QRect profile(lobby.left() + 10, lobby.top() + 210, 520, 200);
        QPoint link;
        ASSERT_TRUE(PlayerSession::WaitUntil([&] {
            link = FirstLink(challenger.session.Screen(), profile, true);
            return link.x() >= 0;
        })) << "no profile with its challenge links";
        Shot(challenger, QStringLiteral("profile"));
        challenger.session.Click(link);
        const QRect form = other.session.WaitForWindow(kAnswerForm);
        ASSERT_FALSE(form.isEmpty()) << "no answer form";
        // The challenger's page loads in the form.
        PlayerSession::WaitUntil([&] { return FirstLink(other.session.Screen(), form).x() >= 0; }, 10000);
        Shot(other, QStringLiteral("answer-form"));
    }

    // The lobby, minimised when the game starts, stays in view where no
    // window manager takes it away: the player drags it aside, below the
    // screen's edge.
    void LobbyAside(Player& p) {
        const QRect lobby = Lobby(p);
        for (const QString& id : p.session.Windows(QStringLiteral(".")))
            if (p.session.Geometry(id).topLeft() == lobby.topLeft()) p.session.MoveWindow(id, QPoint(lobby.left(), 1010));
    }

    // The player's open message boxes (windows of a box's size), by X id.
    QStringList Boxes(const Player& p) const {
        QStringList boxes;
        for (const QString& id : p.session.Windows(QStringLiteral("."))) {
            const QSize size = p.session.Geometry(id).size();
            if (size.width() >= 300 && size.width() <= 700 && size.height() >= 100 && size.height() <= 260) boxes << id;
        }
        return boxes;
    }
    // The blue of a box's buttons.
    static bool ButtonBlue(QRgb c) { return qBlue(c) > 110 && qBlue(c) > qRed(c) + 50 && qBlue(c) > qGreen(c) + 30; }
    // Answers every box the player has open with its last button (OK, No,
    // Wait: the answer that leaves the game as it goes), each box first put
    // over the player's own window. The number answered.
    int AnswerBoxes(Player& p) {
        int answered = 0;
        for (const QString& id : Boxes(p)) {
            QRect box = p.session.Geometry(id);
            const QPoint to = p.main.center() - QPoint(box.width() / 2, box.height() / 2);
            p.session.MoveWindow(id, to);
            PlayerSession::WaitUntil([&] { return (box = p.session.Geometry(id)).topLeft() == to; }, 5000);
            PlayerSession::Pause(500);
            const QImage picture = p.session.Screen();
            p.session.Save(picture, QStringLiteral("box"));
            // The lowest row of the box with a button on it; its last button.
            for (int y = box.bottom() - 4; y > box.top() + box.height() / 2; --y) {
                int right = -1, left = -1;
                for (int x = box.right() - 4; x > box.left(); --x) {
                    const bool blue = ButtonBlue(picture.pixel(x, y));
                    if (blue && right < 0) right = x;
                    if (!blue && right >= 0) {
                        left = x;
                        break;
                    }
                }
                if (right >= 0 && left >= 0 && right - left > 20) {
                    // The button's middle: half way up its blue.
                    const int x = (left + right) / 2;
                    int top = y;
                    while (top > box.top() && ButtonBlue(picture.pixel(x - 6, top - 1))) --top;
                    p.session.Click(QPoint(x, (top + y) / 2));
                    ++answered;
                    break;
                }
            }
            PlayerSession::Pause(1000);
        }
        return answered;
    }

    // The views of the default layout in screen pixels, drawn in a little.
    static QRect Fraction(const Player& p, double l, double t, double r, double b) {
        const QRect a = p.main.adjusted(0, kMenuBar, 0, 0);
        return QRect(QPoint(a.left() + static_cast<int>(l * a.width()), a.top() + static_cast<int>(t * a.height())),
                     QPoint(a.left() + static_cast<int>(r * a.width()), a.top() + static_cast<int>(b * a.height())))
            .adjusted(6, 6, -6, -6);
    }
    static QRect Overhead(const Player& p) { return Fraction(p, 0.02, 0.02, 0.30, 0.28); }
    static QRect CueCam(const Player& p) { return Fraction(p, 0.02, 0.42, 0.98, 0.98); }
    static QRect Views(const Player& p) { return Overhead(p).united(CueCam(p)); }

    // The screen once the player's views have come to rest, saved under name.
    QImage Settled(Player& p, const QString& name) {
        const QRect views = Views(p);
        QImage last = p.session.Screen();
        PlayerSession::WaitUntil([&] {
            const QImage next = p.session.Screen();
            const bool still = pictures::Changed(last, next, views) < views.width() * views.height() / 400;
            last = next;
            return still;
        });
        p.session.Save(last, name);
        return last;
    }

    // Ball in hand: the white follows the pointer over the D in the
    // Overhead (the table's baulk end to the right) and a click puts it
    // down. False when the white does not follow within ms: the player does
    // not have it in hand.
    bool PlaceWhiteInD(Player& p, int ms) {
        const QImage before = Settled(p, QStringLiteral("table"));
        const QRect cloth = pictures::ClothBox(before, Overhead(p));
        if (cloth.isEmpty()) return false;
        const QPoint inD(cloth.right() - static_cast<int>(0.16 * cloth.width()), cloth.center().y());
        p.session.MoveTo(cloth.center());
        PlayerSession::Pause(1000);
        int nudge = 0;
        if (!PlayerSession::WaitUntil(
                [&] {
                    p.session.MoveTo(inD + QPoint(0, nudge++ % 2));
                    const QPoint white = pictures::WhiteBall(p.session.Screen(), Overhead(p), 2);
                    return white.x() >= 0 && (white - inD).manhattanLength() < 8;
                },
                ms))
            return false;
        p.session.ClickHere();
        Settled(p, QStringLiteral("white-placed"));
        return true;
    }

    // The pointer is held while the cue is swung: a nudge is taken back.
    bool PointerHeld(Player& p) {
        const QPoint at = p.session.Pointer();
        p.session.MoveBy(1, 0);
        return PlayerSession::WaitUntil([&] { return p.session.Pointer() == at; }, 3000);
    }

    // A click on the white in a view (the Cue Cam, else the Overhead) swings
    // the cue (the pointer held); false when it does not (the player is not
    // on turn).
    bool PickWhite(Player& p, int ms, bool overhead = false) {
        const QRect view = overhead ? Overhead(p) : CueCam(p);
        p.session.MoveTo(view.center() + QPoint(0, view.height() / 4));
        const QPoint white = pictures::WhiteBall(Settled(p, QStringLiteral("view")), view, overhead ? 2 : 6);
        if (white.x() < 0) return false;
        p.session.MoveTo(white);
        Settled(p, QStringLiteral("over-white"));
        p.session.ClickHere();
        return PlayerSession::WaitUntil([&] { return PointerHeld(p); }, ms);
    }

    // Drawn back a little, one click strikes: this program keeps the table
    // as struck in Balls0.tmp.
    void Strike(Player& p) {
        const qint64 balls = p.session.Stamp(QStringLiteral("Balls0.tmp"));
        p.session.MoveBy(0, 20);
        PlayerSession::Pause(500);
        p.session.ClickHere();
        ASSERT_TRUE(PlayerSession::WaitUntil([&] { return p.session.Stamp(QStringLiteral("Balls0.tmp")) != balls; }))
            << p.name.toStdString() << ": the click did not strike";
    }

    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The blue of a link in a page.
    static bool LinkBlue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 90; }
    // The left end of the first line of links inside r (the topmost row of
    // link pixels), (-1, -1) when there is none; with last, its right end.
    static QPoint FirstLink(const QImage& picture, const QRect& r, bool last = false) {
        const QRect in = r.intersected(picture.rect());
        for (int y = in.top(); y <= in.bottom(); ++y) {
            int left = -1, right = -1;
            for (int x = in.left(); x <= in.right(); ++x)
                if (LinkBlue(picture.pixel(x, y))) {
                    if (left < 0) left = x;
                    right = x;
                }
            if (left >= 0 && right - left > 10) return last ? QPoint(right - 8, y + 3) : QPoint(left + 8, y + 3);
        }
        return {-1, -1};
    }

    QTemporaryDir serversData;
    ServerProcess servers, relay;
    PlayerSession annSession{QStringLiteral("2560x1024x24")};
    PlayerSession bobSession{annSession};
    Player ann{annSession, "Ann"}, bob{bobSession, "Bob"};
};

TEST_F(TwoPlayersOnScreen, AChallengeInTheRoomAFrameStruckByMouseAndBothQuit) {
    Settle(ann, 0, QStringLiteral("31001"));
    Settle(bob, 1, QStringLiteral("31002"));
    ASSERT_NO_FATAL_FAILURE(Start(ann));
    ASSERT_NO_FATAL_FAILURE(Start(bob));
    ASSERT_NO_FATAL_FAILURE(EnterRoom(ann));
    ASSERT_NO_FATAL_FAILURE(EnterRoom(bob));
    // Each sees the other in the list, below the own row.
    ASSERT_NO_FATAL_FAILURE(Challenge(ann, bob));
    ClickIn(bob, kAnswerForm, kAnswerYes);
    ASSERT_TRUE(bob.session.WaitForNoWindow(kAnswerForm)) << "Yes did not close the answer form";

    // The coin decides the break; each is told, and each puts the lobby aside.
    for (Player* p : {&ann, &bob}) {
        ClickIn(*p, QStringLiteral("^A coin has been tossed$"), kOk);
        LobbyAside(*p);
    }
    Settled(bob, QStringLiteral("at-the-break"));
    // The one who breaks has the white in hand.
    Player* breaker = &ann;
    Player* other = &bob;
    if (!PlaceWhiteInD(ann, 20000)) {
        std::swap(breaker, other);
        ASSERT_TRUE(PlaceWhiteInD(*breaker, 60000)) << "neither has the white in hand";
    }
    ASSERT_TRUE(PickWhite(*breaker, 30000)) << "the breaker's cue is not swung";
    ASSERT_NO_FATAL_FAILURE(Strike(*breaker));
    const QString ballsFile = QStringLiteral("Balls0.tmp");
    // The other program plays the same strike.
    ASSERT_TRUE(PlayerSession::WaitUntil([&] { return other->session.Stamp(ballsFile) != 0; })) << "the strike was not replayed";
    Shot(*breaker, QStringLiteral("break-struck"));
    // Both tables come to rest; whoever is on turn strikes next.
    const qint64 breakerStruck = breaker->session.Stamp(ballsFile), otherStruck = other->session.Stamp(ballsFile);
    Settled(*breaker, QStringLiteral("break-at-rest"));
    Settled(*other, QStringLiteral("break-at-rest"));
    Player* next = nullptr;
    ASSERT_TRUE(PlayerSession::WaitUntil(
        [&] {
            for (Player* p : {other, breaker}) {
                AnswerBoxes(*p);
                if (PickWhite(*p, 5000, true)) {
                    next = p;
                    return true;
                }
            }
            return false;
        },
        4 * PlayerSession::kWaitMs))
        << "nobody can strike after the break";
    ASSERT_NO_FATAL_FAILURE(Strike(*next));
    ASSERT_TRUE(PlayerSession::WaitUntil([&] {
        return breaker->session.Stamp(ballsFile) != breakerStruck && other->session.Stamp(ballsFile) != otherStruck;
    })) << "the next strike did not reach both tables";
    const QByteArray annBalls = Bytes(ann.session.DataFolder() + ballsFile);
    EXPECT_FALSE(annBalls.isEmpty());
    EXPECT_EQ(annBalls, Bytes(bob.session.DataFolder() + ballsFile)) << "the tables differ at the next strike";
    Shot(*next, QStringLiteral("next-strike"));

    // The player on turn concedes from the Game menu (out of turn the game
    // asks for a reason, which the player cancels; then the other concedes).
    Player* conceder = nullptr;
    const QString reason = QStringLiteral("^Reason for quitting \\?$");
    PlayerSession::WaitUntil(
        [&] {
            for (Player* p : {&ann, &bob}) {
                AnswerBoxes(*p);
                Settled(*p, QStringLiteral("before-conceding"));
                AnswerBoxes(*p);
                Menu(*p, kGameMenu, kConcedeItem);
                if (Bring(*p, QStringLiteral("^Concede$"), 10000).isEmpty()) continue;
                ClickIn(*p, QStringLiteral("^Concede$"), kYes);
                if (Bring(*p, reason, 5000).isEmpty()) {
                    conceder = p;
                    return true;
                }
                p->session.Key(QStringLiteral("Escape"));
                p->session.WaitForNoWindow(reason);
            }
            return false;
        },
        4 * PlayerSession::kWaitMs);
    ASSERT_TRUE(conceder) << "nobody could concede";
    Player& winner = conceder == &ann ? bob : ann;
    ASSERT_FALSE(Bring(winner, QStringLiteral("^You WIN")).isEmpty()) << "the winner is not told";
    Shot(winner, QStringLiteral("won"));
    AnswerBoxes(winner);
    AnswerBoxes(*conceder);

    // The loser quits: File, Exit, Yes; the winner is told ("DISCON") and
    // quits too.
    Menu(*conceder, kFileMenu, kExitItem);
    ClickIn(*conceder, QStringLiteral("^Exit program \\?$"), kYes);
    ASSERT_TRUE(conceder->session.WaitForExit()) << "the loser's program did not end";
    ASSERT_FALSE(Bring(winner, QStringLiteral("^Your opponent has left$")).isEmpty()) << "the winner is not told";
    Shot(winner, QStringLiteral("opponent-left"));
    AnswerBoxes(winner);
    Menu(winner, kFileMenu, kExitItem);
    ClickIn(winner, QStringLiteral("^Exit program \\?$"), kYes);
    ASSERT_TRUE(winner.session.WaitForExit()) << "the winner's program did not end";
}

}  // namespace
