#include "shell/single_copy.h"

std::unique_ptr<QLockFile> LockDataFolder(const QString& dataFolder) {
    auto lock = std::make_unique<QLockFile>(dataFolder + QStringLiteral("feltmark.lock"));
    // A running copy never lets go while it runs: only a dead owner's lock is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) return nullptr;
    return lock;
}
