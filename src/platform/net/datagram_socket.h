#pragma once
// A UDP socket as the program's callers use it: they set the remote host and
// port, bind to a local port (0 lets the system choose), send byte arrays as
// single datagrams and are told of each arriving datagram when pending events
// run. The remote host may be an address or a name.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QUdpSocket;

namespace platform {

// Socket states, as the callers test them.
constexpr int sckClosed = 0;
constexpr int sckOpen = 1;

class DatagramSocket {
public:
    DatagramSocket();
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    const QString& RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(const QString& host);
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int port) { remotePort_ = port; }
    // The local port: the one asked for until bound, then the one in use.
    int LocalPort() const { return localPort_; }
    void SetLocalPort(int port) { localPort_ = port; }

    // Binds to the local port (0: any free port) on every local address.
    // Throws ProgramError 10048 when the port cannot be had.
    void Bind(int localPort = -1);
    // Binds to a free port other than the one in use, then closes the old
    // one: what waits there, and what is still on its way to it, is lost.
    // Throws ProgramError 10048 when no port can be had (the old one stays).
    void Rebind();
    void Close();
    // sckOpen once bound (or once a datagram went out), else sckClosed.
    int State() const;

    // Sends data as one datagram to the remote host and port, binding to a
    // free local port first if need be. Throws ProgramError 11001 when the
    // host cannot be found and 40006 when the datagram cannot be sent.
    void SendData(const QByteArray& data);

    // Called for each arriving datagram with its byte count; inside the call
    // GetData gives the datagram, RemoteHostIP its sender's address and
    // SenderPort its sender's port.
    std::function<void(int bytesTotal)> DataArrival;
    QByteArray GetData() const { return arrived_; }
    QString RemoteHostIP() const { return senderAddress_; }
    int SenderPort() const { return senderPort_; }
    // The datagram in hand came from the remote host and port.
    bool FromRemote();

    // Called when the socket reports a fault, with its number (10054 when
    // the remote side refused an earlier datagram, else Qt's socket error
    // number) and description.
    std::function<void(int number, const QString& description)> Error;

private:
    QUdpSocket& Socket();
    QHostAddress ResolvedRemoteHost();
    void ReadPending();

    std::unique_ptr<QUdpSocket> MakeSocket();

    std::unique_ptr<QUdpSocket> socket_;
    // Sockets closed by Rebind; one may be telling of an arrival still, so
    // they go at a later Rebind made outside any arrival, or with this.
    std::vector<std::unique_ptr<QUdpSocket>> retired_;
    int reading_ = 0;
    QString remoteHost_;
    int remotePort_ = 0;
    int localPort_ = 0;
    QString resolvedFor_;
    QHostAddress resolved_;
    QByteArray arrived_;
    QString senderAddress_;
    int senderPort_ = 0;
};

}  // namespace platform
