/*
 * Turns the machine number into a non-negative double, with a fallback for 0.
 */
#include "platform/system/volume_serial.h"

#include <cmath>
#include <cstdint>

#include "platform/system/desktop.h"

namespace platform {

double VolumeSerial(const QString& machineIdFile) {
    const int32_t serial = static_cast<int32_t>(MachineNumber(machineIdFile));
    if (serial == 0) return kFallbackVolumeSerial;
    // Converting before fabs matters: the absolute value of -2147483648 does not fit in an
    // int32_t.
    return std::fabs(static_cast<double>(serial));
}

}  // namespace platform
