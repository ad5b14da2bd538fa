#pragma once
// Names and message texts of the graphics device's error numbers, and the
// system's last error code, for the device failure reports.
#include <QString>
#include <cstdint>

namespace platform {

// "D3DERR_INVALIDCALL" and the like; the number in hex for an unknown one.
QString DeviceErrorName(int32_t number);
// The message text of a device error number; empty when it has none.
QString DeviceErrorText(int32_t number);
// The last error code the system set (errno).
int32_t LastSystemError();

}  // namespace platform
