#pragma once
// A scratch copy of the build's program folder, for tests that let the
// program write into it or break its files.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

// Copies every file of the build's program folder into root & "/data/" and
// returns that folder (ending in "/").
inline QString CopyBuiltProgramFolder(const QString& root) {
    const QString from = QStringLiteral(FELTMARK_BUILT_DATA_DIR);
    const QString to = root + QStringLiteral("/data/");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
    return to;
}
