#pragma once
// The version check and the update list of data files.
//
// The version file "update7/version.txt" holds one version: three parts
// separated by "." (3.1.200), each counting as the number it starts with.
//
// The update list "update7/update.txt" (lines split at CR LF only) holds:
//   blank lines and comments (first character "'"), ignored;
//   folder directives: a comment holding "MKDIR"; the folder named after the
//     line's first blank is created when missing;
//   entries: local path "^" remote path "!" date (dd/mm/yyyy); the local file
//     is fetched from the base address & remote path when missing or last
//     changed before that day.
// "[sp]" (the program folder) and "[tp]" (the data folder) stand for the
// folders, in any letter case. A list that holds an entry or a directive is
// taken only with a signature file that verifies, and each fetched file only
// when its own signature file does (see signed_fetch.h). Targets must lie in
// the program folder or in a subfolder of the data folder other than "logs",
// links resolved, and a file must be of a kind the game ships.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class UpdateWindow;

// True when the version remote is greater than local. Throws ProgramError
// ("Overflow") when a part lies outside -32768..32767.
bool IsNewerVersion(const QString& remote, const QString& local);

// Fetches the update list and its signature and splits it at CR LF. Throws
// ProgramError when it cannot be fetched, or holds work and is unsigned or
// its signature does not verify.
QStringList FetchUpdateList(UpdateWindow& window);

// Processes the list's lines in order (nothing: a list never fetched, which
// fails at once). Malformed lines are reported and skipped; any other
// failure is reported, shown in the "Update problem" box, and ends the run.
void ApplyUpdateList(UpdateWindow& window, const std::optional<QStringList>& lines);

// Writes bytes as the whole file, replacing it only once they are all
// written; true when written. A failure is logged, and shown once a run.
bool SaveUpdate(UpdateWindow& window, const QByteArray& bytes, const QString& file);
