#pragma once
// Where the program's read-only data and the per-user data live.
#include <QString>
#include <QStringList>

// The program folder: the folder given by "/p=" on the command line (the text
// after it up to its last separator, "\" or "/"), else the "data" folder
// beside the program file. Ends in "/".
QString ProgramFolderFromCommandLine(const QStringList& args, const QString& programDir);

// The per-user data folder: $XDG_DATA_HOME/feltmark/fm/ (default
// ~/.local/share/feltmark/fm/). Ends in "/".
QString DataFolderPath();

// Creates the data folder and its parents when missing; false on failure.
bool CreateDataFolder(const QString& path);
