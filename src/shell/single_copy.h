#pragma once
// One running copy per data folder: a copy holds a lock file in its data
// folder for as long as it runs; a copy on another data folder runs freely.
#include <QLockFile>
#include <QString>
#include <memory>

// The lock of the data folder dataFolder (ending in a separator), or nullptr
// when another running copy holds it. A lock left by a copy that died is
// taken over. When no lock file can be made there at all (a folder that
// cannot be written), nothing says another copy runs: the lock comes back
// unheld and this copy runs.
std::unique_ptr<QLockFile> LockDataFolder(const QString& dataFolder);
