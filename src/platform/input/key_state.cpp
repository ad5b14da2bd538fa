#include "platform/input/key_state.h"

#include <QGuiApplication>

namespace platform {

bool ShiftKeyDown() {
    // Asks the window system now, not the last input event this program saw.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

}  // namespace platform
