/*
 * Turns a sound error number into a fixed English sentence by one switch, keeping no state and
 * raising no error of its own.
 */
#include "platform/sound/sound_errors.h"

namespace platform {

// The case labels are negative, since each constant is cast from a value above 0x7FFFFFFF, so the
// number must arrive as that same signed value. Zero and unlisted numbers reach the default text.
QString SoundErrorText(int32_t number) {
    switch (number) {
    case SoundError::InvalidParam:
        return QStringLiteral("An invalid parameter was passed to the returning function.");
    case SoundError::OutOfMemory:
        return QStringLiteral("Not enough memory is available to complete the operation.");
    case SoundError::Generic:
        return QStringLiteral("An undetermined error occurred inside the sound system.");
    case SoundError::ControlUnavail:
        return QStringLiteral("The buffer control requested by the caller is not available.");
    case SoundError::InvalidCall:
        return QStringLiteral("This function is not valid for the current state of this object.");
    case SoundError::BadFormat:
        return QStringLiteral("The specified wave format is not supported.");
    case SoundError::NoDriver:
        return QStringLiteral("No sound driver is available for use.");
    default:
        return QStringLiteral("Error not found.");
    }
}

}  // namespace platform
