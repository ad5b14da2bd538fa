#include "shell/hints.h"

#include <QFile>

#include "foundation/file_helpers.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

const QString kHintSetting = QStringLiteral("hint");

int StoredHint() { return static_cast<int>(LeadingNumber(Hive().GetValue(kHintSetting, QStringLiteral("1")))); }

// The number's text as the setting has always held it: a blank before a
// positive number (" 1").
void StoreHint(int n) {
    Hive().SetValue(kHintSetting, n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n));
}

QString HintAt(int n) {
    const HintState& h = HintTable();
    return n >= 1 && n <= h.HintCount ? h.Hints.at(static_cast<size_t>(n)) : QString();
}

}  // namespace

void LoadHints() {
    HintState& h = HintTable();
    h.Hints.assign(11, QString());
    h.HintCount = 0;
    QFile file(platform::FindFile(Shared().ProgramFolder + QStringLiteral("hints.txt")));
    if (!file.open(QIODevice::ReadOnly)) return;
    for (;;) {
        const QString read = ReadTextLine(file, false, false);
        if (read == QStringLiteral("<EOF>")) break;
        QString line = ByteTextToText(read);
        line.replace(QLatin1Char(']'), QStringLiteral("\r\n"));
        // Blanks only: line breaks made from "]" at either end stay.
        while (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        // The count is an Integer: a file of more lines overflows it, keeping
        // the hints read so far.
        if (h.HintCount == INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
        ++h.HintCount;
        if (static_cast<size_t>(h.HintCount) >= h.Hints.size()) h.Hints.resize(h.Hints.size() + 10);
        h.Hints[static_cast<size_t>(h.HintCount)] = line;
    }
}

QString nexthint() {
    const int count = HintTable().HintCount;
    int n = StoredHint() + 1;
    // From a number outside the hints (the file has become shorter, or the
    // setting was damaged) the walk starts again at the first.
    if (n > count || n < 1) n = 1;
    StoreHint(n);
    return HintAt(n);
}

QString PreviousHint() {
    const int count = HintTable().HintCount;
    const int stored = StoredHint();
    int n = stored - 1;
    if (stored == 1) n = count;
    // From a number outside the hints the walk goes on from the last.
    if (count > 0 && (n < 1 || n > count)) n = count;
    StoreHint(n);
    return HintAt(n);
}
