// Challenges in the lobby, on a fixed clock: the lock, sending, the room's
// four challenge words on both sides, answering, and the pairing on a relay
// the test plays (every datagram stamped with the program clock's seconds).
#include <QNetworkDatagram>
#include <cmath>
#include <vector>

#include "protocol/program_version.h"
#include "foundation/random.h"
#include "online/chat/challenge_answers.h"
#include "online/chat/challenge_life.h"
#include "online/link/datagram_receiving.h"
#include "online/link/link_dispatch.h"
#include "online/link/result_socket.h"
#include "online/room/challenge_answer.h"
#include "online/room/challenge_lock.h"
#include "online/lobby/responder.h"
#include "protocol/utf16le_text.h"
#include "rules/frames.h"
#include "lobby_fixture.h"

namespace {

class RecordingResponder : public ResponderForm {
public:
    void Display() override {
        visible = true;
        ++displays;
    }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    bool visible = false;
    int displays = 0;
};

// The relay as the test plays it: what came, stamped with the program
// clock's seconds since the start; answers "OPPO^" with opponentIndex once
// the clock passes answerAt.
struct StampingRelay {
    StampingRelay() { socket.bind(QHostAddress::LocalHost, 0); }
    void Take(double now) {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            heard << QStringLiteral("%1 %2").arg(now, 0, 'f', 2).arg(Utf16LeText(d.data()));
            sender = d.senderPort();
        }
        if (answerAt >= 0 && now >= answerAt && sender) {
            socket.writeDatagram(Utf16LeBytes(QStringLiteral("OPPO^%1").arg(opponentIndex)), QHostAddress::LocalHost,
                                 static_cast<quint16>(sender));
            answerAt = -1;
        }
    }
    QStringList Texts() const {
        QStringList out;
        for (const QString& h : heard) out << h.section(QLatin1Char(' '), 1);
        return out;
    }
    // Every datagram heard containing word is text, heard at the given times
    // (seconds on the fixed clock, within 0.06 s).
    void ExpectHeardAt(const QString& word, const QString& text, const std::vector<double>& times) const {
        const QStringList sent = heard.filter(word);
        ASSERT_EQ(sent.size(), static_cast<qsizetype>(times.size())) << heard.join(QLatin1Char('\n')).toStdString();
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_EQ(sent[static_cast<qsizetype>(i)].section(QLatin1Char(' '), 1), text);
            EXPECT_NEAR(sent[static_cast<qsizetype>(i)].section(QLatin1Char(' '), 0, 0).toDouble(), times[i], 0.06) << i;
        }
    }
    QUdpSocket socket;
    QStringList heard;
    int sender = 0;
    double answerAt = -1;
    int opponentIndex = 9;
};

// A seed whose first draw is the wanted one.
uint64_t SeedFor(const std::function<bool(float)>& wanted) {
    for (uint64_t seed = 1;; ++seed) {
        RandomSource r(seed);
        if (wanted(r.Rnd())) return seed;
    }
}

const QStringList kStatuses = {"Free", "Busy", "Away", "Playing", "Watching"};

