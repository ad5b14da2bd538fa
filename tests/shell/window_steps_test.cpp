// Steps that the layers below hand up to the main window, done by the
// window itself: watching from the live scores, the opponent's guides, the
// cancelled aim, the zone probe, the opponent information, the flag rows
// after a pairing and the input devices at shutdown.
#include <QTimer>

#include "design_cue_cam.h"
#include "foundation/log.h"
#include "input/window_mouse.h"
#include "online/chat_windows/chat_panel.h"
#include "online/chat_windows/compose_box.h"
#include "online/link/game_commands.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_state.h"
#include "online/link/scripted_relay.h"
#include "protocol/wire_messages.h"
#include "online/lobby/lobby_composer.h"
#include "online/lobby/waiting.h"
#include "online/chat/table_checksum.h"
#include "online/room/challenge_answer.h"
#include "online/room/lobby_life.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "platform/web/web_browser.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "shell/holder.h"
#include "support/event_waits.h"

namespace {

// Each test brings up a real Holder and triggers a step the way the lower layers would: by a
// followed link, a game command, a mouse or key event, or a call into the room's code. It then
// looks at the window, the shared game state or the picture for the effect. Where the network
// matters, LinkTo aims the link's socket at a scripted relay on this machine, so lines sent can be
// read and answers come back through the event loop. Much of the state is reached through global
// accessors such as Modes() and Guide(), so a Holder has to be set up before they are used.
class WindowStepsTest : public DesignCueCamTest {
protected:
    // Splits the text at its commas and hands the fields straight to the command handler, so no
    // socket or relay is involved.
    static void Command(const QString& text) {
        QStringList fields;
        ParseCommaList(text, fields);
        ProcessGameCommand(fields);
    }
    // The link's relay socket aimed at relay, as entering a room leaves it.
    static void LinkTo(Holder& holder, ScriptedRelay& relay) {
        LinkState& link = holder.Game().link;
        link.ServerIP = QStringLiteral("127.0.0.1");
        link.MyIndex = 5;
        link.UDPsocket = std::make_unique<platform::DatagramSocket>();
        // The handler is in place before Bind, so no datagram can arrive without one. Bind(0) lets
        // the system pick a free local port, which keeps tests from colliding.
        link.UDPsocket->DataArrival = [](int bytesTotal) { UDPsocket_DataArrival(bytesTotal); };
        link.UDPsocket->SetRemotePort(relay.socket.localPort());
        link.UDPsocket->Bind(0);
    }
};

TEST_F(WindowStepsTest, TheLiveScoresWatchLinkStartsWatching) {
    Holder holder({}, ProgramDir());
    Show(holder);
    ScriptedRelay relay;
    LinkTo(holder, relay);
    LoadLobbyWindow();
    ASSERT_TRUE(holder.Lobby());

    // The link is followed directly, without a page being loaded. Its 70 and 140 go out as 10 and
    // 20, a seventh of each, followed by MyIndex 5 from LinkTo and the game number 9.
    holder.Lobby()->LiveScores->FollowLink(QStringLiteral("spectate!70!140!9"));

    ASSERT_TRUE(Until([&] { return relay.Read(); }, kMustComeMs));
    EXPECT_EQ(relay.lines.join(QLatin1Char('\n')), QStringLiteral("WATCH^10^20^5^9"));
    EXPECT_TRUE(holder.Game().link.Spectating);
    EXPECT_EQ(holder.Game().referee.SpectateGameID, 9);
    // The first state of the watched game is fetched from the game server
    // once a player tells of it, not before.
    EXPECT_FALSE(holder.getgametimer->isActive());
    // The 9 names the game being watched. The answer arrives as a datagram, so the timer can start
    // only while Until runs the events.
    relay.Answer(QStringLiteral("FETCH^9^4"));
    EXPECT_TRUE(Until([&] { return holder.getgametimer->isActive(); }, kMustComeMs));
}

TEST_F(WindowStepsTest, TheOpponentLeavingAimingHidesItsGuides) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    Command(QStringLiteral("CUEBALL^1"));
    EXPECT_TRUE(Guide(1).Visible);
    // The command has shown guide 1 only. Guide 2 is made the hit ball's guide and shown by hand,
    // so that HIDETRAJS has both to hide.
    GuideSet().GuideHitBall = 2;
    SetGuideVisible(2, true);

    Command(QStringLiteral("HIDETRAJS"));

    EXPECT_FALSE(Guide(1).Visible);
    EXPECT_FALSE(Guide(2).Visible);
}

