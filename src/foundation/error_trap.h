#pragma once
// The error handler at a procedure's boundary: runs the body, and when it
// throws, reports the fault through ReportError and returns false. Nothing
// reaches the event loop uncaught.
#include <QString>
#include <concepts>
#include <exception>
#include <utility>

#include "foundation/log.h"
#include "platform/system/program_error.h"

// The usual wording: description & " at " & line & " in " & procedure.
inline QString AtLineIn(const ProgramError& e, const QString& procedure) {
    return e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
           QStringLiteral(" in ") + procedure;
}

// Runs body; on a fault reports wording(error) and returns false.
template <class Body, class Wording>
    requires std::invocable<Body> && std::invocable<Wording, const ProgramError&>
bool TrapErrors(Body&& body, Wording&& wording, bool show = false) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(wording(e), show);
        return false;
    }
}

// Runs body; on a fault reports "description at line in procedure".
template <class Body>
bool TrapErrors(const QString& procedure, Body&& body, bool show = false) {
    return TrapErrors(std::forward<Body>(body),
                      [&](const ProgramError& e) { return AtLineIn(e, procedure); }, show);
}
