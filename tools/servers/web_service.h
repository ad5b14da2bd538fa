#pragma once
// The web service: HTTP on TCP. A GET or POST is answered with the file under
// web/ of the data folder that its path names, in any letter case and with
// empty segments skipped (the query and a POST's body are ignored; a folder's
// path gives its index.html). The game's root pages (compose.htm,
// blankchat.htm, noticeboard.htm, smileys.htm with the smiley pictures,
// helppanel.htm, close.htm) and the help pages (help.htm, index.html) are
// written into web/ at the first start when missing. Connections idle for 30 s
// are closed (tcp_service.h). Paths that would leave web/ (a ".." segment, a
// link pointing out), missing files and every other method get 404. Pages
// that are computed rather than stored are registered by path, one file
// each, with RegisterWebPage; a registered page answers before the files.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <functional>

class QCommandLineParser;

struct WebRequest {
    QByteArray method;  // "GET", "POST", ...
    QString path;       // decoded, without the query
    QString query;      // decoded, without the "?"
    QByteArray body;
    QString dataFolder;  // the servers' data folder, ends in "/"
    QString host;        // the Host header as sent ("" when none)
    QHostAddress peer;   // the address the request came from
    // The program's parsed command line.
    const QCommandLineParser* options = nullptr;
};

struct WebReply {
    int status = 200;
    QByteArray contentType = "text/html";
    QByteArray body;
    // The Location of a redirection (303 and the like); "" none.
    QByteArray location = {};
};

// A form's fields as a browser sends them (application/x-www-form-urlencoded,
// "+" a blank, %XX a Windows-1252 byte); a pair without "=" is skipped.
QHash<QString, QString> FormFields(const QByteArray& body);

// A page of the support pages: Arial 9 pt, a small heading style, body.
QByteArray SupportPage(const QString& body);

// What the request log keeps of a web request: the values of the account
// pages' identity fields ("GUID" of the sign-in, "g" of the account pages,
// "HisGUID" and "myGUID" of the player profile; any case) in the query or the
// form replaced by "*****".
QString MaskIdentities(const QString& request);

using WebPage = std::function<WebReply(const WebRequest&)>;

// Serves page at path (e.g. "/login.asp"), in any letter case, for every method.
struct WebPageRegistration {
    WebPageRegistration(const QString& path, WebPage page);
};

// Serves page at every path that starts with prefix (e.g. "/rooms/"), when
// no page is registered at the path itself.
struct WebPrefixRegistration {
    WebPrefixRegistration(const QString& prefix, WebPage page);
};

// The file under webRoot named by path, or 404 (the rules above).
WebReply ServeWebFile(const QString& webRoot, const QString& path);

// The length of the first whole HTTP request in buffered (headers, then
// Content-Length bytes of body); 0 while incomplete, -1 when malformed or
// when its headers pass kLongestHttpHead bytes. scanned: the bytes an earlier
// call found no end of the headers in (moved on here).
inline constexpr qsizetype kLongestHttpHead = 16 * 1024;
qsizetype HttpRequestLength(const QByteArray& buffered, qsizetype& scanned);

// A path the web service looks up at all: at most kLongestWebPath characters
// and kMostWebSegments segments (anything longer is answered 404 unread).
inline constexpr qsizetype kLongestWebPath = 1024;
inline constexpr qsizetype kMostWebSegments = 32;

// The bytes of a whole HTTP/1.1 response that closes the connection.
QByteArray HttpResponse(const WebReply& reply);
