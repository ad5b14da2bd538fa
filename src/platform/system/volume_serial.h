#pragma once
// The number the settings store's scramble is keyed by. It must stay the same
// from run to run on one machine, or the stored settings become unreadable.
#include <QString>

namespace platform {

// Used when the machine has no identity number (or it reads as 0).
constexpr double kFallbackVolumeSerial = 305419896;  // 0x12345678

// The absolute value of the machine's identity number taken as a signed
// 32-bit number (the first eight hex digits of the machine-id file), or the
// fallback when that file is missing or gives 0.
double VolumeSerial(const QString& machineIdFile = QStringLiteral("/etc/machine-id"));

}  // namespace platform