TEST_F(WindowStepsTest, ACancelledAimClearsTheCueSideWord) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    HideBoxes();
    Setmode(kPickCueBall, 1);
    Setmode(kSwingCue, 0);
    // Set by hand, so that the check below sees the release clear it and not a flag that was false
    // all along.
    ShotControl().CueSideClear = true;

    Form_MouseUp(2, 0, 10, 10);

    EXPECT_EQ(Modes().mode, 1);
    EXPECT_FALSE(ShotControl().CueSideClear);
}

TEST_F(WindowStepsTest, TheZoneProbePicksAndDrawsTheTrianglesUnderThePointer) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    HideBoxes();
    // For letters the virtual-key code equals the capital's character code, so 'Z' serves as both.
    TypeKey(holder, 'Z', Qt::Key_Z);
    ASSERT_EQ(Modes().mode, kProbingZones);
    ASSERT_TRUE(InPlay().Zone);
    ClsViewSet& views = *holder.ViewSet();
    const int16_t current = views.FindView(CameraTypeCue);
    ASSERT_GT(current, 0);
    views.CurrentViewIndex = current;
    // The cameras must be at rest first, or their movement would count as a change in the
    // comparison at the end.
    const QImage before = Settled(holder);
    holder.State().ResizedAt = 0;

    const Vec2 over = Pointer(views.view(current), {0.2f, 0.3f, 0});
    Form_MouseMove(0, 0, over.x, over.y);

    EXPECT_GT(Simulation().PickedTriangleCount, 0);
    const QImage after = Frames(holder);
    Save(after, "zone_probe.png");
    // Picking alone would satisfy the count above; the changed pixels show that the triangles are
    // drawn too. The comparison stays inside the probed view, so changes elsewhere in the window
    // don't count.
    EXPECT_GT(Changed(before, after, ViewRect(holder, current)), 0);
}

TEST_F(WindowStepsTest, APairingKeepsTheLobbyFlagsAndF6TellsItsLeague) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    HideBoxes();
    ScriptedRelay relay;
    LinkTo(holder, relay);
    LoadLobbyWindow();
    ASSERT_TRUE(holder.Lobby());
    // Entering the room builds both rows from the room's languages.
    const QString languages = QStringLiteral("gb|en|English,fr|fr|French,de|de|German");
    Room().lobby->LanguageList = languages;
    RoomWin().BuildLanguageFlags(languages);
    const LanguageFlags& lobbyFlags = *holder.Lobby()->Composer->Piclang;
    const size_t lobbyRow = lobbyFlags.Piclang.size();
    // With at least three flags here, the later equality can't hold by both rows being empty, nor
    // by the lobby's row having been cut to the single flag of the chat.
    ASSERT_GE(lobbyRow, 3u);

    // A challenge from a player already linked is accepted: the game is
    // paired at once.
    RefereeState& ref = holder.Game().referee;
    // The same index stays in place through the acceptance, which is what makes the opponent count
    // as already linked.
    ref.CurrentGame.OpponentIndex = 9;
    ChallengeInfo& incoming = ref.IncomingChallenge;
    incoming.OpponentID = 17;
    incoming.OpponentName = QStringLiteral("Bruno");
    incoming.Country = QStringLiteral("fr");
    incoming.MessageLang = QStringLiteral("fr");
    incoming.League = 6;
    incoming.GameType = 2;
    incoming.Venue = QStringLiteral("snooker7.scn");
    incoming.Reserved = TableChecksum(incoming.Venue);  // the challenger's copy is this one
    AcceptChallenge();
    HideBoxes();

    ASSERT_EQ(ref.CurrentGame.OpponentIndex, 9);
    // lobbyFlags is a reference to the live row, so this reads its size after the pairing. The
    // pairing builds a row of one flag, and that belongs in the game's chat and not in the lobby.
    EXPECT_EQ(lobbyFlags.Piclang.size(), lobbyRow);
    EXPECT_EQ(holder.inGameChat->Piclang->Piclang.size(), 1u);

    // 0x75 is the virtual-key code of F6. The league 6 in the text can be traced to the challenge
    // filled in above.
    TypeKey(holder, 0x75, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Current league:6"))) << ErrorFormText().toStdString();
}

TEST_F(WindowStepsTest, ShutdownLetsGoOfTheInputDevicesAtItsStep) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    platform::InputWindow& area = holder.InputArea();
    // The first call gives the pointer a position, the second a movement of 10 pixels from it.
    area.PointerAt(QPoint(100, 100), Qt::NoButton);
    area.PointerAt(QPoint(110, 100), Qt::NoButton);
    const float moved = holder.Input().tmx;
    // Without a movement counted before the shutdown, the last check would compare 0 with 0 and
    // prove nothing.
    ASSERT_NE(moved, 0);

    MainShutdown(holder);

    area.PointerAt(QPoint(150, 100), Qt::NoButton);
    EXPECT_EQ(holder.Input().tmx, moved);
}

}  // namespace