class ChallengeTest : public LobbyFixture {
protected:
    ChallengeTest() {
        InstallChallengeWords(&life);
        InstallResponder(&responder);
        SetRandomSource(&random);
        ctx.link.UserID = 42;
        ctx.link.MyIndex = 5;
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.UDPsocket = std::make_unique<platform::DatagramSocket>();
        ctx.link.UDPsocket->SetRemoteHost(QStringLiteral("127.0.0.1"));
        ctx.link.UDPsocket->SetRemotePort(relay.socket.localPort());
        ctx.link.UDPsocket->Bind(0);
        ctx.link.UDPsocket->DataArrival = [](int n) { UDPsocket_DataArrival(n); };
        ui.iam = QStringLiteral("Bob");
        Model().SetStatusList(kStatuses);
        Model().SetStatusIndex(0);
        Lobby().CanChallenge = true;
        Lobby().PlayerCount = 1;
        Lobby().RoomPlayers[1].ID = 17;
        Lobby().RoomPlayers[1].Name = QStringLiteral("Ann");
        Lobby().RoomPlayers[1].Version = MyVersion();
        Lobby().SelectedPlayerID = 17;
        ctx.referee.CurrentGame.Venue = QStringLiteral("snooker7.scn");
        ctx.referee.CurrentGame.GameType = 7;
        folders.WriteProgramFile(QStringLiteral("tables/snooker7.scn"), kTable);
        start = clock.MonotonicSeconds();
        window.script = [this] { relay.Take(clock.MonotonicSeconds() - start); };
    }
    ~ChallengeTest() override {
        window.script = nullptr;
        InstallChallengeWords(nullptr);
        InstallResponder(nullptr);
        SetRandomSource(nullptr);
        ctx.link.UDPsocket.reset();
    }
    bool Locked() const { return !Lobby().CanChallenge && !Model().StatusEnabled(); }
    bool Unlocked() const { return Lobby().CanChallenge && Model().StatusEnabled(); }
    QStringList Boxes() const {
        QStringList out;
        for (const auto& b : window.boxes) out << b.title + QStringLiteral(" | ") + b.prompt;
        return out;
    }
    double Elapsed() { return clock.MonotonicSeconds() - start; }
    // Still linked to Ann (relay index 9) after game 5 between us.
    ChallengeInfo& LinkedToAnnAfterGame5() {
        ChallengeInfo& game = ctx.referee.CurrentGame;
        game.OpponentID = 17;
        game.OpponentName = QStringLiteral("Ann");
        game.OpponentIndex = 9;
        game.GameType = 7;
        game.GameNumber = 5;
        return game;
    }
    // One room message as the drain hands it on (without its "]").
    static void Word(QString message) {
        message.chop(1);
        Read(message);
    }
    // The datagrams still on their way to the relay, stamped now.
    void Drain() {
        Until([&] {
            relay.Take(Elapsed());
            return false;
        }, 200);
    }
    // A challenge from 17 ("Ann") as the room passes it on, with the checksum
    // of the challenger's copy of the table (by default the same as ours).
    static QString From(int id = 17, const char* venue = "snooker7.scn", int checksum = TableSum()) {
        return QStringLiteral("CHALLENGEFROM^%1^Ann^de^de^2^3^1^0^1^%3^5^%2^517^12]")
            .arg(id)
            .arg(QString::fromLatin1(venue))
            .arg(checksum);
    }
    // The table file both players have, and its CRC-16 as the wire's signed
    // 16-bit number.
    static inline const QByteArray kTable = QByteArrayLiteral("a table of the challenge");
    static int TableSum() { return static_cast<int16_t>(qChecksum(QByteArrayView(kTable))); }

    ChallengeLife life;
    RecordingResponder responder;
    RandomSource random;
    StampingRelay relay;
    double start = 0;
};

