#pragma once
// Where the program's read-only data and the per-user data live.
#include <QString>

// The per-user data folder: $XDG_DATA_HOME/feltmark/fm/ (default
// ~/.local/share/feltmark/fm/). Ends in "/".
QString DataFolderPath();

// Creates the data folder and its parents when missing; false on failure.
bool CreateDataFolder(const QString& path);
