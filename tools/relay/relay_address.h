#pragma once
// Where a datagram came from or goes to.
#include <QHostAddress>
#include <QString>

struct RelayAddress {
    QHostAddress host;
    quint16 port = 0;
    bool operator==(const RelayAddress& o) const { return host == o.host && port == o.port; }
    QString Text() const { return host.toString() + ':' + QString::number(port); }
};
