/*
 * Compares dotted version numbers, and fetches and carries out the list that brings the game's
 * data files up to date. FetchUpdateList gets the list and has its signature checked when a line
 * would act; ApplyUpdateList then runs the lines in order through ApplyLine, which parses an
 * entry, checks its target, compares days and hands the fetched bytes to SaveUpdate. Fetches,
 * status texts, boxes and the once-a-run flag go through the UpdateWindow passed in, while the
 * marker folders come from Shared(). ApplyUpdateList does not check the list's signature itself,
 * so its lines must come from FetchUpdateList.
 */
#include "startup/update_list.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "foundation/foundation_state.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "platform/system/ansi.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "platform/system/signature.h"
#include "startup/signed_fetch.h"
#include "startup/start_screen_state.h"
#include "startup/update_window.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Relative to the base address. The same path names the list when it is fetched and when its
// signature is checked, so both uses must stay alike.
const QString kListPath = QStringLiteral("update7/update.txt");

// The kinds of file the game ships; nothing else is written by the list.
const QStringList kShippedKinds = {
    QStringLiteral("scn"), QStringLiteral("set"), QStringLiteral("dat"), QStringLiteral("x"),
    QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("dds"),
    QStringLiteral("gif"), QStringLiteral("wav"), QStringLiteral("txt"), QStringLiteral("htm"),
};

int16_t VersionPart(const QString& part) {
    const double v = std::nearbyint(LeadingNumber(part));
    // Written as a negated range test so that a NaN raises the error too, instead of reaching the
    // cast.
    if (!(v >= -32768.0 && v <= 32767.0)) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(v);
}

// Strips spaces only, not tabs: a line holding just a tab is not blank to the callers and is
// treated as an entry.
QString TrimBlanks(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' ')) --to;
    return s.mid(from, to - from);
}

QString ReplaceMarkers(QString s) {
    s.replace(QStringLiteral("[sp]"), Shared().ProgramFolder, Qt::CaseInsensitive);
    s.replace(QStringLiteral("[tp]"), Shared().temppath, Qt::CaseInsensitive);
    return s;
}

// The path with every link resolved: its deepest existing part made
// canonical, the rest appended as written.
QString ResolvedPath(const QString& path) {
    // Walks up from the full path, collecting the missing names, until something exists. With
    // /game/pics present, /game/pics/new/a.png leaves "new" and "a.png" in rest, and they are put
    // back after the canonical form of /game/pics.
    QStringList rest;
    QString existing = QDir::cleanPath(path);
    // A link to nothing is there: it makes the path resolve to nothing.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() && existing != QLatin1String("/")) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    // Empty for a link whose target is missing, so the result then cannot begin with the program
    // or data folder and TargetAllowed refuses it.
    QString resolved = QFileInfo(existing).canonicalFilePath();
    for (const QString& part : rest) resolved += QLatin1Char('/') + part;
    return resolved;
}

// Where the list may write: inside the program folder, or inside a subfolder
// of the data folder other than "logs" (its top holds the settings and the
// lock). A file must also be of a shipped kind.
bool TargetAllowed(const QString& path, bool isFolder) {
    const QString slashed = platform::ToSlashes(path);
    if (!QDir::isAbsolutePath(slashed)) return false;
    // Dot parts are refused as written, before cleanPath in ResolvedPath could fold them away.
    for (const QString& part : slashed.split(QLatin1Char('/'))) {
        if (part == QLatin1String("..") || part == QLatin1String(".")) return false;
    }
    if (!isFolder && !kShippedKinds.contains(QFileInfo(slashed).suffix().toLower())) return false;
    // Judged by where the links lead, not by the spelling: a link inside the program folder that
    // points elsewhere counts as elsewhere.
    const QString target = ResolvedPath(platform::FindFile(slashed));
    const QString program = QFileInfo(Shared().ProgramFolder).canonicalFilePath();
    // The added "/" keeps /games/felt2/a.png from passing as inside /games/felt. A folder that
    // does not exist has an empty canonical path, and without the isEmpty test the bare "/" would
    // match every absolute path.
    if (!program.isEmpty() && target.startsWith(program + QLatin1Char('/'))) return true;
    const QString data = QFileInfo(Shared().temppath).canonicalFilePath();
    if (data.isEmpty() || !target.startsWith(data + QLatin1Char('/'))) return false;
    const QStringList below = target.mid(data.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (below.isEmpty() || below.first().compare(QLatin1String("logs"), Qt::CaseInsensitive) == 0) return false;
    // With the data folder /d, the file /d/a.txt gives one part and is refused, while
    // /d/saves/a.txt gives two and passes. The folder /d/saves passes with its single part.
    return isFolder || below.size() >= 2;
}

void ReportRefused(const QString& line) {
    ReportError(QStringLiteral("Refused path in update line ") + line, false);
}

// A list date, day/month/year; anything else is not a date.
QDate ListDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    // QDate takes year, month, day, hence the reversed captures: 05/03/2012 becomes 5 March. A
    // well-formed but impossible date such as 31/02/2012 gives an invalid QDate and raises the
    // same error as text that does not match.
    const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    if (!d.isValid()) RaiseError(QStringLiteral("Type mismatch"), 13);
    return d;
}

