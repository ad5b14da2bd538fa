/*
 * Makes a connection, encrypted for https, sends a hand-written GET and looks only at how the
 * first answer line starts. Every step blocks in a waitFor call, and the first one that fails ends
 * the probe with false. A 404 or 500 answer still counts as true, since the status number is not
 * examined.
 */
#include "platform/net/url_probe.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>
#include <memory>

namespace platform {

bool UrlAnswers(const QString& url, int timeoutMs) {
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;
    const bool secure = scheme == QStringLiteral("https");
    // An explicit port in the address wins; otherwise 443 or 80 by scheme.
    const quint16 port = static_cast<quint16>(u.port(secure ? 443 : 80));
    std::unique_ptr<QTcpSocket> socket;
    if (secure) {
        if (!QSslSocket::supportsSsl()) return false;
        auto* ssl = new QSslSocket;
        socket.reset(ssl);
        ssl->connectToHostEncrypted(u.host(), port);
        if (!ssl->waitForEncrypted(timeoutMs)) return false;
    } else {
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(u.host(), port);
        if (!socket->waitForConnected(timeoutMs)) return false;
    }
    const QByteArray path = u.path(QUrl::FullyEncoded).isEmpty() ? QByteArray("/") : u.path(QUrl::FullyEncoded).toLatin1();
    // The program names itself; the answer must come from the server, not from a cache.
    socket->write("GET " + path + " HTTP/1.1\r\nHost: " + u.host().toLatin1() + "\r\nUser-Agent: " +
                  QCoreApplication::applicationName().toLatin1() +
                  "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nConnection: close\r\n\r\n");
    if (!socket->waitForBytesWritten(timeoutMs)) return false;
    // The first line may come in pieces. Each wait gets the full timeoutMs again, so with 5000 a
    // slowly answering server can hold the caller longer than 5 seconds in total.
    while (!socket->canReadLine()) {
        if (!socket->waitForReadyRead(timeoutMs)) return false;
    }
    return socket->readLine().startsWith("HTTP/");
}

}  // namespace platform
