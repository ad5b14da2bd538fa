#pragma once
// The members of the main window that the foundation services read and
// write. The game context owns one and installs it; code reaches it through
// Shared(). Tests install their own.
#include <QString>
#include <QStringList>
#include <vector>

struct TranslationEntry {
    QString source;
    QString translation;
};

struct FoundationState {
    QString temppath;       // the per-user data folder, ending in a separator
    QString ProgramFolder;  // the program's read-only data, ending in a separator
    QStringList CommandLine;  // the program's arguments, without the program name
    double Volserial = 0;   // the settings store's scramble source
    int charset = 0;        // character set of the loaded language
    QString MyFontName;     // font of the loaded language
    bool AllowEdit = false;  // table editing allowed (expert settings shown)
    int FramesPerSecond = 50;
    std::vector<TranslationEntry> Translations;  // the loaded language, in file order
};

FoundationState& Shared();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallFoundationState(FoundationState* state);
