/*
 * Answers HTTP requests from handlers registered for an exact path, then from handlers for a
 * prefix, then from files in the web folder. HttpRequestLength tells the TCP base when a request
 * is whole; Handle then has Answer parse it and choose the source, and HttpResponse turns the
 * reply into bytes before the connection closes. Handlers enter the shared tables from
 * registration objects. Constructing the service also fills the web folder with default pages,
 * leaving existing files alone.
 */
#include "web_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "platform/system/ansi.h"
#include "platform/system/file_paths.h"
#include "help_pages.h"
#include "tcp_service.h"

namespace {

QHash<QString, WebPage>& Pages() {
    // Created on first use, so a page registered from another source file at start-up finds the
    // table ready.
    static QHash<QString, WebPage> pages;
    return pages;
}

QHash<QString, WebPage>& Prefixes() {
    static QHash<QString, WebPage> prefixes;
    return prefixes;
}

QByteArray ContentType(const QString& fileName) {
    static const QHash<QString, QByteArray> types = {
        {"html", "text/html"}, {"htm", "text/html"}, {"asp", "text/html"}, {"txt", "text/plain"},
        {"css", "text/css"}, {"js", "text/javascript"}, {"xml", "text/xml"}, {"png", "image/png"},
        {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"}, {"bmp", "image/bmp"},
        {"ico", "image/x-icon"},
    };
    // The ending is lower-cased first, so "A.JPG" is sent as image/jpeg; an unlisted ending is
    // sent as plain binary data.
    return types.value(QFileInfo(fileName).suffix().toLower(), "application/octet-stream");
}

QByteArray StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

WebReply NotFound() { return {404, "text/html", "<html><body>404 Not Found</body></html>"}; }

}  // namespace

// No segment may be "..", nothing may resolve (through links) outside
// webRoot. Names match in any letter case; empty segments
// ("rooms/1//noticeboard.htm") are skipped.
WebReply ServeWebFile(const QString& webRoot, const QString& path) {
    // Both limits are checked before the path is split. The slash count includes those of empty
    // segments, which the split then discards.
    if (path.size() > kLongestWebPath || path.count(QLatin1Char('/')) > kMostWebSegments) return NotFound();
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    for (const QString& s : segments) {
        // A backslash separates folders on Windows, and a zero character would end the name early
        // in system calls, so either could make the opened path differ from the one checked here.
        if (s == QLatin1String("..") || s.contains('\\') || s.contains(QChar(0))) return NotFound();
    }
    // The canonical form has links resolved and is empty when the folder does not exist. The file
    // must be resolved the same way for the comparison below to mean anything.
    const QString root = QFileInfo(webRoot).canonicalFilePath();
    if (root.isEmpty()) return NotFound();
    QString file = platform::FindFile(root + '/' + segments.join('/'));
    // The path "/" leaves no segments and so names the root folder itself, which is answered with
    // its index.html.
    if (QFileInfo(file).isDir()) file = platform::FindFile(file + QStringLiteral("/index.html"));
    const QString real = QFileInfo(file).canonicalFilePath();
    // The slash after root matters: with root "/srv/web", the file "/srv/web2/a.txt" would pass a
    // bare prefix test. A folder without an index page ends here as not found.
    if (real.isEmpty() || !real.startsWith(root + '/') || !QFileInfo(real).isFile()) return NotFound();
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly)) return NotFound();
    return {200, ContentType(real), f.readAll()};
}

