#pragma once
// The per-user settings of the program's older version. They stand in an INI
// file, $XDG_CONFIG_HOME/feltmark/registry.ini (default
// ~/.config/feltmark/registry.ini), one group per application and the section
// before the key:
//     [Feltmark]
//     AboutMe\MyName=...
// The file is read once, at the first look-up; it is usually absent.
#include <QString>

namespace platform {

// The value under application, section and key (letter case ignored), or
// defaultValue when there is none.
QString OldRegistrySetting(const QString& appName, const QString& section, const QString& key,
                           const QString& defaultValue);

// The file in use: the one given to UseOldRegistryFile, else the default.
QString OldRegistryFile();

// Forgets what was read; the next look-up reads file (empty: the default
// file). For tests.
void UseOldRegistryFile(const QString& file);

}  // namespace platform
