#pragma once
// Private chat between two players of the room: one UDP datagram per line,
// through the chat relay (the server address, the setting "ChatPort").
//
// A datagram is the UTF-16LE code units of a text, no byte-order mark, no
// terminator: fields joined by "^".
//     line            from^to^n^html^name        (n counts from 1 per window)
//     typing notice   from^to^CHARS^count^name
//     end             from^to^n^END^name
//     acknowledgement from^to^n^ACK              (from the acknowledging side)
//     blocked / busy  from^to^1^<notice text>^name
//     sign-on         "]" own user id            (to the relay itself)
// A receiver accepts a line without its name field.
//
// The lobby's members hold the queue (`chatque`, whole datagrams, first in
// first out) and the block list (`BlockedPC`, "^" id "^" entries). Every
// producer only queues; `ChatQTimer` (200 ms) sends everything queued, oldest
// first. The chat windows themselves (numbering, resending, history) are
// reached through PrivateChatWindows, which the program installs; without
// it, a stand-in has no windows.
#include <QString>
#include <cstdint>
#include <vector>

struct LobbyState;

// The two automatic answers. Each is itself a line numbered "1"; a line
// numbered "1" whose text is exactly one of these is never answered with
// one, so two programs answering automatically do not answer each other
// without end.
inline const QString kBlockedNotice = QStringLiteral("This player has temporarily blocked you from chatting with them.");
inline const QString kBusyNotice = QStringLiteral("This player is not accepting messages at present.");

// What the transport asks of one open chat window (ChatForm).
class PrivateChatWindow {
public:
    virtual ~PrivateChatWindow() = default;
    virtual int32_t Target() const = 0;
    virtual QString TargetName() const = 0;
    // The conversation is over: the window closes without an end of its own.
    virtual void SetEndAcked() = 0;
    virtual bool Hidden() const = 0;
    virtual void ShowWindow() = 0;
    // Restored from minimised and brought to the front.
    virtual void Restore() = 0;
    virtual void Say(const QString& l, int32_t sn) = 0;
    virtual void RXAck(int32_t n) = 0;
    virtual void SetChars(int16_t l, int32_t sayer) = 0;
};

// How a new window starts.
struct ChatOpening {
    QString MyName;
    int32_t Target = 0;
    QString TargetName;
    // The lobby's message languages ("flag|code|name" items joined by ",").
    QString LanguageList;
    // Opened by a moderator as "A Moderator": the colour strip red (&HFF).
    bool Moderator = false;
};

// The application's open chat windows.
class PrivateChatWindows {
public:
    virtual ~PrivateChatWindows() = default;
    // The open windows in the order they were opened.
    virtual std::vector<PrivateChatWindow*> Open() const = 0;
    // A new window, captioned with its TargetName, hidden; nullptr when
    // none can be made.
    virtual PrivateChatWindow* Make(const ChatOpening&) = 0;
};

PrivateChatWindows& ChatWindows();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallChatWindows(PrivateChatWindows* windows);

// Wires the lobby's chat socket and timers: arrivals to ChatSock_DataArrival,
// ChatQTimer running (200 ms), ChatXChangeTimer stopped (9000 ms).
void StartChatTransport(LobbyState& lobby);
// Points the lobby's chat socket at the chat relay and binds it to a port
// the system chooses.
void BindChatSock(LobbyState& lobby);

// Appends a datagram text to the queue; never sends by itself.
void quechat(const QString& l);
// Sends l at once as one datagram; a failure is logged (ReportError,
// description only, not shown) and the datagram lost.
void sendChat(const QString& l);
// Sends every queued datagram, oldest first, and leaves the queue empty.
void ChatQTimer_Timer();
// The sign-on "]" UserID, sent directly, when UserID is not 0; failures
// are ignored.
void ChatXChangeTimer_Timer();
// One sign-on now, then every 9 s (the room told the player's id or dress).
void StartChatSignOn();
// Handles the datagram in hand on the lobby's chat socket.
void ChatSock_DataArrival(int bytesTotal);
// Handles one received datagram text (from the relay).
void ReceiveChatLine(const QString& text);

// The player id's block entry, "^" id "^".
QString BlockEntry(int32_t id);

// The lobby's Chat button (Shift: 1 Shift, 2 Ctrl, 4 Alt).
void BtnChat_MouseDown(int Button, int Shift, float X, float Y);
