#pragma once
// The web service: HTTP on TCP. A GET is answered with the file under web/
// of the data folder that its path names (the query is ignored; a folder's
// path gives its index.html). Paths that would leave web/ (a ".." segment, a
// link pointing out), missing files and every other method get 404. Pages
// that are computed rather than stored are registered by path, one file
// each, with RegisterWebPage; a registered page answers before the files.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <functional>

struct WebRequest {
    QByteArray method;  // "GET", "POST", ...
    QString path;       // decoded, without the query
    QString query;      // decoded, without the "?"
    QByteArray body;
    QString dataFolder;  // the servers' data folder, ends in "/"
};

struct WebReply {
    int status = 200;
    QByteArray contentType = "text/html";
    QByteArray body;
};

using WebPage = std::function<WebReply(const WebRequest&)>;

// Serves page at path (e.g. "/login.asp") for every method.
struct WebPageRegistration {
    WebPageRegistration(const QString& path, WebPage page);
};

// The length of the first whole HTTP request in buffered (headers, then
// Content-Length bytes of body); 0 while incomplete, -1 when malformed.
qsizetype HttpRequestLength(const QByteArray& buffered);

// The bytes of a whole HTTP/1.1 response that closes the connection.
QByteArray HttpResponse(const WebReply& reply);
