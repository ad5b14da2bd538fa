/*
 * Appends one line per request to the file that Open set up, passing the request's text through
 * EscapeLogText so that it cannot break the line into extra fields or rows.
 */
#include "request_log.h"

#include <QDateTime>

QString EscapeLogText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        // Escaping the backslash itself keeps a typed backslash and "n" distinct from a real line
        // feed.
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        default: out += c;
        }
    }
    return out;
}

bool RequestLog::Open(const QString& path, QString& error) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        error = QStringLiteral("cannot open the request log %1: %2").arg(path, file_.errorString());
        return false;
    }
    return true;
}

void RequestLog::Write(const QString& service, const QString& source, const QByteArray& bytes, const QString& text) {
    if (!file_.isOpen()) return;
    // Only the text is escaped, so service and source must hold no tab or line break.
    const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + '\t' + service + '\t' + source +
                         '\t' + QString::number(bytes.size()) + '\t' + QString::fromLatin1(bytes.toHex()) + '\t' +
                         EscapeLogText(text) + '\n';
    file_.write(line.toUtf8());
    file_.flush();
}
