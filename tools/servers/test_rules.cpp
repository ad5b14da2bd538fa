/*
 * Turns the rules text into a list and finds the first rule that fits a request. Load reads the
 * file at start, and Match checks the file's time and size before each lookup so that edits take
 * effect without a restart. A reload replaces the list only after the whole new text has parsed.
 */
#include "test_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

QString UnescapeRuleText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Skipping the second character keeps it from being read again: backslash, backslash, t
        // becomes a backslash and a plain t, not a tab. A lone backslash at the end falls through
        // and is kept.
        if (c == '\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == 't') { out += '\t'; ++i; continue; }
            if (n == 'r') { out += '\r'; ++i; continue; }
            if (n == 'n') { out += '\n'; ++i; continue; }
            if (n == '\\') { out += '\\'; ++i; continue; }
        }
        out += c;
    }
    return out;
}

bool TestRules::Parse(const QString& text, std::vector<TestRule>& rules, QString& error) {
    rules.clear();
    const QStringList lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Fields are split before unescaping, so a "\t" written inside a prefix or reply does not
        // start a new field.
        const QStringList f = line.split('\t');
        auto fail = [&](const QString& why) {
            error = QStringLiteral("rules line %1: %2").arg(n + 1).arg(why);
            return false;
        };
        if (f.size() < 3) return fail(QStringLiteral("expected service, prefix and action separated by tabs"));
        TestRule r;
        r.service = f[0];
        r.prefix = UnescapeRuleText(f[1]);
        const QString action = f[2];
        if (action == QLatin1String("reply")) {
            if (f.size() != 4) return fail(QStringLiteral("reply needs its text"));
            r.action = TestRule::Action::Reply;
            r.reply = UnescapeRuleText(f[3]);
        } else if (action == QLatin1String("delay")) {
            bool ok = false;
            // ok stays false when the argument is absent or extra fields follow, so the check
            // below covers a wrong field count as well as a bad number.
            r.delayMs = f.size() == 4 ? f[3].toInt(&ok) : 0;
            if (!ok || r.delayMs < 0) return fail(QStringLiteral("delay needs a number of milliseconds"));
            r.action = TestRule::Action::Delay;
        } else if (action == QLatin1String("drop") || action == QLatin1String("silence")) {
            if (f.size() != 3) return fail(QStringLiteral("%1 takes no argument").arg(action));
            r.action = action == QLatin1String("drop") ? TestRule::Action::Drop : TestRule::Action::Silence;
        } else {
            return fail(QStringLiteral("unknown action \"%1\"").arg(action));
        }
        rules.push_back(r);
    }
    return true;
}

bool TestRules::Load(const QString& path, QString& error) {
    path_ = path;
    rules_.clear();
    if (path.isEmpty()) return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the rules file %1: %2").arg(path, f.errorString());
        return false;
    }
    const QFileInfo info(path);
    loadedStamp_ = info.lastModified();
    loadedSize_ = info.size();
    return Parse(QString::fromUtf8(f.readAll()), rules_, error);
}

void TestRules::ReloadIfChanged() {
    if (path_.isEmpty()) return;
    const QFileInfo info(path_);
    // A missing file leaves the present rules in force. Comparing the size too catches an edit
    // that leaves the time unchanged.
    if (!info.exists() || (info.lastModified() == loadedStamp_ && info.size() == loadedSize_)) return;
    // Parse empties its target and fills it line by line, so reading straight into rules_ would
    // lose the working rules at the first bad line.
    std::vector<TestRule> fresh;
    QFile f(path_);
    QString error;
    if (!f.open(QIODevice::ReadOnly) || !Parse(QString::fromUtf8(f.readAll()), fresh, error)) {
        // A half-written or broken file keeps the rules in force.
        std::fprintf(stderr, "servers: rules not reloaded: %s\n", qPrintable(error.isEmpty() ? f.errorString() : error));
        return;
    }
    // Stored only after success, so a file that failed to parse is tried again at the next
    // request.
    loadedStamp_ = info.lastModified();
    loadedSize_ = info.size();
    rules_ = std::move(fresh);
}

std::optional<TestRule> TestRules::Match(const QString& service, const QString& requestText) {
    ReloadIfChanged();
    // File order decides: a "*" rule with an empty prefix hides all rules below it. The rule is
    // returned as a copy, which a later reload cannot change.
    for (const TestRule& r : rules_) {
        if ((r.service == QLatin1String("*") || r.service == service) && requestText.startsWith(r.prefix)) return r;
    }
    return std::nullopt;
}
