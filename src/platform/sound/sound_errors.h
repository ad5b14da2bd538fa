#pragma once
// The error numbers the sound layer throws with its ProgramErrors, and their
// texts. The numbers are those the sound system's callers have always seen.
#include <QString>
#include <cstdint>

namespace platform {

namespace SoundError {
constexpr int32_t InvalidParam = static_cast<int32_t>(0x80070057);
constexpr int32_t OutOfMemory = static_cast<int32_t>(0x8007000E);
constexpr int32_t Generic = static_cast<int32_t>(0x80004005);
constexpr int32_t ControlUnavail = static_cast<int32_t>(0x8878001E);
constexpr int32_t InvalidCall = static_cast<int32_t>(0x88780032);
constexpr int32_t BadFormat = static_cast<int32_t>(0x88780064);
constexpr int32_t NoDriver = static_cast<int32_t>(0x88780078);
}  // namespace SoundError

// The message text of a sound error number; "Error not found." for any other number.
QString SoundErrorText(int32_t number);

}  // namespace platform