TEST_F(ChallengeTest, TheLockThroughEachBranchOfTheChecks) {
    int16_t index = -1;
    // Nobody selected: go on, the lock untouched; then "Sorry".
    Lobby().SelectedPlayerID = 0;
    EXPECT_TRUE(CheckChallengeTarget(index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(Unlocked());
    CompleteChallenge();
    EXPECT_EQ(Lines(Boxes()), "Sorry | The player you were about to challenge left");
    EXPECT_TRUE(Queued().isEmpty());

    // Busy: refused, unlocked, repainted.
    window.boxes.clear();
    Lobby().SelectedPlayerID = 17;
    Lobby().RoomPlayers[1].Status = 1;
    EXPECT_FALSE(CheckChallengeTarget(index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Lines(Boxes()), "BUSY | You can only challenge a player who is 'free'");
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(roomWindow.calls.contains(QStringLiteral("PaintLobby")));

    // Another version: the question verbatim; No unlocks, Yes keeps the lock.
    Lobby().RoomPlayers[1].Status = 0;
    Lobby().RoomPlayers[1].Version = QStringLiteral(" 6.9.1 ");
    controls.yesNoAnswer = false;
    EXPECT_FALSE(CheckChallengeTarget(index));
    EXPECT_TRUE(Unlocked());
    ASSERT_EQ(controls.systemMessages.size(), 1);
    EXPECT_EQ(controls.systemMessages[0],
              QStringLiteral("INCOMPATIBILTY WARNING | This player has a different version (6.9.1) to yours (") + MyVersion() +
                  QStringLiteral(") - it is STRONGLY recommended you only play people on the same version.\r\n\r\n"
                                 "Are you sure you want to continue ?"));
    controls.yesNoAnswer = true;
    EXPECT_TRUE(CheckChallengeTarget(index));
    EXPECT_TRUE(Locked());

    // Blanks around the same version count as the same: no question.
    controls.systemMessages.clear();
    Lobby().RoomPlayers[1].Version = QStringLiteral("  ") + MyVersion() + QStringLiteral(" ");
    EXPECT_TRUE(CheckChallengeTarget(index));
    EXPECT_TRUE(controls.systemMessages.isEmpty());
    EXPECT_TRUE(Locked());

    // Busy again by the time the challenge goes: the long text, unlocked.
    window.boxes.clear();
    Lobby().RoomPlayers[1].Status = 2;
    CompleteChallenge();
    EXPECT_EQ(Lines(Boxes()), "BUSY | You can only challenge a player who is 'free'\r\n\r\n(They may have changed their status "
                              "whilst you considered your challenge type)");
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(Queued().isEmpty());

    // No relay index: the pending box stays, the lobby is unlocked, nothing sent.
    window.boxes.clear();
    controls.systemMessages.clear();
    Lobby().RoomPlayers[1].Status = 0;
    ctx.link.MyIndex = 0;
    CheckChallengeTarget(index);
    CompleteChallenge();
    EXPECT_EQ(Lines(Boxes()), "Issuing challenge | Awaiting a response\r\n\r\n(This could take up to 20 seconds)");
    EXPECT_EQ(window.boxes[0].buttons, 100);
    EXPECT_EQ(Lines(controls.systemMessages),
              "You are not connected to the room correctly - please close and re-open the room screen");
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(Queued().isEmpty());

    // Cancelling during an on-line game changes nothing and sends nothing.
    CheckChallengeTarget(index);
    ctx.referee.CurrentGame.OpponentIndex = 3;
    CancelChallenge();
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(Queued().isEmpty());
    ctx.referee.CurrentGame.OpponentIndex = 0;
    CancelChallenge();
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(Lines(Queued()), "STATUS^Free^0]");
}

TEST_F(ChallengeTest, TheChallengeLineAndItsNumber) {
    random.Seed(SeedFor([](float r) { return std::nearbyint(999.0 * r) == 517; }));
    ChallengeInfo& c = ctx.referee.IssuedChallenge;
    c.OpponentID = 42;
    c.GameType = 2;
    c.Level = 3;
    c.ForPoints = true;
    c.NoAid = true;
    c.Venue = QStringLiteral(" snooker7.scn ");
    c.WouldWin = 12;
    ui.menuChecked[QStringLiteral("MnuObjectBallPath")] = false;
    EXPECT_TRUE(NewChallenge());
    // The table's checksum goes in the challenge's eighth field.
    EXPECT_EQ(Lines(Queued()),
              QStringLiteral("CHALLENGE^42^2^3^1^0^1^%1^snooker7.scn^517^18]").arg(TableSum()).toStdString());
    EXPECT_EQ(c.GameNumber, 517);
    ASSERT_TRUE(Until([&] {
        relay.Take(0);
        return !relay.heard.isEmpty();
    }));
    EXPECT_EQ(Lines(relay.Texts()), "]");
    EXPECT_FALSE(ui.menuEnabled.value(QStringLiteral("MnuObjectBallPath"), true));
    EXPECT_EQ(ui.panelRefreshes, 1);

    // Every number from 0 to 999 can be drawn (the ends by the nearest).
    for (float r : {0.0f, 0.0004f, 0.9995f, RandomSource::NarrowBelowOne(0.99999999)}) {
        const long n = std::lround(std::nearbyint(999.0 * r));
        EXPECT_TRUE(n >= 0 && n <= 999) << r;
    }

    // Withdrawing only queues the word; the Withdraw button sends the status.
    WithDrawChallenge();
    EXPECT_EQ(Lines(Queued()), "WITHDRAWCHALLENGE^^42]");
}

TEST_F(ChallengeTest, ReceivingRefusalsKeepTheChallengeBeingAnswered) {
    Word(From(23));
    EXPECT_EQ(responder.displays, 1);
    EXPECT_EQ(Lines(Queued()), "STATUS^BUSY^1]");
    EXPECT_TRUE(Locked());
    const ChallengeInfo& in = ctx.referee.IncomingChallenge;
    EXPECT_EQ(in.OpponentID, 23);
    EXPECT_EQ(in.OpponentName, QStringLiteral("Ann"));
    EXPECT_EQ(in.Country, QStringLiteral("de"));
    EXPECT_EQ(in.GameType, 2);
    EXPECT_EQ(in.Level, 3);
    EXPECT_TRUE(in.ForPoints);
    EXPECT_FALSE(in.Handicap);
    EXPECT_TRUE(in.NoAid);
    EXPECT_EQ(in.Reserved, TableSum());
    EXPECT_EQ(in.League, 5);
    EXPECT_EQ(in.Venue, QStringLiteral("snooker7.scn"));
    EXPECT_EQ(in.GameNumber, 517);
    EXPECT_EQ(in.WouldWin, 12);

    // A second challenge while the form shows: refused unseen.
    Word(From(17, "pool7.scn"));
    EXPECT_EQ(Lines(Queued()), "CHALLENGEDECLINED^Player has been challenged by someone else.^17^]");
    EXPECT_EQ(responder.displays, 1);
    EXPECT_EQ(in.OpponentID, 23);
    EXPECT_EQ(in.Venue, QStringLiteral("snooker7.scn"));

    // Declined with the box ticked, "Sorry, busy": status, decline, blocked.
    responder.visible = false;
    DeclineGame(true, FillReasons()[8], 8);
    EXPECT_EQ(Lines(Queued()), "STATUS^Free^0]\nCHALLENGEDECLINED^Sorry, busy^23^8]");
    EXPECT_TRUE(Unlocked());
    Word(From(23));
    EXPECT_EQ(Lines(Queued()), "CHALLENGEDECLINED^You have been temporarily blocked by Bob^23]");
    EXPECT_EQ(responder.displays, 1);

    // A table that is not a plain file name is declined unseen.
    for (const char* venue : {"../../../../etc/passwd", "http://example.org/x.scn", "C:\\x.scn", "tables/x.scn", ".."}) {
        Word(From(31, venue));
        EXPECT_EQ(Lines(Queued()), "CHALLENGEDECLINED^The table is not a plain file name.^31^]") << venue;
        EXPECT_EQ(responder.displays, 1) << venue;
        EXPECT_EQ(in.OpponentID, 23) << venue;
    }

    // A malformed number skips its own field only.
    Word(QStringLiteral("CHALLENGEFROM^17^Ann^de^de^x^3^1^0^0^0^5^t.scn^9^1]"));
    EXPECT_EQ(responder.displays, 2);
    EXPECT_EQ(in.OpponentID, 17);
    EXPECT_EQ(in.GameType, 0);
    EXPECT_EQ(in.Venue, QStringLiteral("t.scn"));
    EXPECT_EQ(Faults().size(), 1);

    // Declining while still linked to an opponent leaves the lock.
    ctx.referee.CurrentGame.OpponentIndex = 4;
    Queued();
    DeclineGame(false, QStringLiteral("No reason"), 6);
    EXPECT_EQ(Lines(Queued()), "STATUS^Free^0]\nCHALLENGEDECLINED^No reason^17^6]");
    EXPECT_TRUE(Locked());
}

TEST_F(ChallengeTest, TheAnswerFormsPageAndReasons) {
    ChallengeInfo c;
    c.OpponentID = 17;
    c.GameType = 4;
    c.Level = 3;
    c.League = 5;
    c.ForPoints = true;
    c.Venue = QStringLiteral("snooker7.scn");
    c.WouldWin = 12;
    c.NoAid = true;
    EXPECT_EQ(ChallengeProfileQuery(c, 42), QStringLiteral("support/challengeprofile.aspx?pid=17&gt=2&lvl=3&lid=5&forpoints=1&"
                                                           "handicap=0&ven=snooker7.scn&wouldwin=12&myid=42&NOBA=true"));
    struct Row {
        int type;
        const char* family;
    } rows[] = {{1, "&gt=1&"}, {2, "&gt=1&"}, {3, "&gt=1&"}, {7, "&gt=1&"}, {4, "&gt=2&"}, {5, "&gt=3&"}};
    c.NoAid = false;
    for (const Row& r : rows) {
        c.GameType = r.type;
        const QString q = ChallengeProfileQuery(c, 42);
        EXPECT_TRUE(q.contains(QString::fromLatin1(r.family))) << r.type;
        EXPECT_FALSE(q.contains(QStringLiteral("NOBA"))) << r.type;
    }
    // A table name from the room cannot add fields to the query.
    c.Venue = QStringLiteral("a b&myid=1.scn");
    EXPECT_TRUE(ChallengeProfileQuery(c, 42).contains(QStringLiteral("&ven=a%20b%26myid%3D1.scn&wouldwin=")));

    const QStringList reasons = FillReasons();
    ASSERT_EQ(reasons.size(), 12);
    EXPECT_EQ(reasons[0], QStringLiteral("Don't know you"));
    EXPECT_EQ(reasons[7], QStringLiteral("NOBA games only (without the guide lines)"));
    EXPECT_EQ(reasons[8], QStringLiteral("Sorry, busy"));
    EXPECT_EQ(reasons[11], QStringLiteral("Waiting for a friend"));
}

TEST_F(ChallengeTest, WhoBreaksAndTheAcceptance) {
    struct Row {
        int32_t whoBroke;
        bool heads;
        int starting;
        const char* box;
        const char* coin;
    } rows[] = {
        {42, false, 1, "Change over | Ann to break", " 0"},
        {17, false, 2, "Change over | Your turn to break", " 0"},
        {0, true, 1, "A coin has been tossed | Ann to break", " 1"},
        {0, false, 2, "A coin has been tossed | You break", " 1"},
    };
    for (const Row& r : rows) {
        window.boxes.clear();
        responder.visible = false;
        Word(From());
        Queued();
        // Still linked from the last game: no pause and no relay join.
        ctx.referee.CurrentGame.OpponentIndex = 9;
        ctx.referee.WhoBroke = r.whoBroke;
        // Accepting seeds the generator from the (fixed) clock: move the
        // clock on until that seed tosses the coin wanted.
        for (;;) {
            RandomSource probe;
            SetRandomSource(&probe);
            Randomize();
            const bool heads = Heads();
            SetRandomSource(&random);
            if (heads == r.heads) break;
            clock.Advance(0.001);
        }
        relay.heard.clear();
        const double before = clock.MonotonicSeconds();
        AcceptChallenge();
        EXPECT_EQ(ctx.referee.StartingPlayer, r.starting) << r.whoBroke;
        EXPECT_TRUE(Boxes().contains(QString::fromLatin1(r.box))) << Lines(Boxes());
        const QStringList sent = Queued();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent[0], QStringLiteral("CHALLENGEACCEPTED^Bob^42^%1^%2^en^en^17^5^2]").arg(r.starting).arg(QString::fromLatin1(r.coin)));
        EXPECT_LT(clock.MonotonicSeconds() - before, 0.1);
        EXPECT_FALSE(relay.Texts().join(QLatin1Char('\n')).contains(QStringLiteral("CONNECT")));
        EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 9);
        EXPECT_EQ(ctx.referee.IAmPlayer, 2);
        EXPECT_EQ(ctx.referee.CurrentGame.OpponentID, 17);
        // The linked game keeps WhoBroke for the next decision.
        EXPECT_EQ(ctx.referee.WhoBroke, r.whoBroke);
    }
}

TEST_F(ChallengeTest, TheAcceptorJoinsOnTheRelayOrGivesUpAtF) {
    Word(From());
    Queued();
    ctx.referee.WhoBroke = 42;
    AcceptChallenge();
    const QStringList sent = Queued();
    EXPECT_EQ(Lines(sent), "CHALLENGEACCEPTED^Bob^42^1^ 0^en^en^17^5^2]\nSTATUS^Free^0]");
    EXPECT_EQ(ctx.referee.WhoBroke, 0);
    ASSERT_NO_FATAL_FAILURE(relay.ExpectHeardAt(QStringLiteral("CONNECT"), QStringLiteral("CONNECT^ 42^17"), {0.6, 1.6, 3.1, 5.35}));
    EXPECT_NEAR(Elapsed(), 8.725, 0.1);
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Can't connect | Connection fail - Type F")));
    EXPECT_TRUE(Reports().contains(QStringLiteral("Connection Fail type F")));
    // The lobby is usable again; the game keeps the challenge; no game started.
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentID, 17);
    EXPECT_EQ(ctx.referee.CurrentGame.GameNumber, 517);
    EXPECT_FALSE(roomWindow.calls.contains(QStringLiteral("MinimiseLobby")));

    // With the relay answering during the third wait: joined, the lobby left.
    relay.heard.clear();
    window.boxes.clear();
    responder.visible = false;
    Word(From());
    Queued();
    ctx.referee.CurrentGame.OpponentIndex = 0;
    start = clock.MonotonicSeconds();
    relay.answerAt = 3.5;
    AcceptChallenge();
    EXPECT_EQ(relay.heard.filter(QStringLiteral("CONNECT")).size(), 3);
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 9);
    EXPECT_EQ(ctx.referee.IAmPlayer, 2);
    EXPECT_TRUE(Queued().contains(QStringLiteral("STATUS^Playing^3]")));
    EXPECT_TRUE(roomWindow.calls.contains(QStringLiteral("BuildChatPanelFlags de|de|de")));
    EXPECT_FALSE(Boxes().contains(QStringLiteral("Can't connect | Connection fail - Type F")));
}