namespace {

// The root pages the game's windows open (their behaviour is the program's):
// written into web/ when missing, so a host may replace them.
const char* const kComposePage =
    "<html><head><style>\n"
    "body { font-family: Arial; font-size: 10pt; margin: 2px; }\n"
    "p { margin: 0px; }\n"
    "</style></head>\n<body><p>Type a message</p></body></html>\n";
const char* const kBlankChatPage =
    "<html><head><style>\n"
    "body { font-family: Arial; font-size: 9pt; margin: 2px; }\n"
    "p { margin: 0px; }\n"
    ".headerBar { color: #ffffff; background-color: #2000a0; font-weight: bold; }\n"
    ".headerBarSpec { color: #ffffff; background-color: #008040; font-weight: bold; }\n"
    ".headerBarInfo { color: #000000; background-color: #ffd040; font-style: italic; }\n"
    "</style></head>\n<body></body></html>\n";
const char* const kNoticeboardPage =
    "<html><head><style>\n"
    "body { font-family: Arial; font-size: 9pt; margin: 2px; }\n"
    "p { margin: 0px; }\n"
    "h1 { font-size: 8pt; color: #ffffff; background-color: #2000a0; margin: 0px; }\n"
    "</style></head>\n<body></body></html>\n";
const char* const kHelpPanelPage =
    "<html><head><style>\n"
    "body { font-family: Arial; font-size: 9pt; margin: 2px; background-color: #f4f4e8; }\n"
    ".help { color: #000060; }\n"
    ".nonCritical { color: #006000; }\n"
    ".warning { color: #c00000; font-weight: bold; }\n"
    ".yesNo { color: #000000; background-color: #ffe080; font-weight: bold; }\n"
    "</style></head>\n<body></body></html>\n";
const char* const kClosePage = "<html><head></head><body></body></html>\n";

// The smiley pictures and their list come from the program's built data
// (tools/datagen/smileys.cpp), beside this program.
QString SmileySource() { return QCoreApplication::applicationDirPath() + QStringLiteral("/data/smileys/"); }

// The smiley page: one link a smiley, its address ending "!" file "!" code,
// round the picture whose alt text is the caption, a blank and the code.
QByteArray SmileysPage(const QString& list) {
    QByteArray links;
    for (const QString& line : list.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        // A line holds file, code and caption. "a.png", ":)" and "Smile" give the address
        // "smiley!a.png!:)" and the alt text "Smile :)"; a line with another field count is
        // skipped.
        if (f.size() != 3) continue;
        links += "<a href=\"smiley!" + f[0].toHtmlEscaped().toUtf8() + "!" + f[1].toHtmlEscaped().toUtf8() +
                 "\"><img src=\"/smileys/" + f[0].toHtmlEscaped().toUtf8() + "\" alt=\"" +
                 (f[2] + ' ' + f[1]).toHtmlEscaped().toUtf8() + "\" title=\"" + f[2].toHtmlEscaped().toUtf8() +
                 "\" border=\"0\"></a>\n";
    }
    return "<html><head><style>\nbody { margin: 2px; background-color: #ffffff; }\n</style></head>\n<body>\n" +
           links + "</body></html>\n";
}

void WriteIfMissing(const QString& path, const QByteArray& bytes) {
    // Existence alone decides, so a host's edited page, even an empty one, survives each start.
    if (QFileInfo::exists(path)) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void WriteRootPages(const QString& web) {
    WriteIfMissing(web + QStringLiteral("compose.htm"), kComposePage);
    WriteIfMissing(web + QStringLiteral("blankchat.htm"), kBlankChatPage);
    WriteIfMissing(web + QStringLiteral("noticeboard.htm"), kNoticeboardPage);
    WriteIfMissing(web + QStringLiteral("helppanel.htm"), kHelpPanelPage);
    WriteIfMissing(web + QStringLiteral("close.htm"), kClosePage);
    WriteIfMissing(web + QStringLiteral("help.htm"), HelpPage());
    WriteIfMissing(web + QStringLiteral("index.html"), FrontPage());
    QFile list(SmileySource() + QStringLiteral("smileys.txt"));
    // An unreadable list becomes empty text: the smiley page is then written without links, and no
    // pictures are copied.
    const QString text = list.open(QIODevice::ReadOnly) ? QString::fromUtf8(list.readAll()) : QString();
    WriteIfMissing(web + QStringLiteral("smileys.htm"), SmileysPage(text));
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QString name = line.section('\t', 0, 0);
        // The name is appended to both the source and the target folder, so it has to pass as a
        // bare name before either path is built.
        if (!platform::IsBareName(name)) continue;
        QFile picture(SmileySource() + name);
        if (picture.open(QIODevice::ReadOnly)) WriteIfMissing(web + QStringLiteral("smileys/") + name, picture.readAll());
    }
}

class WebService : public TcpService {
public:
    explicit WebService(const ServiceContext& context) : TcpService(context) {
        // Runs during construction, so the default pages are written before Listen is called on
        // the service.
        WriteRootPages(context.dataFolder + QStringLiteral("web/"));
    }

protected:
    qsizetype RequestLength(const QByteArray& buffered, qsizetype& scanned) const override {
        return HttpRequestLength(buffered, scanned);
    }
    // Built from the masked text instead of the raw bytes, so identities are hidden in both forms
    // given to the log.
    QByteArray LoggedBytes(const QByteArray&, const QString& text) const override { return LoggedText(text).toUtf8(); }
    QString LoggedText(const QString& text) const override { return MaskIdentities(text); }

