#pragma once
// One of our server programs (tools/servers/, tools/relay/) run by a test:
// started on 127.0.0.1 with its ports chosen by the system, stopped by its
// process id when the object goes.
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts program with arguments and waits (up to 10 s) for its "ready"
    // line, reading each "<name> listening on <address>:<port>" before it.
    // False (with the program's output in Output()) when it did not start.
    bool Start(const QString& program, const QStringList& arguments);
    // The port a service printed, 0 when it printed none.
    int Port(const QString& name) const { return ports_.value(name, 0); }
    // Stops the program by its process id (SIGTERM, then SIGKILL) and waits for it.
    void Stop();
    // Everything the program wrote so far (standard output and error).
    QString Output();
    // Waits up to ms for text to appear in the output; true once it has.
    bool WaitForOutput(const QString& text, int ms = 3000);
    qint64 Pid() const { return process_.processId(); }

private:
    QProcess process_;
    QMap<QString, int> ports_;
    QString output_;
};

#ifdef FELTMARK_SERVERS_PROGRAM
// Starts the servers program with its web service only, its records in
// dataFolder: the base address of its pages ("http://127.0.0.1:<port>/"), or
// "" when it did not start (its output says why).
inline QString StartWebService(ServerProcess& servers, const QString& dataFolder) {
    if (!servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                       {QStringLiteral("--web"), QStringLiteral("--web-port"), QStringLiteral("0"),
                        QStringLiteral("--data"), dataFolder}))
        return QString();
    return QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port(QStringLiteral("web")));
}
#endif
