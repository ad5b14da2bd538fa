#include "platform/input/simulated_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/input/key_codes.h"

namespace platform {

namespace {

struct KeyName {
    int16_t vk;
    int qtKey;
    Qt::KeyboardModifier modifier;  // the modifier the key holds, or none
};

// The keys the program types itself (the editing keys of the compose boxes)
// and the modifiers.
constexpr KeyName kKeys[] = {
    {8, Qt::Key_Backspace, Qt::NoModifier}, {9, Qt::Key_Tab, Qt::NoModifier},
    {13, Qt::Key_Return, Qt::NoModifier},   {16, Qt::Key_Shift, Qt::ShiftModifier},
    {17, Qt::Key_Control, Qt::ControlModifier}, {18, Qt::Key_Alt, Qt::AltModifier},
    {27, Qt::Key_Escape, Qt::NoModifier},   {33, Qt::Key_PageUp, Qt::NoModifier},
    {34, Qt::Key_PageDown, Qt::NoModifier}, {35, Qt::Key_End, Qt::NoModifier},
    {36, Qt::Key_Home, Qt::NoModifier},     {37, Qt::Key_Left, Qt::NoModifier},
    {38, Qt::Key_Up, Qt::NoModifier},       {39, Qt::Key_Right, Qt::NoModifier},
    {40, Qt::Key_Down, Qt::NoModifier},     {46, Qt::Key_Delete, Qt::NoModifier},
};

// The modifiers held by posted keys.
Qt::KeyboardModifiers& Held() {
    static Qt::KeyboardModifiers held;
    return held;
}

}  // namespace

uint32_t NativeFromVirtualKey(int16_t vk) {
    if (vk == 0) return 0;
    // The X11 key codes of the PC keyboard lie between 9 and 135; the left
    // keys come first, so Ctrl is the left Ctrl.
    for (uint32_t native = 9; native < 136; ++native)
        if (VirtualKeyFromNative(native) == vk) return native;
    return 0;
}

void PostVirtualKey(int16_t vk, bool down) {
    const KeyName* key = nullptr;
    for (const KeyName& k : kKeys)
        if (k.vk == vk) key = &k;
    if (!key) return;
    Qt::KeyboardModifiers& held = Held();
    // A modifier's own press carries it, its release no longer does.
    if (key->modifier != Qt::NoModifier) held.setFlag(key->modifier, down);
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    const uint32_t native = NativeFromVirtualKey(vk);
    QCoreApplication::postEvent(focus, new QKeyEvent(down ? QEvent::KeyPress : QEvent::KeyRelease, key->qtKey, held,
                                                     native, static_cast<quint32>(vk), 0));
}

}  // namespace platform
