/*
 * Looks up device error numbers in one constant table that the name and the text functions both
 * scan from the top, so a new error needs a single entry to gain both.
 */
#include "platform/gfx/device_errors.h"

#include <cerrno>

#include "platform/gfx/render_states.h"

namespace platform {

namespace {

struct ErrorEntry {
    int32_t number;
    const char* name;
    const char* text;
};

constexpr ErrorEntry kErrors[] = {
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY",
     "The graphics device does not have enough memory left."},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST",
     "The graphics device is lost and cannot draw until it is reset."},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE",
     "The graphics device cannot do what was asked (no suitable OpenGL context)."},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL", "The graphics device was called with invalid values."},
};

}  // namespace

QString DeviceErrorName(int32_t number) {
    for (const ErrorEntry& e : kErrors) {
        if (e.number == number) return QString::fromLatin1(e.name);
    }
    // The cast to unsigned keeps a minus sign out of the hex: -1 comes out as 0xFFFFFFFF.
    return QStringLiteral("0x") + QString::number(static_cast<uint32_t>(number), 16).toUpper();
}

QString DeviceErrorText(int32_t number) {
    for (const ErrorEntry& e : kErrors) {
        if (e.number == number) return QString::fromLatin1(e.text);
    }
    return {};
}

// errno belongs to the calling thread and later calls can overwrite it, so read it there straight
// after the failure.
int32_t LastSystemError() { return errno; }

}  // namespace platform
