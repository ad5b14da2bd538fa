#pragma once
// The route trace's console: a window of the program's own that runs the
// system's tracer ("traceroute", no shell) with the host as its one
// argument and shows what it writes, line by line, as it runs. It stays open
// when the trace ends (the last line says so) until the player closes it,
// and stops the tracer when closed early.
#include <QPlainTextEdit>
#include <QProcess>

class TraceConsole : public QPlainTextEdit {
    Q_OBJECT
public:
    // The tracer's program name, found on the PATH.
    static constexpr const char* kTracer = "traceroute";

    // A window that deletes itself when closed; the trace starts at once.
    explicit TraceConsole(const QString& host, QWidget* parent = nullptr);
    ~TraceConsole() override;

    QProcess& Process() { return process_; }

private:
    void Append(const QByteArray& bytes);

    QProcess process_;
};
