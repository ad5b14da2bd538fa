/*
 * Runs a server program as a child process and learns its ports from what it prints. Start reads
 * line by line until "ready"; later output is collected by Output and WaitForOutput into the same
 * output_, so nothing read during the start is lost to a later search. Stop ends the program, and
 * the destructor calls it.
 */
#include "support/server_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

ServerProcess::~ServerProcess() { Stop(); }

bool ServerProcess::Start(const QString& program, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, arguments);
    // Ceilings, not expectations: a sanitized servers program on a busy
    // machine can take many seconds to come up.
    if (!process_.waitForStarted(60000)) return false;
    static const QRegularExpression listening(QStringLiteral("^(\\S+) listening on (\\S+):(\\d+)$"));
    const QDeadlineTimer deadline(60000);
    QByteArray pending;
    while (!deadline.hasExpired()) {
        // Lines already buffered are looked for first, since waitForReadyRead waits for new data
        // and could sit out the deadline. It also fails when the program ends, which stops the
        // loop early.
        if (!process_.canReadLine() && !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            output_ += line + '\n';
            if (line == QLatin1String("ready")) return true;
            const QRegularExpressionMatch m = listening.match(line);
            if (m.hasMatch()) ports_.insert(m.captured(1), m.captured(3).toInt());
        }
    }
    // The program may still be running here; Stop or the destructor ends it.
    return false;
}

void ServerProcess::Stop() {
    // Makes a second call harmless, as when a test stops the program and the destructor follows.
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();  // SIGTERM to the process's own id
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString ServerProcess::Output() {
    output_ += QString::fromUtf8(process_.readAll());
    return output_;
}

bool ServerProcess::WaitForOutput(const QString& text, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!Output().contains(text)) {
        if (deadline.hasExpired() || !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            // Looks once more, because the wait also fails when the program exits, and its last
            // words may have arrived by then.
            return Output().contains(text);
        }
    }
    return true;
}