// Runs one line; step names the step being run, for the failure report.
void ApplyLine(UpdateWindow& w, const QString& line, QString& step) {
    step = QStringLiteral("2.1");
    // DoesWork repeats this test to decide whether the list needs a signature. Change both
    // together, or a line could act without the list having been verified.
    if (line.startsWith(QLatin1Char('\'')) || TrimBlanks(line).isEmpty()) {
        if (!line.contains(QLatin1String("MKDIR"))) return;
        const QString replaced = ReplaceMarkers(line);
        const qsizetype blank = replaced.indexOf(QLatin1Char(' '));
        // Without a blank the path stays empty, which TargetAllowed refuses as not absolute.
        // Further blanks belong to the folder's name, except those at the end.
        QString path = blank < 0 ? QString() : replaced.mid(blank + 1);
        while (path.endsWith(QLatin1Char(' '))) path.chop(1);
        if (!TargetAllowed(path, true)) return ReportRefused(line);
        if (platform::PathExists(path)) return;
        // mkdir makes one level only, so a missing parent raises the error and ends the run. A
        // list must name parent folders before their subfolders.
        if (!QDir().mkdir(platform::FindFile(path))) RaiseError(QStringLiteral("Path not found"), 76);
        w.MessageBox(QStringLiteral("Created folder ") + path);
        return;
    }

    step = QStringLiteral("2.2.1");
    // Entries are cut at the first "!" and then at the first "^" before it. From
    // "[sp]pics/cue.png^update7/cue.png!05/03/2012" come the local path "[sp]pics/cue.png", the
    // remote path "update7/cue.png" and 5 March 2012.
    const qsizetype bang = line.indexOf(QLatin1Char('!'));
    if (bang < 0) return ReportError(QStringLiteral("Missing ! in update line:") + line, false);
    step = QStringLiteral("2.2.2");
    // Unlike the reports around it, which skip just this line, an unreadable date throws and so
    // ends the whole run in ApplyUpdateList.
    const QDate date = ListDate(line.mid(bang + 1));
    if (!(date > QDate(2000, 1, 1) && date < QDate(2100, 12, 31)))
        return ReportError(QStringLiteral("Silly date in update - skipping file ") + line, false);
    step = QStringLiteral("2.2.3");
    const QString head = line.left(bang);
    const qsizetype caret = head.indexOf(QLatin1Char('^'));
    if (caret < 0) return ReportError(QStringLiteral("Missing Circumflex in update line ") + line, false);
    step = QStringLiteral("2.2.4");
    // Kept with its markers for the status line; the expanded form in local is the one checked and
    // written.
    const QString written = head.left(caret);
    const QString local = ReplaceMarkers(written);
    const QString remote = head.mid(caret + 1);
    if (!TargetAllowed(local, false)) return ReportRefused(line);
    const QString file = platform::FindFile(local);

    const QFileInfo info(file);
    if (!info.exists()) {
        step = QStringLiteral("2.2.5");
        w.SetStatus(xlate(QStringLiteral("Fetching ")) + written);
        w.Repaint();
    } else {
        step = QStringLiteral("2.2.6");
        // The list's day starts at local midnight. For 05/03/2012 a file changed on 5 March at
        // 00:00 or later is left alone, and one changed on 4 March at 23:59 is fetched.
        if (info.lastModified() >= QDateTime(date, QTime(0, 0))) {
            w.SetStatus(written + xlate(QStringLiteral(" up to date")));
            return;
        }
        step = QStringLiteral("2.2.7");
        w.SetStatus(xlate(QStringLiteral("Updating ")) + written);
        w.Repaint();
    }
    step = QStringLiteral("2.2.8");
    const QByteArray bytes = FetchSignedBytes(w, remote);
    // Six bytes or fewer leave the local file as it was, and the run goes on with the next line.
    if (bytes.size() < 7) {
        w.MessageBox(QStringLiteral("Unreasonably small file in update - skipped"));
        return;
    }
    // The result is not used: a file that cannot be saved does not stop the lines after it.
    SaveUpdate(w, bytes, file);
}

