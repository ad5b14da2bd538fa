#pragma once
// The log of every request the services receive: one line each, fields
// separated by tabs:
//
//     time (UTC, ISO 8601 with milliseconds)  service  source address:port
//     byte count  the bytes in hexadecimal  the request's text
//
// The text is the service's reading of the bytes (UTF-16LE for the game's
// datagram services, UTF-8 for the web), with "\", tab, CR and LF written
// as "\\", "\t", "\r" and "\n" so each request stays on one line. Each line
// is flushed at once, so a test can read the log while the program runs.
#include <QByteArray>
#include <QFile>
#include <QString>

class RequestLog {
public:
    // No file: nothing is written.
    bool Open(const QString& path, QString& error);
    void Write(const QString& service, const QString& source, const QByteArray& bytes, const QString& text);

private:
    QFile file_;
};

// "\" , tab, CR and LF as "\\", "\t", "\r", "\n".
QString EscapeLogText(const QString& text);
