/*
 * Throws the program's error type and converts other exceptions to it, so that a boundary has one
 * type to report.
 */
#include "platform/system/program_error.h"

#include <new>
#include <stdexcept>

void RaiseError(const QString& description, int number, int line) {
    throw ProgramError(description, number, line);
}

// Rethrows e to sort it by type; e must not be null. The specific handlers must stay ahead of
// std::exception, their base, or numbers 7, 9 and 6 would all become 5.
ProgramError AsProgramError(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const ProgramError& pe) {
        return pe;
    } catch (const std::bad_alloc&) {
        return ProgramError(QStringLiteral("Out of memory"), 7, 0);
    } catch (const std::out_of_range& oe) {
        return ProgramError(QStringLiteral("Subscript out of range"), 9, 0);
    } catch (const std::overflow_error&) {
        return ProgramError(QStringLiteral("Overflow"), 6, 0);
    } catch (const std::exception& se) {
        return ProgramError(QString::fromLocal8Bit(se.what()), 5, 0);
    } catch (...) {
        return ProgramError(QStringLiteral("Unknown error"), 5, 0);
    }
}
