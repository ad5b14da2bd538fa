/*
 * Maps paths in the program's own form to names on disk, and writes files by replacement. FindFile
 * does the mapping, and PathExists and PathInFolder build on it. WriteWholeFile uses its path as
 * given, so a path in the program's form must go through FindFile first. Nothing is cached: each
 * look-up asks the disk again.
 */
#include "platform/system/file_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "platform/system/program_error.h"

namespace platform {

QString ToSlashes(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // The bytes wait in the file's buffer until flushed, and a flush that
    // fails inside commit() (a full disk) is not reported by it: the empty
    // temporary file would replace the good one.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

// Works from the left, one component at a time. With pics/baize.jpg on disk, "Pics\Baize.jpg"
// first becomes "pics", and the listing of that folder then gives "baize.jpg". With no such folder
// the result is "Pics/Baize.jpg".
QString FindFile(const QString& path) {
    QString p = ToSlashes(path);
    // A path that exists as written is taken before any listing, so it wins over names that differ
    // only in case.
    if (p.isEmpty() || QFileInfo::exists(p)) return p;

    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool lost = false;  // once a component is missing, the rest is kept as written
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // Empty parts come from leading, doubled or trailing slashes. The root is already in
        // current, and a trailing slash is put back after the loop.
        if (part.isEmpty()) continue;
        QString next = current.isEmpty() ? part
                       : current.endsWith(QLatin1Char('/')) ? current + part
                                                            : current + QLatin1Char('/') + part;
        if (!lost && !QFileInfo::exists(next) && part != QLatin1String(".") &&
            part != QLatin1String("..")) {
            QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString match;
            for (const QString& e : entries) {
                // If several entries differ only in case, the first in listing order is taken.
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
            if (match.isEmpty()) {
                // Nothing can be matched below a missing component, so the later ones are appended
                // without asking the disk.
                lost = true;
            } else {
                next = current.isEmpty() ? match
                       : current.endsWith(QLatin1Char('/')) ? current + match
                                                            : current + QLatin1Char('/') + match;
            }
        }
        current = next;
    }
    if (p.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
    return current;
}

bool PathExists(const QString& path) { return QFileInfo::exists(FindFile(path)); }

bool IsBareName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            return false;
    }
    return true;
}

QString PathInFolder(const QString& folder, const QString& bareName) {
    // The check must come before the join, since a name holding a separator or ".." could lead out
    // of the folder.
    if (!IsBareName(bareName))
        RaiseError(QStringLiteral("Not a plain file name: ") + bareName, 52);
    QString f = ToSlashes(folder);
    // An empty folder gets no slash, which would turn a relative name into one at the root.
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return FindFile(f + bareName);
}

}  // namespace platform
