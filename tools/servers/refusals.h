#pragma once
// Requests a service refuses: each refusal is written to standard error once
// with its reason, "<service>: refused <what> from <host>: <reason>"; the
// same refusal again from the same host is only counted (and the count shown
// at the 10th, 100th, 1000th, ... repeat), so a flood cannot fill the output.
#include <QHostAddress>
#include <QString>

void Refused(const QString& service, const QString& what, const QHostAddress& from, const QString& reason);
