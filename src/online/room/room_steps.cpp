/*
 * Backs the guarded steps: a field number out of bounds becomes an error, and a caught error
 * becomes a log line.
 */
#include "online/room/room_steps.h"

#include "foundation/log.h"

const QString& Steps::F(int i) const {
    if (i < 0 || i >= p_.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return p_[i];
}

void Steps::Log(std::exception_ptr e) const {
    const ProgramError error = AsProgramError(e);
    // value(1) gives an empty text when there is no word, so logging does not fail on a short
    // message.
    WriteLog(QString::number(error.Number()) + QLatin1Char(' ') + error.Description() + QStringLiteral(" processing ") +
             p_.value(1));
}