// The challenge's table must be the same file on both machines: an edited
// copy of it, or none, declines the challenge with its reason, and no game
// starts.
TEST_F(ChallengeTest, AChallengeOnATableThatDiffersFromOursIsDeclinedWithItsReason) {
    struct Row {
        const char* name;
        const char* venue;
        int checksum;
    } rows[] = {
        {"an edited copy", "snooker7.scn", TableSum() + 1},
        {"no copy at all", "pool9.scn", TableSum()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        window.boxes.clear();
        relay.heard.clear();
        responder.visible = false;
        Word(From(17, r.venue, r.checksum));
        Queued();
        ctx.referee.IAmPlayer = 1;
        ctx.referee.CurrentGame.OpponentIndex = 0;
        AcceptChallenge();
        const QString venue = QString::fromLatin1(r.venue);
        EXPECT_EQ(Lines(Boxes()), (QStringLiteral("Different table | The challenge is played on the table ") + venue +
                                   QStringLiteral(", and your copy of that table differs from your challenger's. The "
                                                  "challenge has been declined."))
                                      .toStdString());
        EXPECT_EQ(Lines(Queued()), (QStringLiteral("STATUS^Free^0]\nCHALLENGEDECLINED^The table ") + venue +
                                    QStringLiteral(" differs from your opponent's copy.^17^]"))
                                       .toStdString());
        EXPECT_TRUE(Unlocked());
        Drain();
        EXPECT_TRUE(relay.heard.filter(QStringLiteral("CONNECT")).isEmpty());
        EXPECT_EQ(ctx.referee.IAmPlayer, 1);
        EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 0);
    }
}

