#pragma once
// Test rules: how a service treats requests that begin with a given text,
// read from a file given on the command line. One rule a line, fields
// separated by tabs; empty lines and lines starting with "#" are skipped:
//
//     service  prefix  action  [argument]
//
// service  a service's name, or "*" for every service
// prefix   the start of the request's text (as the request log shows it);
//          "\t", "\r", "\n" and "\\" stand for tab, CR, LF and "\"
// action   reply    answer with the argument (escapes as in the prefix)
//                   instead of the service's own answer
//          drop     discard the request; a connection is closed at once
//          delay    answer as usual after the argument's milliseconds
//          silence  read the request and never answer; a connection stays open
//
// The first rule that matches holds. The file is read again whenever it
// changes, so a test may change the rules while the program runs.
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct TestRule {
    enum class Action { Reply, Drop, Delay, Silence };
    QString service;
    QString prefix;
    Action action = Action::Drop;
    QString reply;     // Reply: the answer's text
    int delayMs = 0;   // Delay: the wait
};

class TestRules {
public:
    // No path: no rules. False (with the reason) when the file cannot be read or a line is not a rule.
    bool Load(const QString& path, QString& error);
    // The rule for a request of a service, if any.
    std::optional<TestRule> Match(const QString& service, const QString& requestText);

    // Reads rules from text; false with the failing line's number and reason.
    static bool Parse(const QString& text, std::vector<TestRule>& rules, QString& error);

private:
    void ReloadIfChanged();

    QString path_;
    QDateTime loadedStamp_;
    qint64 loadedSize_ = -1;
    std::vector<TestRule> rules_;
};

// "\t", "\r", "\n", "\\" read as tab, CR, LF and "\"; any other "\" kept.
QString UnescapeRuleText(const QString& text);
