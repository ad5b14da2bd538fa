#pragma once
// One statement of the main window's load step: a fault is reported, shown,
// as its description, " at ", the line of the statement and " in form_load",
// and the load step goes on with the next statement.
#include <utility>

#include "foundation/error_trap.h"

template <class Body>
bool LoadStep(int line, Body&& body) {
    return TrapErrors(
        std::forward<Body>(body),
        [line](const ProgramError& e) {
            return e.Description() + QStringLiteral(" at ") + QString::number(line) + QStringLiteral(" in form_load");
        },
        true);
}