TEST_F(ChallengeTest, TheChallengerPairsOrGivesUpAtJ) {
    ChallengeInfo& issued = ctx.referee.IssuedChallenge;
    issued.OpponentID = 17;
    issued.OpponentName = QStringLiteral("Ann");
    issued.RoomGameID = 77;
    issued.Level = 3;
    Lobby().CanChallenge = false;
    Model().SetStatusEnabled(false);

    // Someone else's acceptance.
    Word(QStringLiteral("CHALLENGEACCEPTED^Cy^18^1^1^en^en^7^5^2]"));
    EXPECT_EQ(Lines(controls.systemMessages), "ERROR - Received acceptance of the wrong challenge");
    EXPECT_TRUE(window.clearedMessages.contains(QString()));

    // Nobody reported by the relay: GETINDEX at 3, 4.5, 6 and 7.5 s, then J.
    start = clock.MonotonicSeconds();
    Word(QStringLiteral("CHALLENGEACCEPTED^Ann^17^2^ 1^fr^fr^42^6^7]"));
    Drain();
    ASSERT_NO_FATAL_FAILURE(relay.ExpectHeardAt(QStringLiteral("GETINDEX"), QStringLiteral("GETINDEX^5^17"), {3.0, 4.5, 6.0, 7.5}));
    EXPECT_EQ(relay.heard.first().section(QLatin1Char(' '), 1), QStringLiteral("]5"));
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_EQ(window.boxes.back().title, QStringLiteral("Connection failure"));
    EXPECT_EQ(window.boxes.back().prompt, QStringLiteral("Failure Type J"));
    EXPECT_TRUE(window.boxes.back().options.Critical);
    EXPECT_EQ(window.boxes.back().options.yesop, 3);
    // A usable lobby; CurrentGame keeps the challenge (10 fields: the room's id stays).
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(Queued().contains(QStringLiteral("STATUS^Free^0]")));
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentID, 17);
    EXPECT_EQ(ctx.referee.CurrentGame.League, 6);
    EXPECT_EQ(ctx.referee.CurrentGame.RoomGameID, 77);

    // No opponent id (K): the lobby is unlocked too.
    issued.OpponentID = 0;
    Lobby().CanChallenge = false;
    Model().SetStatusEnabled(false);
    window.boxes.clear();
    relay.heard.clear();
    Word(QStringLiteral("CHALLENGEACCEPTED^Ann^0^2^1^fr^fr^42^6^7^88]"));
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_EQ(window.boxes.back().prompt, QStringLiteral("Failure Type K"));
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(relay.heard.filter(QStringLiteral("GETINDEX")).isEmpty());
    EXPECT_EQ(ctx.referee.CurrentGame.RoomGameID, 88);

    // The relay answers during the second wait: paired in attempt 2.
    issued.OpponentID = 17;
    window.boxes.clear();
    relay.heard.clear();
    ctx.referee.CurrentGame.OpponentIndex = 0;
    start = clock.MonotonicSeconds();
    relay.answerAt = 3.5;
    Word(QStringLiteral("CHALLENGEACCEPTED^Ann^17^2^ 1^fr^fr^42^6^7^91]"));
    EXPECT_EQ(relay.heard.filter(QStringLiteral("GETINDEX")).size(), 1);
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 9);
    EXPECT_EQ(ctx.referee.CurrentGame.RoomGameID, 91);
    EXPECT_EQ(ctx.referee.CurrentGame.Country, QStringLiteral("fr"));
    EXPECT_EQ(ctx.referee.IAmPlayer, 1);
    EXPECT_EQ(ctx.referee.StartingPlayer, 2);
    EXPECT_TRUE(Boxes().contains(QStringLiteral("A coin has been tossed | Ann will break"))) << Lines(Boxes());
    EXPECT_TRUE(Reports().contains(QStringLiteral("My challenge was accepted - try 2")));
    EXPECT_GE(ctx.referee.SpectateGameID, 1900000);
    EXPECT_LE(ctx.referee.SpectateGameID, 2000000);
    EXPECT_TRUE(roomWindow.calls.contains(QStringLiteral("BuildChatPanelFlags fr|fr|fr")));
}

