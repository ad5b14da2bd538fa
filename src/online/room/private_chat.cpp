/*
 * Carries private chat between players as texts split by "^": sender id, receiver id, a number or
 * "CHARS", then the text, "ACK", "END" or a count, and an optional sender name. Outgoing texts
 * wait in the lobby's chatque until ChatQTimer_Timer passes them to sendChat. Incoming ones run
 * from ChatSock_DataArrival through ReceiveChatLine to Receive, which finds or makes the chat
 * window and queues the acknowledgement. StartChatTransport and BindChatSock ready the timers and
 * the socket; StartChatSignOn then sends this player's id to the relay at once and every 9
 * seconds.
 */
#include "online/room/private_chat.h"

#include <QStringList>
#include <exception>

#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "online/room/lobby_controls.h"
#include "online/room/player_list.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"
#include "platform/system/program_error.h"
#include "platform/web/html_cleaner.h"
#include "protocol/utf16le_text.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

constexpr int kQueueMs = 200;
constexpr int kSignOnMs = 9000;
constexpr int vbCtrlMask = 2;

// Stands in while no window is installed: does nothing, answers nothing.
class PrivateChatWindowsStandIn final : public PrivateChatWindows {
public:
    std::vector<PrivateChatWindow*> Open() const override { return {}; }
    PrivateChatWindow* Make(const ChatOpening&) override { return nullptr; }
};

PrivateChatWindowsStandIn g_base;
PrivateChatWindows* g_windows = nullptr;

const QString kAck = QStringLiteral("ACK");
const QString kEnd = QStringLiteral("END");
const QString kChars = QStringLiteral("CHARS");

