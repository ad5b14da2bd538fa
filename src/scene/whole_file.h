#pragma once
// Reading and writing the scene's record files in one piece.
#include <QByteArray>
#include <QString>

// The whole content of the file at path (found as every program path is);
// throws ProgramError 53 when it does not exist and 75 when it cannot be
// read, the description naming the file (and the system's reason).
QByteArray ReadWholeFile(const QString& path);

// Writes bytes as the whole content of the file at path, through a temporary
// file in the same folder that replaces the old file only once complete, so
// a failed write never leaves a broken or half-old file behind. Throws
// ProgramError 75 on failure.
void ReplaceWholeFile(const QString& path, const QByteArray& bytes);