TEST_F(ChallengeTest, ANewGameBetweenLinkedPlayersPairsAtOnce) {
    ChallengeInfo& game = LinkedToAnnAfterGame5();
    // The first draw would repeat the game just played; the challenge takes the next.
    random.Seed(SeedFor([](float r) { return std::nearbyint(999.0 * r) == 5; }));
    IssueNewGameChallenge();
    EXPECT_NE(ctx.referee.IssuedChallenge.GameNumber, 5);
    EXPECT_EQ(Lines(Boxes()), "Issuing challenge | Awaiting a response\r\n\r\n(this could take up to 20 seconds)");
    const QStringList sent = Queued();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("CHALLENGE^17^7^"))) << sent[0].toStdString();
    relay.heard.clear();
    start = clock.MonotonicSeconds();
    Word(QStringLiteral("CHALLENGEACCEPTED^Ann^17^1^ 0^de^de^0^5^7^33]"));
    Drain();
    EXPECT_LT(Elapsed(), 0.1);
    EXPECT_TRUE(relay.heard.filter(QStringLiteral("GETINDEX")).isEmpty()) << Lines(relay.heard);
    EXPECT_EQ(game.OpponentIndex, 9);
    EXPECT_EQ(game.GameNumber, ctx.referee.IssuedChallenge.GameNumber);
    EXPECT_EQ(game.RoomGameID, 33);
    EXPECT_TRUE(Reports().contains(QStringLiteral("My challenge was accepted - try 1")));
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Change over | Your turn to break"))) << Lines(Boxes());
}

