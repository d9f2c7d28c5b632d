#pragma once

#include <QMetaType>

// Main page number; the main window's page stack index is the same number. The pairing page
// (6) has no navigation button.
enum NavigationNumber : int {
    NavigationMainSetting = 0,
    NavigationLight = 1,
    NavigationMacro = 2,
    NavigationShareCenter = 3,
    NavigationSupport = 4,
    NavigationPersonalCenter = 5,
    NavigationMatchCode = 6,
};

Q_DECLARE_METATYPE(NavigationNumber)
