#pragma once
// A game context with no window for the room's tests: recording stand-ins
// for the windows, the room's reader and the referee's window; a scripted
// room server in the test (a TCP listener whose connections the test reads
// and writes); and waits that always end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/window_services.h"
#include "online/link/link_window.h"
#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "protocol/scramble_text.h"
#include "online/room/room_commands.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "protocol/utf16le_text.h"
#include "rules/rules_recorders.h"
#include "context/game_context.h"
#include "support/event_waits.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/recording_room_window.h"
#include "support/recording_link_window.h"
#include "support/joined_lines.h"

// Every message handed to the reader, as "WORD|field2|field3..." (the fields
// up to the last one that is not empty). inside runs within each call.
class RecordingRoomReader : public RoomCommandReader {
public:
    void ProcessRoomCommand(const QStringList& p) override {
        QStringList shown = p.mid(1);
        while (!shown.isEmpty() && shown.last().isEmpty()) shown.removeLast();
        messages << shown.join(QLatin1Char('|'));
        if (inside) inside();
    }
    QStringList messages;
    std::function<void()> inside;
};

// Lets the sockets' events run whenever the room lets events run, then runs
// the test's script.
class PumpingWindow : public RecordingWindow {
public:
    void DoEvents() override {
        RecordingWindow::DoEvents();
        if (letEventsRun) QCoreApplication::processEvents();
        if (script) script();
    }
    bool letEventsRun = true;
    std::function<void()> script;
};

// The room server as the test plays it.
struct ScriptedRoomServer {
    ScriptedRoomServer() { server.listen(QHostAddress::LocalHost, 0); }
    int Port() const { return server.serverPort(); }
    // Takes the connections made so far (without letting the program's events run).
    int Accept() {
        do {
            while (QTcpSocket* c = server.nextPendingConnection()) connections.push_back(c);
        } while (server.waitForNewConnection(0));
        return static_cast<int>(connections.size());
    }
    QTcpSocket* Last() { return connections.empty() ? nullptr : connections.back().data(); }
    // Writes raw bytes on the last connection.
    void Write(const QByteArray& bytes) {
        Last()->write(bytes);
        Last()->waitForBytesWritten(1000);
    }
    // Messages scrambled one by one, as the room server sends them.
    static QByteArray Wire(const QStringList& messages) {
        QByteArray b;
        for (const QString& m : messages) b += Utf16LeBytes(ScrambleText(m));
        return b;
    }
    // Everything the program sent on the last connection so far, unscrambled
    // message by message.
    QStringList Received() {
        if (QTcpSocket* c = Last()) {
            c->waitForReadyRead(1);
            pending += c->readAll();
        }
        QStringList out;
        QString text = Utf16LeText(pending);
        qsizetype at = 0;
        while (at < text.size()) {
            const QString rest = text.mid(at);
            const QString plain = ScrambleText(rest);
            const qsizetype end = plain.indexOf(QLatin1Char(']'));
            if (end < 0) break;
            out << plain.left(end + 1);
            at += end + 1;
        }
        return out;
    }
    QTcpServer server;
    std::vector<QPointer<QTcpSocket>> connections;
    QByteArray pending;
};

// The relay as the test plays it: answers every sign-on with index 5 and
// keeps the lines it heard.
struct AnsweringRelay {
    AnsweringRelay() { socket.bind(QHostAddress::LocalHost, 0); }
    void Answer() {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            const QByteArray bytes = d.data();
            heard << QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
            socket.writeDatagram(Utf16LeBytes(QStringLiteral("INDEX^5")), d.senderAddress(), static_cast<quint16>(d.senderPort()));
        }
    }
    QUdpSocket socket;
    QStringList heard;
};

class RoomFixture : public ::testing::Test {
protected:
    RoomFixture() {
        SetWindowServices(&window);
        InstallRulesWindow(&ui);
        InstallRoomWindow(&roomWindow);
        InstallRoomReader(&reader);
        InstallLinkWindow(&linkWindow);
        ResetLogForTests();
        WriteLog(QString(), true);
        ui.iam = QStringLiteral("Ann");
        ctx.referee.Players.resize(3);
        ctx.referee.NumPlayers = 2;
    }
    ~RoomFixture() override {
        ctx.room.RoomSocket.Close();
        SetWindowServices(nullptr);
        InstallRulesWindow(nullptr);
        InstallRoomWindow(nullptr);
        InstallRoomReader(nullptr);
        InstallLinkWindow(nullptr);
        ResetLogForTests();
    }

    // Connects the room socket to the scripted server and takes the connection.
    void ConnectToScripted() {
        platform::StreamSocket& s = ctx.room.RoomSocket;
        s.SetRemoteHost(QStringLiteral("127.0.0.1"));
        s.SetRemotePort(server.Port());
        s.Connect();
        ASSERT_TRUE(Until([&] { return s.State() == platform::sckConnected && server.Accept() > 0; }));
    }

    static QStringList LogLines() { return RunLogLines(); }
    // The messages waiting in RoomQue, unscrambled.
    QStringList Queued() const {
        QStringList out;
        QString q = ctx.room.RoomQue;
        while (!q.isEmpty()) {
            const qsizetype n = FirstMessageLength(q);
            if (n == 0) break;
            out << ScrambleText(q.left(n));
            q.remove(0, n);
        }
        return out;
    }
    // Reports (ReportError) collected so far.
    static QString Reports() { return ErrorFormText(); }
    // What the loaded lobby shows.
    LobbyModel& Model() const { return *LoadedLobbyModel(); }

    GameContext ctx;
    TestFolders folders;
    PumpingWindow window;
    RecordingRulesWindow ui;
    RecordingRoomWindow roomWindow;
    RecordingRoomReader reader;
    RecordingLinkWindow linkWindow;
    ScriptedRoomServer server;
};

// A file's whole text ("" when it cannot be read): a server's request log.
inline QString FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The messages waiting in a room queue (RoomQue), unscrambled one by one.
inline QStringList Unscrambled(QString q) {
    QStringList out;
    while (!q.isEmpty()) {
        const qsizetype n = FirstMessageLength(q);
        if (n == 0) break;
        out << ScrambleText(q.left(n));
        q.remove(0, n);
    }
    return out;
}