// The opponent accepts and breaks at once: its first datagram of the new game
// can come while the acceptance is still being taken in. Delivered once the
// game has started, never acknowledged against the last game's numbers and
// then thrown away with them (the game would wait for that strike forever).
TEST_F(ChallengeTest, TheOpponentsFirstStrikeOfANewGameIsKeptWhenItOvertakesTheAcceptance) {
    ChallengeInfo& game = LinkedToAnnAfterGame5();
    // The last game delivered 57 of Ann's datagrams.
    ctx.link.IDGQue.ReadPointer = 57;
    IssueNewGameChallenge();
    const int32_t number = ctx.referee.IssuedChallenge.GameNumber;
    const QString strike = QStringLiteral("9:0^SHOOT^1^2^3]#5.%1").arg(number, 4, 10, QLatin1Char('0'));
    bool came = false;
    window.script = [&] {
        relay.Take(Elapsed());
        if (!came && game.GameNumber == number) {
            came = true;
            TakeGameDatagram(strike);
        }
    };
    Word(QStringLiteral("CHALLENGEACCEPTED^Ann^17^2^ 0^de^de^0^5^7^33]"));
    ASSERT_TRUE(came);
    EXPECT_EQ(game.OpponentIndex, 9);
    DeliverGameDatagrams();
    const DatagramQueue& ring = ctx.link.GameCommandQueue;
    ASSERT_NE(ring.ReadPointer, ring.WritePointer) << "the strike was lost";
    EXPECT_EQ(ring.Slots[static_cast<size_t>(ring.ReadPointer)].Text, QStringLiteral("SHOOT^1^2^3"));
}

