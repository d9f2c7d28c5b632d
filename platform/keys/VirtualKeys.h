#pragma once

#include <Qt>
#include <QtGlobal>

// Keys are Windows virtual-key codes wherever they are stored or shown. Qt tells a key by its
// Qt::Key (which follows the layout and Shift: Shift+1 is Key_Exclam) and, on X11 and
// Wayland, by its keysym (QKeyEvent::nativeVirtualKey). These functions give the code
// Windows reports for the same physical key on a US layout. Native scan codes are never read:
// on X11 they are keycodes, and keycode 42 is a letter.
namespace VirtualKeys {

// The code of a key press or release as the key-down message reports it: 16, 17 and 18 for
// either Shift, Ctrl and Alt; 91 and 92 for the left and right Windows keys; 96 to 111 for
// the keypad's digits and operators. 0 when the key has no Windows code.
int fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeVirtualKey);

// Like fromQtKey, but Shift, Ctrl and Alt carry their side: 0xA0/0xA1 Shift, 0xA2/0xA3 Ctrl,
// 0xA4/0xA5 Alt (AltGr is the right Alt). The side comes from the keysym; when the platform
// gives none (the offscreen platform, synthetic events) the key counts as the left one.
int sidedFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeVirtualKey);

} // namespace VirtualKeys
