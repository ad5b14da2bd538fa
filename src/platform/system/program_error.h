#pragma once
// The program's one error type. A runtime fault (bad index, overflow, file or
// device failure) is thrown as a ProgramError carrying a description, an
// error number and the source line of the fault. Procedures with an error
// handler catch it at their boundary (see TrapErrors in foundation/error_trap.h)
// and report it; procedures without one let it pass to their caller.
#include <QString>
#include <exception>
#include <string>

class ProgramError : public std::exception {
public:
    ProgramError(QString description, int number = 5, int line = 0)
        : description_(std::move(description)), number_(number), line_(line),
          what_(description_.toStdString()) {}

    const QString& Description() const { return description_; }
    int Number() const { return number_; }
    int Line() const { return line_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString description_;
    int number_;
    int line_;
    std::string what_;
};

// Throws a ProgramError whose line is the caller's source line (__builtin_LINE
// in a default argument is the caller's; clang 14, which builds the fuzz
// harnesses, has no std::source_location).
// Numbers follow the old runtime's: 5 invalid call, 6 overflow, 9 subscript
// out of range, 52 bad file name, 53 file not found, 62 input past end of file,
// 75 path/file access error.
[[noreturn]] void RaiseError(const QString& description, int number = 5,
                             int line = __builtin_LINE());

// The ProgramError for any exception caught at a boundary (a std::exception
// becomes one with its text and line 0).
ProgramError AsProgramError(std::exception_ptr e);
