#include "web_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTcpSocket>
#include <QUrl>
#include <memory>

#include "tcp_service.h"

namespace {

QHash<QString, WebPage>& Pages() {
    static QHash<QString, WebPage> pages;
    return pages;
}

QByteArray ContentType(const QString& fileName) {
    static const QHash<QString, QByteArray> types = {
        {"html", "text/html"}, {"htm", "text/html"}, {"asp", "text/html"}, {"txt", "text/plain"},
        {"css", "text/css"}, {"js", "text/javascript"}, {"xml", "text/xml"}, {"png", "image/png"},
        {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"}, {"bmp", "image/bmp"},
        {"ico", "image/x-icon"},
    };
    return types.value(QFileInfo(fileName).suffix().toLower(), "application/octet-stream");
}

QByteArray StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

WebReply NotFound() { return {404, "text/html", "<html><body>404 Not Found</body></html>"}; }

// The file under webRoot named by path, or 404: no segment may be "..",
// nothing may resolve (through links) outside webRoot.
WebReply ServeFile(const QString& webRoot, const QString& path) {
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    for (const QString& s : segments) {
        if (s == QLatin1String("..") || s.contains('\\') || s.contains(QChar(0))) return NotFound();
    }
    const QString root = QFileInfo(webRoot).canonicalFilePath();
    if (root.isEmpty()) return NotFound();
    QString file = root + '/' + segments.join('/');
    if (QFileInfo(file).isDir()) file += QStringLiteral("/index.html");
    const QString real = QFileInfo(file).canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(root + '/') || !QFileInfo(real).isFile()) return NotFound();
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly)) return NotFound();
    return {200, ContentType(real), f.readAll()};
}

class WebService : public TcpService {
public:
    using TcpService::TcpService;

protected:
    qsizetype RequestLength(const QByteArray& buffered) const override { return HttpRequestLength(buffered); }

    void Handle(QTcpSocket* connection, const QByteArray& request) override {
        connection->write(HttpResponse(Answer(request)));
        connection->disconnectFromHost();
    }

private:
    WebReply Answer(const QByteArray& request) const {
        const qsizetype lineEnd = request.indexOf('\n');
        const QList<QByteArray> parts = request.left(lineEnd).trimmed().split(' ');
        if (parts.size() < 2) return {400, "text/html", "<html><body>400 Bad Request</body></html>"};
        WebRequest r;
        r.method = parts[0];
        const QUrl url(QString::fromUtf8(parts[1]));
        r.path = url.path(QUrl::FullyDecoded);
        r.query = url.query(QUrl::FullyDecoded);
        qsizetype headerEnd = request.indexOf("\r\n\r\n");
        r.body = headerEnd >= 0 ? request.mid(headerEnd + 4) : request.mid(request.indexOf("\n\n") + 2);
        r.dataFolder = Context().dataFolder;
        const auto page = Pages().constFind(r.path);
        if (page != Pages().cend()) return (*page)(r);
        if (r.method != "GET") return NotFound();
        return ServeFile(Context().dataFolder + QStringLiteral("web"), r.path);
    }
};

const ServiceRegistration registration{"web", 8080,
                                       [](const ServiceContext& c) { return std::make_unique<WebService>(c); }};

}  // namespace

WebPageRegistration::WebPageRegistration(const QString& path, WebPage page) { Pages().insert(path, std::move(page)); }

qsizetype HttpRequestLength(const QByteArray& buffered) {
    qsizetype headerEnd = buffered.indexOf("\r\n\r\n");
    qsizetype sepLen = 4;
    const qsizetype bare = buffered.indexOf("\n\n");
    if (bare >= 0 && (headerEnd < 0 || bare < headerEnd)) {
        headerEnd = bare;
        sepLen = 2;
    }
    if (headerEnd < 0) return 0;
    qint64 contentLength = 0;
    for (const QByteArray& line : buffered.left(headerEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            contentLength = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok || contentLength < 0 || contentLength > TcpService::kMaxPendingBytes) return -1;
        }
    }
    const qsizetype whole = headerEnd + sepLen + contentLength;
    return buffered.size() >= whole ? whole : 0;
}

QByteArray HttpResponse(const WebReply& reply) {
    return "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + StatusText(reply.status) +
           "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
           "\r\nConnection: close\r\n\r\n" + reply.body;
}