// A field of the datagram; past the last one, error 9.
const QString& Field(const QStringList& p, int i) {
    if (i < 0 || i >= p.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return p[i];
}

int32_t WholeLong(const QString& text) { return static_cast<int32_t>(Strict(text, kLongMin, kLongMax)); }

// An automatic answer (blocked or busy): never itself answered.
bool IsNotice(const QStringList& p) {
    // Without this test, two players who block each other would answer each other's notices
    // without end.
    return p.size() >= 4 && p[2] == QLatin1String("1") && (p[3] == kBlockedNotice || p[3] == kBusyNotice);
}

QString Reply(const QString& to, const QString& notice) {
    return QString::number(Link().UserID) + QLatin1Char('^') + to + QStringLiteral("^1^") + notice + QLatin1Char('^') +
           RulesUi().Iam();
}

// The name of the room player with this id, else "A moderator".
QString RoomName(int32_t id) {
    if (const LobbyState* lobby = Room().lobby.get()) {
        if (const int16_t i = FindPlayerById(*lobby, id); i > 0) return lobby->RoomPlayers[static_cast<size_t>(i)].Name;
    }
    return QStringLiteral("A moderator");
}

void Receive(const QStringList& p) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    // 2: a blocked sender: its lines are answered (a notice is dropped), not
    // shown, not acknowledged; its acknowledgements and ends go on.
    if (lobby->BlockedPC.contains(QLatin1Char('^') + p[0] + QLatin1Char('^')) && Field(p, 3) != kAck &&
        Field(p, 3) != kEnd) {
        if (!IsNotice(p)) quechat(Reply(p[0], kBlockedNotice));
        return;
    }
    // 3: Do Not Disturb during a game: answered, and still shown.
    if (RulesUi().MenuChecked(QStringLiteral("MNUdnd")) && Referee().CurrentGame.OpponentIndex != 0 &&
        Field(p, 3) != kAck && Field(p, 3) != kEnd && !IsNotice(p)) {
        quechat(Reply(p[0], kBusyNotice));
    }
    // 4, 5: the sender's window, matched on its id and, with a name, on that.
    const bool named = p.size() >= 5;
    const QString name = named ? p[4] : QString();
    PrivateChatWindow* window = nullptr;
    if (p.size() >= 4) {
        const double from = LeadingNumber(p[0]);
        for (PrivateChatWindow* w : ChatWindows().Open()) {
            // An acknowledgement queued by Receive has four fields and no name, so it goes to the
            // first window with the sender's id. With names given, one id under two names gets two
            // windows.
            if (w->Target() == from && (!named || w->TargetName() == name)) {
                window = w;
                break;
            }
        }
    }
    const QString& p2 = Field(p, 2);
    const QString& p3 = Field(p, 3);
    const bool typing = p2 == kChars;
    const bool end = !typing && p3 == kEnd;
    const bool ack = p3 == kAck;
    const QString text = (typing || ack || end) ? QString() : platform::CleanHtml(p3);
    if (window) {
        if (ack) {
            window->RXAck(WholeLong(p2));
            // Acknowledgements are not themselves acknowledged; otherwise each one would call
            // forth another.
            return;
        }
        if (!typing && !end) {
            const int32_t n = WholeLong(p2);
            if (window->Hidden()) window->ShowWindow();
            window->Say(text, n);
        }
    } else {
        // 6: acknowledgements and ends for no window are dropped, unanswered.
        if (ack || end) return;
        ChatOpening o;
        o.MyName = RulesUi().Iam();
        o.Target = WholeLong(p[0]);
        o.TargetName = named ? name : RoomName(o.Target);
        o.LanguageList = lobby->LanguageList;
        window = ChatWindows().Make(o);
        // Without a window nothing is acknowledged, so the sender does not take the line as
        // received.
        if (!window) return;
        // A typing count makes a window too, but ShowWindow is not called for it here; that waits
        // for the first line.
        if (!typing) {
            const int32_t n = WholeLong(p2);
            window->ShowWindow();
            window->Say(text, n);
        }
    }
    // 7.
    if (typing) {
        // For "12^34^CHARS^25" the window gets the count 25 and the sender 12. Typing counts are
        // never acknowledged.
        window->SetChars(static_cast<int16_t>(Strict(p3, kIntMin, kIntMax)), WholeLong(p[0]));
        return;
    }
    // "12^34^7^hello^Ann" is answered with "34^12^7^ACK": the ids change places and the number
    // stays. This comes after Say, so a line whose number cannot be read is not acknowledged.
    quechat(p[1] + QLatin1Char('^') + p[0] + QLatin1Char('^') + p2 + QStringLiteral("^ACK"));
    if (end) {
        window->SetEndAcked();
        window->Say(QStringLiteral("<p><br>") + window->TargetName() + QStringLiteral(" left the conversation."), 0);
    }
}

}  // namespace

PrivateChatWindows& ChatWindows() { return g_windows ? *g_windows : g_base; }

void InstallChatWindows(PrivateChatWindows* windows) { g_windows = windows; }

// The carets on both sides make the search in Receive match whole ids: "^12^" is not found in
// "^112^".
QString BlockEntry(int32_t id) { return QLatin1Char('^') + QString::number(id) + QLatin1Char('^'); }

// Call it once per lobby: a second call would connect the timers again and run each handler twice
// per tick. The handlers look the lobby up when they run rather than hold this reference, and the
// sign-on timer stays stopped until StartChatSignOn.
void StartChatTransport(LobbyState& lobby) {
    lobby.ChatSock.DataArrival = [](int bytesTotal) { ChatSock_DataArrival(bytesTotal); };
    lobby.ChatQTimer.setInterval(kQueueMs);
    QObject::connect(&lobby.ChatQTimer, &QTimer::timeout, [] { ChatQTimer_Timer(); });
    lobby.ChatQTimer.start();
    lobby.ChatXChangeTimer.setInterval(kSignOnMs);
    QObject::connect(&lobby.ChatXChangeTimer, &QTimer::timeout, [] { ChatXChangeTimer_Timer(); });
    lobby.ChatXChangeTimer.stop();
}

void BindChatSock(LobbyState& lobby) {
    platform::DatagramSocket& sock = lobby.ChatSock;
    sock.SetRemoteHost(Link().ServerIP);
    sock.SetRemotePort(ChatPortSetting());
    // Port 0 lets the system pick a free local port.
    sock.SetLocalPort(0);
    sock.Bind(0);
}

