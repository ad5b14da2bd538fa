#pragma once
// Every file access of the program goes through here. The program's texts
// write paths with "\" and in any letter case ("pics\baize.jpg"); on this
// system the separator is "/" and names are case-sensitive.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Turns every "\" into "/".
QString ToSlashes(const QString& path);

// The path on disk for a path written in the program's own form: separators
// turned, and every component that does not exist as written matched
// case-insensitively against its folder's entries. Components that match
// nothing are kept as written, so the result also names files to be created.
QString FindFile(const QString& path);

// True when the path names an existing file or folder (found as FindFile finds it).
bool PathExists(const QString& path);

// A name that comes from outside (a peer, a server, a file) may only be a
// bare file name: not empty, no "/" or "\", no drive colon, not "." or "..",
// no NUL or other control character.
bool IsBareName(const QString& name);

// Writes bytes as the whole file at path (on disk) through a temporary file
// in the same folder that replaces it only once complete, so a failure (a
// full disk, a read-only folder) leaves the old file as it was and no part
// of a new one. The system's reason when it failed, else nothing.
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes);

// The path of a bare name inside a folder, found case-insensitively;
// throws ProgramError when the name is not bare.
QString PathInFolder(const QString& folder, const QString& bareName);

}  // namespace platform