    void Handle(QTcpSocket* connection, const QByteArray& request) override {
        connection->write(HttpResponse(Answer(request, connection->peerAddress())));
        // One request is answered per connection, as the "Connection: close" header announces.
        // Leaving the connected state also ends the base's read loop, so further requests already
        // buffered are not handled.
        connection->disconnectFromHost();
    }

private:
    WebReply Answer(const QByteArray& request, const QHostAddress& peer) const {
        const qsizetype lineEnd = request.indexOf('\n');
        // Trimming removes the CR before the line feed. Method and target are required, while the
        // protocol version is not looked at.
        const QList<QByteArray> parts = request.left(lineEnd).trimmed().split(' ');
        if (parts.size() < 2) return {400, "text/html", "<html><body>400 Bad Request</body></html>"};
        WebRequest r;
        r.method = parts[0];
        // The target is a path (never an authority: "//sub//x" is a path
        // with empty segments), then an optional query.
        const QByteArray target = parts[1];
        // The split comes before decoding, so an encoded question mark stays in the path:
        // "/a%3Fb?x=%26" splits at 6 into path "/a?b" and query "x=&".
        const qsizetype q = target.indexOf('?');
        r.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
        r.query = q < 0 ? QString() : QUrl::fromPercentEncoding(target.mid(q + 1));
        qsizetype headerEnd = request.indexOf("\r\n\r\n");
        r.body = headerEnd >= 0 ? request.mid(headerEnd + 4) : request.mid(request.indexOf("\n\n") + 2);
        r.dataFolder = Context().dataFolder;
        r.peer = peer;
        r.options = Context().options;
        const qsizetype headEnd = headerEnd >= 0 ? headerEnd : request.indexOf("\n\n");
        // The first line is the request line and is skipped. Cutting at the first colon keeps a
        // port in the value, so "Host: localhost:8080" gives "localhost:8080"; a repeated header
        // leaves the last value.
        for (const QByteArray& line : request.left(headEnd).split('\n').mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "host")
                r.host = QString::fromLatin1(line.mid(colon + 1).trimmed());
        }
        // Registered pages are tried before files, so a file of the same path does not replace
        // them. They also receive every method, since the check for GET and POST below guards
        // files only.
        const auto page = Pages().constFind(r.path.toLower());
        if (page != Pages().cend()) return (*page)(r);
        // The hash has no fixed order and the first match answers, so registered prefixes must not
        // overlap. Unlike exact pages, they match in their own letter case.
        for (auto p = Prefixes().cbegin(); p != Prefixes().cend(); ++p)
            if (r.path.startsWith(p.key())) return p.value()(r);
        if (r.method != "GET" && r.method != "POST") return NotFound();
        return ServeWebFile(Context().dataFolder + QStringLiteral("web"), r.path);
    }
};

const ServiceRegistration kWebRegistration{"web", 8080,
                                       [](const ServiceContext& c) { return std::make_unique<WebService>(c); }};

}  // namespace

