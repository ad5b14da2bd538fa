#pragma once
// Reading a language file line by line: UTF-16LE when it starts with FF FE,
// else ANSI text (the line rules are ReadTextLine's).
#include <QFile>
#include <QString>

class LanguageFileReader {
public:
    // Opens the file; throws ProgramError 53 when it cannot be opened.
    explicit LanguageFileReader(const QString& path);

    // The next line as ordinary text; false at the end of the file.
    bool NextLine(QString& line);
    // One of the four header lines; a file that ends before them is broken (error 62).
    QString HeaderLine();

private:
    QFile file_;
    bool unicode_ = false;
    bool first_ = true;
};