// Whether a list line asks for work: an entry or a folder directive.
bool DoesWork(const QString& line) {
    return line.contains(QLatin1String("MKDIR")) ||
           !(line.startsWith(QLatin1Char('\'')) || TrimBlanks(line).isEmpty());
}

}  // namespace

bool IsNewerVersion(const QString& remote, const QString& local) {
    if (remote.isEmpty()) return false;
    const QStringList r = remote.split(QLatin1Char('.'));
    if (r.size() != 3) return false;
    if (local.isEmpty()) return false;
    const QStringList l = local.split(QLatin1Char('.'));
    if (l.size() != 3) return false;
    int16_t rv[3], lv[3];
    // All six parts are converted before any is compared, so a part out of range throws even when
    // an earlier part would have settled the answer.
    for (int i = 0; i < 3; ++i) {
        rv[i] = VersionPart(r.at(i));
        lv[i] = VersionPart(l.at(i));
    }
    for (int i = 0; i < 3; ++i) {
        // The first differing part decides: 3.2.0 is newer than 3.1.200 because 2 exceeds 1, and
        // the last parts are never looked at.
        if (rv[i] != lv[i]) return rv[i] > lv[i];
    }
    return false;
}

QStringList FetchUpdateList(UpdateWindow& window) {
    const QByteArray bytes = window.FetchBytes(UpdateAddress(window, kListPath));
    const QStringList lines = platform::FromAnsi(bytes).split(kCrLf);
    bool work = false;
    for (const QString& line : lines) work = work || DoesWork(line);
    // An empty list asks for nothing and needs no signature.
    if (work) VerifyFetchedBytes(window, kListPath, bytes);
    return lines;
}

void ApplyUpdateList(UpdateWindow& window, const std::optional<QStringList>& lines) {
    // ApplyLine updates this through its reference, so after a throw the handler still knows which
    // step was running.
    QString step = QStringLiteral("1");
    qsizetype index = 0;
    try {
        step = QStringLiteral("2");
        // Raised inside the try so that a list never fetched gets the same report and box as a
        // failure in a line.
        if (!lines) RaiseError(QStringLiteral("Subscript out of range"), 9);
        for (index = 0; index < lines->size(); ++index) ApplyLine(window, lines->at(index), step);
        step = QStringLiteral("3");
        window.Repaint();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        QString text = QStringLiteral("An error occurred during the update:") + e.Description();
        if (lines && index > 0 && index < lines->size()) text += QLatin1Char(':') + lines->at(index);
        ReportError(text + QStringLiteral(" at line ") + step, false);
        window.MessageBox(QStringLiteral("An error occurred whilst attempting to update files... ") + kCrLf +
                              QStringLiteral("On Windows Vista / 7 You may need to run the program 'As administrator' "
                                             "when updates are required.") +
                              kCrLf +
                              QStringLiteral("Close the program, Right Click the 'Feltmark 7' Icon and choose 'Run as "
                                             "Administrator'"),
                          QStringLiteral("Update problem"));
    }
}

bool SaveUpdate(UpdateWindow& window, const QByteArray& bytes, const QString& file) {
    WriteLog(QStringLiteral("Saving update"));
    // The new bytes replace the file only once they are all written, so a
    // failure leaves the old file whole.
    const std::optional<QString> failure = platform::WriteWholeFile(platform::FindFile(file), bytes);
    if (!failure) return true;
    WriteLog(*failure + QStringLiteral(" at 3 in SaveUpdate"));
    WriteLog(QStringLiteral("Could not save the file ") + file +
             QStringLiteral(" You *may* need to run the program run the program 'as administrator' when updating "
                            "(right click, the shortcut and choose 'Run as Administrator')") +
             kCrLf + QStringLiteral("The error was:") + *failure);
    // The flag lives in the run's state, not in the window, so further failures are only logged,
    // even when the start screen is opened again.
    StartScreenState& state = window.State();
    if (!state.SaveFailureShown) {
        state.SaveFailureShown = true;
        window.MessageBox(QStringLiteral("Could not save the file ") + file + 
                          QStringLiteral(" You *may* need to run the program 'as administrator' when updating "
                                         "(right click, the shortcut and choose 'Run as Administrator')") +
                          kCrLf + QStringLiteral("The error was:") + *failure + kCrLf +
                          QStringLiteral("You can still play.. you just won't have the latest files."));
    }
    return false;
}
