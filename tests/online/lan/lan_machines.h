#pragma once
// A small LAN of machines on this one, for the tests of programs on
// different machines: each machine a network namespace of its own, all
// joined by a bridge in the first (the host) on 10.79.0.0/24. The host is
// 10.79.0.1, the others 10.79.0.2, .3 and so on; every machine's loopback is
// up. Making it needs root and the ip program; when that fails, Error() says
// why. The namespaces (and with them the bridge and the veth pairs) are
// deleted when the object goes, also after a failed test.
#include <QString>
#include <QStringList>

class LanMachines {
public:
    // The host and players more machines.
    explicit LanMachines(int players);
    ~LanMachines();
    LanMachines(const LanMachines&) = delete;
    LanMachines& operator=(const LanMachines&) = delete;

    // Empty once every machine is made; otherwise what could not be made.
    const QString& Error() const { return error_; }
    static QString HostAddress() { return QStringLiteral("10.79.0.1"); }
    // The command that runs a program on a machine (0 the host, 1.. the
    // players) as that same process: "ip netns exec <namespace>".
    QStringList On(int machine) const;

private:
    // Runs ip with arguments; false (error_ set) when it fails.
    bool Ip(const QStringList& arguments);

    QString ip_;
    QStringList namespaces_;
    QString error_;
};
