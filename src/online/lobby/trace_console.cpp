/*
 * Runs the tracer as a child process and copies what it writes into a read-only text window. The
 * constructor connects the process's signals before starting it, so a failure to start is reported
 * as well. Output passes through Append, and the destructor ends a trace still running.
 */
#include "online/lobby/trace_console.h"

#include <QFontDatabase>

TraceConsole::TraceConsole(const QString& host, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("TraceConsole"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setReadOnly(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setWindowTitle(QString::fromLatin1(kTracer) + QLatin1Char(' ') + host);
    resize(640, 400);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::readyRead, this, [this] { Append(process_.readAll()); });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            appendPlainText(QString::fromLatin1(kTracer) + QStringLiteral(" could not be started: ") + process_.errorString());
    });
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        Append(process_.readAll());
        appendPlainText(QStringLiteral("\n[trace ended, exit code %1]").arg(code));
    });
    appendPlainText(QString::fromLatin1(kTracer) + QLatin1Char(' ') + host);
    // The program and its one argument: no shell reads the host.
    process_.start(QString::fromLatin1(kTracer), {host});
}

TraceConsole::~TraceConsole() {
    // Kills a live tracer and waits up to a second, so that it can end before its QProcess member
    // is destroyed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(1000);
    }
}

void TraceConsole::Append(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    // Text goes in at the cursor, which a click may have moved.
    moveCursor(QTextCursor::End);
    insertPlainText(QString::fromLocal8Bit(bytes));
    moveCursor(QTextCursor::End);
}