// Sends nothing itself: the text leaves at a later tick of the 200 ms timer, and is dropped
// without notice when no lobby is loaded.
void quechat(const QString& l) {
    if (LobbyState* lobby = Room().lobby.get()) lobby->chatque << l;
}

void sendChat(const QString& l) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    // A failed text is reported and not queued again; catching here also lets the rest of the
    // queue go out.
    try {
        lobby->ChatSock.SendData(Utf16LeBytes(l));
    } catch (...) {
        ReportError(AsProgramError(std::current_exception()).Description(), false);
    }
}

void ChatQTimer_Timer() {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    // A datagram queued while these go out leaves at the next tick.
    const QStringList due = std::exchange(lobby->chatque, {});
    for (const QString& l : due) sendChat(l);
}

void ChatXChangeTimer_Timer() {
    LobbyState* lobby = Room().lobby.get();
    const int32_t id = Link().UserID;
    if (!lobby || id == 0) return;
    try {
        // User 1234 sends "]1234". A failure is ignored, since the running timer sends the same
        // again 9 seconds later.
        lobby->ChatSock.SendData(Utf16LeBytes(QLatin1Char(']') + QString::number(id)));
    } catch (...) {
    }
}

void StartChatSignOn() {
    // The timer's first tick comes only after 9 seconds, so the first sign-on is sent directly.
    ChatXChangeTimer_Timer();
    if (LobbyState* lobby = Room().lobby.get()) lobby->ChatXChangeTimer.start();
}

void ChatSock_DataArrival(int) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    platform::DatagramSocket& sock = lobby->ChatSock;
    // Only the relay speaks on this socket.
    if (!sock.FromRemote()) {
        WriteLog(QStringLiteral("Private chat datagram from ") + sock.RemoteHostIP() + QLatin1Char(':') +
                 QString::number(sock.SenderPort()) + QStringLiteral(" dropped"));
        return;
    }
    ReceiveChatLine(Utf16LeText(sock.GetData()));
}

void ReceiveChatLine(const QString& text) {
    // 1: a text without "^" is no chat datagram.
    if (!text.contains(QLatin1Char('^'))) return;
    try {
        // Datagrams with missing fields or unreadable numbers raise errors in Receive; these end
        // here, but what was done before the error stays done.
        Receive(text.split(QLatin1Char('^')));
    } catch (...) {
        ReportError(AsProgramError(std::current_exception()).Description() + QStringLiteral(" in waiting.chatsock_dataarrival"),
                    false);
    }
}

void BtnChat_MouseDown(int, int Shift, float, float) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    if (lobby->SelectedPlayerID == 0) {
        Window().MyMsgBox(xlate(QStringLiteral("Select a player in the grid, then press 'chat'")), 0,
                          xlate(QStringLiteral("Help")));
        return;
    }
    LobbyWin().Press(QStringLiteral("BtnChat"));
    // The selected player may have left since being selected, and then nothing opens.
    const int16_t index = FindPlayerById(*lobby, lobby->SelectedPlayerID);
    if (index <= 0) return;
    const RoomPlayer& player = lobby->RoomPlayers[static_cast<size_t>(index)];
    // A chat already open with this player is brought back, whatever name it runs under, so no
    // second window is made.
    for (PrivateChatWindow* w : ChatWindows().Open()) {
        if (w->Target() != player.ID) continue;
        w->Restore();
        return;
    }
    ChatOpening o;
    // Needs Ctrl alone: Ctrl with Shift gives 3 and fails the test. The kick button must be
    // visible too.
    o.Moderator = Shift == vbCtrlMask && LobbyWin().Visible(QStringLiteral("BtnKick"));
    o.MyName = o.Moderator ? QStringLiteral("A Moderator") : RulesUi().Iam();
    o.Target = player.ID;
    o.TargetName = player.Name;
    o.LanguageList = lobby->LanguageList;
    if (PrivateChatWindow* w = ChatWindows().Make(o)) w->Restore();
}