TEST_F(ChallengeTest, DeclinedAndWithdrawn) {
    struct Row {
        const char* line;
        const char* reason;
    } rows[] = {
        {"CHALLENGEDECLINED^Sorry, busy^42^8]", "Sorry, busy"},
        // The automatic refusals: their own text is the reason.
        {"CHALLENGEDECLINED^You have been temporarily blocked by Ann^42]", "You have been temporarily blocked by Ann"},
        {"CHALLENGEDECLINED^Player has been challenged by someone else.^42^]", "Player has been challenged by someone else."},
        {"CHALLENGEDECLINED^The table snooker7.scn differs from your opponent's copy.^42^]",
         "The table snooker7.scn differs from your opponent's copy."},
    };
    for (const Row& r : rows) {
        window.boxes.clear();
        Lobby().CanChallenge = false;
        Model().SetStatusEnabled(false);
        Word(QString::fromLatin1(r.line));
        ASSERT_EQ(window.boxes.size(), 1u) << r.line;
        EXPECT_EQ(window.boxes[0].title, QStringLiteral("Challenge declined"));
        EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Your challenge has been declined.\r\nReason given:-\r\n") +
                                              QString::fromLatin1(r.reason) + QStringLiteral("\r\n"));
        EXPECT_TRUE(Unlocked());
        EXPECT_EQ(Lines(Queued()), "STATUS^Free^0]");
        EXPECT_TRUE(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom")));
    }

    // Withdrawn: the form hidden, one status, the box.
    responder.visible = false;
    Word(From());
    Queued();
    window.boxes.clear();
    Word(QStringLiteral("WITHDRAWCHALLENGE^^42]"));
    EXPECT_FALSE(responder.visible);
    EXPECT_EQ(Lines(Queued()), "STATUS^Free^0]");
    EXPECT_EQ(Lines(Boxes()), "Withdrawn | Ann withdrew their challenge");
    EXPECT_TRUE(Unlocked());

    // While linked to an opponent only the form hides.
    responder.visible = false;
    Word(From());
    Queued();
    window.boxes.clear();
    ctx.referee.CurrentGame.OpponentIndex = 4;
    Word(QStringLiteral("WITHDRAWCHALLENGE^^42]"));
    EXPECT_FALSE(responder.visible);
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(Locked());
}

}  // namespace

namespace {

TEST_F(ChallengeTest, TheAnswerFormAsksThenOffersTheReasons) {
    Responder form;
    InstallResponder(&form);
    Word(From(17));
    Queued();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.Acceptbutton->isVisible());
    EXPECT_TRUE(form.DeclineButton->isVisible());
    EXPECT_FALSE(form.DeclineReason->isVisible());
    EXPECT_EQ(form.DeclineReason->count(), 12);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("You have been challenged"));

    form.DeclineButton_Click();
    EXPECT_TRUE(form.DeclineReason->isVisible());
    EXPECT_FALSE(form.Acceptbutton->isVisible());
    EXPECT_TRUE(Queued().isEmpty());
    form.AutoDecline->setChecked(true);
    form.DeclineReason_Click(8);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Lines(Queued()), "STATUS^Free^0]\nCHALLENGEDECLINED^Sorry, busy^17^8]");
    EXPECT_TRUE(Lobby().BlockedPC.contains(QStringLiteral("^17^")));

    // The next challenge (another player) starts by asking again.
    Word(From(23));
    EXPECT_TRUE(form.Acceptbutton->isVisible());
    EXPECT_FALSE(form.DeclineReason->isVisible());
    // A picture of the form for a person to look at.
    if (const QByteArray shots = qgetenv("FELTMARK_SHOTS"); !shots.isEmpty()) {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/responder.png"));
    }
    InstallResponder(&responder);
}

}  // namespace
