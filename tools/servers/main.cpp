// The servers program: the game's servers for tests and LAN hosts, one Qt
// Core/Network program whose services are chosen by options.
//
//     servers [--address A] [--data DIR] [--log FILE] [--rules FILE]
//             [--idle SECONDS] [--web] [--web-port N] [--news] [--news-port N] ...
//
// With no service named, every service runs. Port 0 lets the system choose;
// each service prints "<name> listening on <address>:<port>" once it
// listens, then the program prints "ready". See request_log.h for the log
// and test_rules.h for the rules file.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "request_log.h"
#include "service.h"
#include "test_rules.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("servers"));
    const std::vector<ServiceEntry> services = RegisteredServices();

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The game's servers for tests and LAN games."));
    p.addHelpOption();
    const QCommandLineOption addressOpt("address", "Address to listen on (default 127.0.0.1; 0.0.0.0 for a LAN).",
                                        "address", "127.0.0.1");
    const QString defaultData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/feltmark/servers");
    const QCommandLineOption dataOpt("data", "Folder of the servers' records and web/ pages.", "folder", defaultData);
    const QCommandLineOption logOpt("log", "Write every request to this file.", "file");
    const QCommandLineOption rulesOpt("rules", "Test rules file (see test_rules.h).", "file");
    const QCommandLineOption idleOpt("idle", "Seconds after which a silent connection not signed in is closed (default 30).",
                                     "seconds");
    p.addOptions({addressOpt, dataOpt, logOpt, rulesOpt, idleOpt});
    std::vector<QCommandLineOption> runOpts, portOpts;
    for (const ServiceEntry& s : services) {
        runOpts.emplace_back(s.name, QStringLiteral("Run the %1 service.").arg(s.name));
        portOpts.emplace_back(s.name + QStringLiteral("-port"),
                              QStringLiteral("Port of the %1 service (default %2, 0: chosen).").arg(s.name).arg(s.defaultPort),
                              QStringLiteral("port"), QString::number(s.defaultPort));
        p.addOption(runOpts.back());
        p.addOption(portOpts.back());
        for (const QCommandLineOption& o : s.options) p.addOption(o);
    }
    p.process(app);

    auto fail = [](const QString& why) {
        std::fprintf(stderr, "servers: %s\n", qPrintable(why));
        return 1;
    };
    if (p.isSet(idleOpt) && !(p.value(idleOpt).toDouble() > 0)) return fail(QStringLiteral("not a time: ") + p.value(idleOpt));
    // As many connections as the system lets this user have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    QHostAddress address;
    if (!address.setAddress(p.value(addressOpt))) return fail(QStringLiteral("not an address: ") + p.value(addressOpt));
    QString dataFolder = QDir(p.value(dataOpt)).absolutePath();
    if (!QDir().mkpath(dataFolder)) return fail(QStringLiteral("cannot create the data folder ") + dataFolder);
    dataFolder += '/';

    QString error;
    RequestLog log;
    if (p.isSet(logOpt) && !log.Open(p.value(logOpt), error)) return fail(error);
    TestRules rules;
    if (!rules.Load(p.value(rulesOpt), error)) return fail(error);

    bool anyNamed = false;
    for (const QCommandLineOption& o : runOpts) anyNamed = anyNamed || p.isSet(o);
    std::vector<std::unique_ptr<Service>> running;
    for (size_t i = 0; i < services.size(); ++i) {
        if (anyNamed && !p.isSet(runOpts[i])) continue;
        bool ok = false;
        const uint port = p.value(portOpts[i]).toUInt(&ok);
        if (!ok || port > 65535) return fail(QStringLiteral("not a port for %1: %2").arg(services[i].name, p.value(portOpts[i])));
        auto service = services[i].make({services[i].name, dataFolder, &log, &rules, &p});
        if (!service->Listen(address, static_cast<quint16>(port), error)) {
            return fail(QStringLiteral("%1 cannot listen on %2:%3: %4")
                            .arg(services[i].name, address.toString()).arg(port).arg(error));
        }
        std::printf("%s listening on %s:%u\n", qPrintable(services[i].name), qPrintable(address.toString()),
                    service->Port());
        running.push_back(std::move(service));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
