#pragma once
// A fresh program folder and data folder for one test, installed in a
// foundation state of its own; everything is removed afterwards.
#include <QTemporaryDir>
#include <QString>

#include "foundation/foundation_state.h"

class TestFolders {
public:
    TestFolders();
    ~TestFolders();

    // Writes a file under the program or data folder (path relative, "/" or "\").
    QString WriteProgramFile(const QString& relative, const QByteArray& content);
    QString WriteDataFile(const QString& relative, const QByteArray& content);

    QString programFolder;  // ends in "/"
    QString dataFolder;     // ends in "/"
    FoundationState state;

private:
    QTemporaryDir dir_;
};

// Writes content to the file at path, making its folders (a failure fails
// the test); the path.
QString WriteTestFile(const QString& path, const QByteArray& content);

// A UTF-16LE text file's bytes: FF FE, then the text.
QByteArray Utf16LeFile(const QString& text);

// The source tree's data folder (the shipped data).
QString SourceDataFolder();
