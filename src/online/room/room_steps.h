#pragma once
// The room reader's error rule and number reading, shared by its words.
// Every step of a word is guarded on its own: a fault writes one log line
// (number, a blank, description, " processing ", the word) and the next step
// runs. A test step that fails runs the steps it guards; a check that keeps
// outside input in bounds refuses instead.
#include <QString>
#include <QStringList>
#include <exception>

#include "platform/system/program_error.h"

class Steps {
public:
    explicit Steps(const QStringList& p) : p_(p) {}

    // Field i; beyond the array: 9 "Subscript out of range".
    const QString& F(int i) const;
    // The array's last slot.
    int Slots() const { return static_cast<int>(p_.size()) - 1; }

    // Runs one step; a fault is logged and the next step follows.
    template <class Body>
    void Step(Body&& body) {
        try {
            body();
        } catch (...) {
            Log(std::current_exception());
        }
    }
    // A test step: its answer, or true when it failed.
    template <class Body>
    bool Test(Body&& body) {
        try {
            return body();
        } catch (...) {
            Log(std::current_exception());
            return true;
        }
    }
    // A check of outside input: a fault refuses.
    template <class Body>
    bool Check(Body&& body) {
        try {
            return body();
        } catch (...) {
            Log(std::current_exception());
            return false;
        }
    }

private:
    void Log(std::exception_ptr e) const;
    const QStringList& p_;
};

constexpr double kLongMin = -2147483648.0, kLongMax = 2147483647.0;
constexpr double kIntMin = -32768.0, kIntMax = 32767.0;

// A strict number: the whole text (blanks around it allowed) a decimal
// number, else 13 "Type mismatch"; to the nearest whole number, 6
// "Overflow" outside [lo, hi].
double Strict(const QString& text, double lo, double hi);
// A lenient number: the text's leading number (0 when none), to the nearest
// whole number, 6 "Overflow" outside [lo, hi].
double Lenient(const QString& text, double lo, double hi);
