#pragma once

#include <Qt>
#include <QtGlobal>

// Keys are Windows virtual-key codes wherever they are stored or shown. These functions give
// the code Windows reports for the same physical key on a US layout: the mouse replays
// positions, so Shift+7 on a German keyboard (Qt::Key_Slash, "/") is the key "7".
//
// The key is told by its position where the platform gives one: on X11 and Wayland (xkb)
// QKeyEvent::nativeScanCode() is the Linux input event code + 8. Where it gives none (0: the
// offscreen platform, synthetic events) it is told by Qt::Key (which follows the layout and
// Shift: Shift+1 is Key_Exclam), the keypad modifier and the keysym of
// QKeyEvent::nativeVirtualKey.
namespace VirtualKeys {

// The code of a key press or release as the key-down message reports it: 16, 17 and 18 for
// either Shift, Ctrl and Alt; 91 and 92 for the left and right Windows keys; 96 to 111 for
// the keypad's digits and operators. 0 when the key has no Windows code.
int fromKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
            quint32 nativeVirtualKey);

// Like fromKey, but Shift, Ctrl and Alt carry their side: 0xA0/0xA1 Shift, 0xA2/0xA3 Ctrl,
// 0xA4/0xA5 Alt (AltGr is the right Alt). Without a scan code the side comes from the
// keysym; when the platform gives neither, the key counts as the left one.
int sidedFromKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                 quint32 nativeVirtualKey);

} // namespace VirtualKeys
