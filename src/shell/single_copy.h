#pragma once
// One running copy per data folder: a copy holds a lock file in its data
// folder for as long as it runs; a copy on another data folder runs freely.
#include <QLockFile>
#include <QString>
#include <memory>

// The lock of the data folder dataFolder (ending in a separator), or nullptr
// when another running copy holds it. A lock left by a copy that died is taken over.
std::unique_ptr<QLockFile> LockDataFolder(const QString& dataFolder);
