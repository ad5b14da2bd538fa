/*
 * Replaces the chat windows and the far end of the chat socket, so that a test can see what the
 * chat code shows and what it sends. The fixture installs one window list; Make builds recorders
 * in it, Open hands them out, and they write to that list's log, which keeps the order of calls
 * across windows. The other direction needs BindToRelay first: it opens the local socket and
 * stores its port before the chat socket is bound, and RelayGot then collects what arrives.
 */
#pragma once
// A loaded lobby (user 42, "Ann") whose chat windows are recorders: each
// call a window receives is written, with the window's number in opening
// order, to one shared list ("Make 17 Bob", "Say 1 3 hi", "RXAck 1 3" ...).
#include <QUdpSocket>
#include <memory>
#include <vector>

#include "foundation/hive.h"
#include "online/room/lobby_life.h"
#include "online/room/private_chat.h"
#include "online/room/room_state.h"
#include "room_fixture.h"
#include "protocol/utf16le_text.h"

class RecordingChatWindow : public PrivateChatWindow {
public:
    RecordingChatWindow(int number, const ChatOpening& o, QStringList& log) : number_(number), opening(o), log_(log) {}
    int32_t Target() const override { return opening.Target; }
    QString TargetName() const override { return opening.TargetName; }
    void SetEndAcked() override { Note(QStringLiteral("EndAcked")); }
    bool Hidden() const override { return hidden; }
    void ShowWindow() override {
        hidden = false;
        Note(QStringLiteral("Show"));
    }
    void Restore() override {
        hidden = false;
        Note(QStringLiteral("Restore"));
    }
    void Say(const QString& l, int32_t sn) override { Note(QStringLiteral("Say"), QString::number(sn) + ' ' + l); }
    void RXAck(int32_t n) override { Note(QStringLiteral("RXAck"), QString::number(n)); }
    void SetChars(int16_t l, int32_t sayer) override { Note(QStringLiteral("SetChars"), QStringLiteral("%1 %2").arg(l).arg(sayer)); }

    ChatOpening opening;
    // A window from Make counts as hidden until ShowWindow or Restore is called; Opened clears the
    // flag directly, which is why it leaves no log entry.
    bool hidden = true;

private:
    void Note(const QString& what, const QString& rest = QString()) {
        log_ << what + ' ' + QString::number(number_) + (rest.isEmpty() ? QString() : ' ' + rest);
    }
    int number_;
    // Refers to the log of the list that owns this window, so a recorder may be called only while
    // that list lives.
    QStringList& log_;
};

class RecordingChatWindows : public PrivateChatWindows {
public:
    // Hidden windows are listed too, and ownership stays with the list.
    std::vector<PrivateChatWindow*> Open() const override {
        std::vector<PrivateChatWindow*> out;
        for (const auto& w : windows) out.push_back(w.get());
        return out;
    }
    PrivateChatWindow* Make(const ChatOpening& o) override {
        // The number here is the target's id, not the window's: "Make 17 Bob" may open window 1.
        // Window numbers are the list's size plus one, so they stay unique only while no window is
        // removed.
        log << QStringLiteral("Make %1 %2%3").arg(o.Target).arg(o.TargetName, o.Moderator ? " moderator" : "");
        windows.push_back(std::make_unique<RecordingChatWindow>(static_cast<int>(windows.size()) + 1, o, log));
        return windows.back().get();
    }
    // A window already open and shown (no entry in the log).
    RecordingChatWindow& Opened(int32_t target, const QString& name) {
        ChatOpening o;
        o.Target = target;
        o.TargetName = name;
        windows.push_back(std::make_unique<RecordingChatWindow>(static_cast<int>(windows.size()) + 1, o, log));
        windows.back()->hidden = false;
        return *windows.back();
    }
    std::vector<std::unique_ptr<RecordingChatWindow>> windows;
    QStringList log;
};

class ChatTransportFixture : public RoomFixture {
protected:
    ChatTransportFixture() {
        InstallChatWindows(&windows);
        LoadLobbyWindow();
        ctx.link.UserID = 42;
        ui.iam = QStringLiteral("Ann");
    }
    // Runs before the members are destroyed, so the installed pointer never outlives the list.
    ~ChatTransportFixture() override { InstallChatWindows(nullptr); }

    LobbyState& Lobby() { return *ctx.room.lobby; }
    // Points the chat socket at a stand-in relay on this machine.
    void BindToRelay() {
        // Port 0 lets the system pick a free port, so localPort is read only after the bind.
        ASSERT_TRUE(relay.bind(QHostAddress::LocalHost, 0));
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        Hive().SetValue(QStringLiteral("ChatPort"), QString::number(relay.localPort()));
        BindChatSock(Lobby());
    }
    // The datagrams the stand-in relay received within ms, as texts.
    QStringList RelayGot(int count, int ms = 3000) {
        QStringList got;
        // Each pass drains the socket, so the result can hold more than count texts, or fewer once
        // the time is up.
        Until([&] {
            while (relay.hasPendingDatagrams()) got << Utf16LeText(relay.receiveDatagram().data());
            return got.size() >= count;
        }, ms);
        return got;
    }

    RecordingChatWindows windows;
    QUdpSocket relay;
};
