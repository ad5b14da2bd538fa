#pragma once
// A TCP client socket as the program's callers use it: they set the remote
// host and port (and a local port, 0 for any), start connecting, send byte
// arrays, look at the bytes waiting without taking them and take a number of
// them, and are told when the connection comes up, when bytes arrive, when
// the other side closes it and when it fails. The events come while pending
// events run. Closing it ourselves raises no event; the other side's close
// raises Close only; a refused or failed connection raises Error only.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QTcpSocket;

namespace platform {

// The states the callers test.
constexpr int sckStreamClosed = 0;
constexpr int sckResolvingHost = 4;
constexpr int sckConnecting = 6;
constexpr int sckConnected = 7;
constexpr int sckClosing = 8;  // the other side closed the connection
constexpr int sckError = 9;

class StreamSocket {
public:
    StreamSocket();
    ~StreamSocket();
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    const QString& RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(const QString& host) { remoteHost_ = host; }
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int port) { remotePort_ = port; }
    int LocalPort() const { return localPort_; }
    void SetLocalPort(int port) { localPort_ = port; }

    // Starts connecting to the remote host and port (a name or an address);
    // Connect or Error follows while events run. A connection already open
    // is closed first, silently.
    void Connect();
    // Closes the connection and drops what was waiting; raises nothing.
    void Close();
    int State() const;

    // Sends data on the connection. Throws ProgramError 40006 when the
    // socket is not connected or the bytes cannot be written.
    void SendData(const QByteArray& data);
    // Every byte waiting, left in place.
    QByteArray PeekData() const;
    // Takes up to n waiting bytes.
    QByteArray GetData(qint64 n);
    qint64 BytesWaiting() const;
    // The local address of the connection as text ("" while not connected).
    QString LocalIP() const;

    std::function<void()> ConnectEvent;
    std::function<void(qint64 bytesTotal)> DataArrival;
    std::function<void()> CloseEvent;
    std::function<void(int number, const QString& description)> ErrorEvent;

private:
    void Made();
    void Failed();

    std::unique_ptr<QTcpSocket> socket_;
    QString remoteHost_;
    int remotePort_ = 0;
    int localPort_ = 0;
    bool remoteClosed_ = false;
    bool failed_ = false;
};

}  // namespace platform
