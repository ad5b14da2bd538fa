/*
 * Builds the LAN by running the ip program one step at a time. The constructor stops at the first
 * step that fails and leaves the reason in error_, so a caller must look at Error() before using
 * On(). The namespaces are listed with the host first, and a machine's number is its place in that
 * list. The destructor deletes whatever the list holds, so a half-made LAN is cleared as well.
 */
#include "online/lan/lan_machines.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

LanMachines::LanMachines(int players) {
    if (geteuid() != 0) {
        error_ = QStringLiteral("network namespaces need root");
        return;
    }
    ip_ = QStandardPaths::findExecutable(QStringLiteral("ip"));
    // The system folders are often not on the search path, so they are tried by name.
    if (ip_.isEmpty()) ip_ = QStandardPaths::findExecutable(QStringLiteral("ip"), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
    if (ip_.isEmpty()) {
        error_ = QStringLiteral("no ip program to make network namespaces with");
        return;
    }
    // Named for this process, so that runs side by side never meet.
    const QString stem = QStringLiteral("feltmark-lan-%1-").arg(QCoreApplication::applicationPid());
    for (int m = 0; m <= players; ++m) {
        const QString ns = stem + (m == 0 ? QStringLiteral("host") : QStringLiteral("player%1").arg(m));
        if (!Ip({"netns", "add", ns})) return;
        // Listed only once it exists, so the destructor never deletes one that was not made.
        namespaces_ << ns;
        if (!Ip({"-n", ns, "link", "set", "lo", "up"})) return;
    }
    const QString& host = namespaces_.first();
    if (!Ip({"-n", host, "link", "add", "lan", "type", "bridge"}) ||
        !Ip({"-n", host, "addr", "add", HostAddress() + "/24", "dev", "lan"}) || !Ip({"-n", host, "link", "set", "lan", "up"}))
        return;
    for (int m = 1; m <= players; ++m) {
        // One cable: "eth0" on the player's side, "port<m>" on the host's bridge.
        const QString ns = namespaces_[m], port = QStringLiteral("port%1").arg(m);
        // The host has .1, so player m gets m + 1: player 1 is 10.79.0.2. The port is created
        // inside the host's namespace, where the bridge must already exist to take it.
        if (!Ip({"-n", ns, "link", "add", "eth0", "type", "veth", "peer", "name", port, "netns", host}) ||
            !Ip({"-n", host, "link", "set", port, "master", "lan"}) || !Ip({"-n", host, "link", "set", port, "up"}) ||
            !Ip({"-n", ns, "addr", "add", QStringLiteral("10.79.0.%1/24").arg(m + 1), "dev", "eth0"}) ||
            !Ip({"-n", ns, "link", "set", "eth0", "up"}))
            return;
    }
}

LanMachines::~LanMachines() {
    for (const QString& ns : namespaces_) QProcess::execute(ip_, {"netns", "delete", ns});
}

QStringList LanMachines::On(int machine) const {
    return {ip_, QStringLiteral("netns"), QStringLiteral("exec"), namespaces_.value(machine)};
}

bool LanMachines::Ip(const QStringList& arguments) {
    QProcess ip;
    ip.setProcessChannelMode(QProcess::MergedChannels);
    ip.start(ip_, arguments);
    // A ceiling: ip answers at once.
    const bool ran = ip.waitForFinished(30000);
    if (ran && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0) return true;
    // Also reached when ip could not be started. Killing and waiting again ends a hung ip before
    // its output is read.
    if (!ran) {
        ip.kill();
        ip.waitForFinished(5000);
    }
    error_ = QStringLiteral("ip %1: %2").arg(arguments.join(' '), QString::fromLocal8Bit(ip.readAll()).trimmed());
    return false;
}
