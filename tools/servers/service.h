#pragma once
// One service of the servers program (web, news, result, game, ...). Every
// service lives in a file of its own and registers itself with one line:
//
//     static const ServiceRegistration reg{"web", 8080, [](const ServiceContext& c) {
//         return std::make_unique<WebService>(c); }};
//
// The program then offers "--web" to run it and "--web-port" to move it. A
// service with options of its own lists them in its registration and reads
// them from the parser in its context.
// What every service shares (the data folder, the request log, the test
// rules) comes in the ServiceContext; the TCP and UDP bases in
// tcp_service.h and udp_service.h log each request and apply the rules
// before the service sees it.
#include <QCommandLineOption>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QCommandLineParser;
class RequestLog;
class TestRules;

struct ServiceContext {
    QString name;        // the service's registered name
    QString dataFolder;  // the folder of the servers' records, ends in "/"
    RequestLog* log = nullptr;
    TestRules* rules = nullptr;
    // The program's parsed command line (the services' own options too).
    const QCommandLineParser* options = nullptr;
};

class Service : public QObject {
public:
    explicit Service(const ServiceContext& context) : context_(context) {}
    ~Service() override = default;

    const QString& Name() const { return context_.name; }
    // Starts listening; port 0 lets the system choose. False (with a reason
    // in error) when the address or port cannot be had.
    virtual bool Listen(const QHostAddress& address, quint16 port, QString& error) = 0;
    // The port in use once listening.
    virtual quint16 Port() const = 0;

protected:
    // What the log shows of a request whose text is text: the request as it
    // came unless overridden (a service hides what signs a player in).
    virtual QByteArray LoggedBytes(const QByteArray& request, const QString&) const { return request; }
    virtual QString LoggedText(const QString& text) const { return text; }
    const ServiceContext& Context() const { return context_; }

private:
    ServiceContext context_;
};

using ServiceFactory = std::function<std::unique_ptr<Service>(const ServiceContext&)>;

struct ServiceEntry {
    QString name;
    quint16 defaultPort = 0;
    ServiceFactory make;
    // Options of the service's own.
    std::vector<QCommandLineOption> options;
};

// Every registered service, in the order of their names.
std::vector<ServiceEntry> RegisteredServices();

// Adds a service to the list at start-up (one static object per service file).
struct ServiceRegistration {
    ServiceRegistration(const QString& name, quint16 defaultPort, ServiceFactory make,
                        std::vector<QCommandLineOption> options = {});
};