QHash<QString, QString> FormFields(const QByteArray& body) {
    QHash<QString, QString> fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0) continue;
        QByteArray value = pair.mid(eq + 1);
        // Plus signs become blanks before percent-decoding, so an encoded plus survives:
        // "a=1+2&b=%2B" gives "1 2" and "+". A repeated name keeps its last value, and a pair
        // without "=" is ignored.
        value.replace('+', ' ');
        fields.insert(QString::fromLatin1(pair.left(eq)), platform::FromAnsi(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}

QByteArray SupportPage(const QString& body) {
    // The body goes in as markup, so callers must escape plain text themselves.
    return ("<html><head><style>\nbody { font-family: Arial; font-size: 9pt; margin: 4px; }\n"
            "h1 { font-size: 11pt; margin: 0px; }\n</style></head>\n<body>\n" +
            body + "</body></html>\n")
        .toUtf8();
}

QString MaskIdentities(const QString& request) {
    // A name counts only at a line start or after "?", "&", "^" or white space, so "g=" inside
    // "bag=1" is left alone. The value runs to the next "&", "^" or white space:
    // "/x?GUID=ab12&n=3" becomes "/x?GUID=*****&n=3".
    static const QRegularExpression identity(QStringLiteral("(^|[?&^\\s])((?:\\?GUID|(?:His|my)?GUID|g)=)[^&^\\s]*"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::MultilineOption);
    QString masked = request;
    return masked.replace(identity, QStringLiteral("\\1\\2*****"));
}

WebPageRegistration::WebPageRegistration(const QString& path, WebPage page) {
    // Stored in lower case because Answer looks up the lower-cased path. Registering the same path
    // again replaces the earlier page.
    Pages().insert(path.toLower(), std::move(page));
}

WebPrefixRegistration::WebPrefixRegistration(const QString& prefix, WebPage page) {
    Prefixes().insert(prefix, std::move(page));
}

// Returns a length once headers and body are both buffered. While only the body is short, scanned
// stays put, so the next call finds the same header end again.
qsizetype HttpRequestLength(const QByteArray& buffered, qsizetype& scanned) {
    // The end of the headers may straddle what was scanned before.
    const qsizetype from = std::max<qsizetype>(0, scanned - 3);
    qsizetype headerEnd = buffered.indexOf("\r\n\r\n", from);
    qsizetype sepLen = 4;
    const qsizetype bare = buffered.indexOf("\n\n", from);
    // Lines may end in CR LF or a bare LF; whichever blank line comes first ends the headers, so a
    // blank line within the body is not mistaken for it.
    if (bare >= 0 && (headerEnd < 0 || bare < headerEnd)) {
        headerEnd = bare;
        sepLen = 2;
    }
    if (headerEnd < 0) {
        scanned = buffered.size();
        return buffered.size() > kLongestHttpHead ? -1 : 0;
    }
    if (headerEnd > kLongestHttpHead) return -1;
    qint64 contentLength = 0;
    for (const QByteArray& line : buffered.left(headerEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            contentLength = line.mid(colon + 1).trimmed().toLongLong(&ok);
            // Bounding the length here also keeps the sum below from overflowing. No header at all
            // means a body of 0 bytes.
            if (!ok || contentLength < 0 || contentLength > TcpService::kMaxPendingBytes) return -1;
        }
    }
    // With headers ending at 40, a 4-byte separator and a length of 10, the request is whole at 54
    // bytes; at 53 the answer is still 0.
    const qsizetype whole = headerEnd + sepLen + contentLength;
    return buffered.size() >= whole ? whole : 0;
}

QByteArray HttpResponse(const WebReply& reply) {
    // The length counts the body's bytes, not characters, and Location appears only when the reply
    // sets one. Header values are joined in unchanged, so they must not contain line breaks.
    return "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + StatusText(reply.status) +
           (reply.location.isEmpty() ? QByteArray() : "\r\nLocation: " + reply.location) +
           "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
           "\r\nConnection: close\r\n\r\n" + reply.body;
}
