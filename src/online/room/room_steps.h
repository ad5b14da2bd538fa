#pragma once
// The room reader's error rule, shared by its words, with the field
// numbers they read (protocol/field_numbers.h).
// Every step of a word is guarded on its own: a fault writes one log line
// (number, a blank, description, " processing ", the word) and the next step
// runs. A test step that fails runs the steps it guards; a check that keeps
// outside input in bounds refuses instead.
#include <QString>
#include <QStringList>
#include <exception>

#include "platform/system/program_error.h"
#include "protocol/field_numbers.h"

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
