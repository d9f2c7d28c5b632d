#pragma once

#include <QString>

// Names of files, folders and archive entries never hold a control character (NUL to 0x1f,
// and DEL): a NUL cuts a name short where it reaches the system as a C string, and the others
// cannot be typed or shown. Shared by everything that makes or accepts such names, so that
// what one part writes the others accept.
inline bool hasControlCharacter(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}
