/*
 * Stores and restores the last OLED screen mode through IniFile, in a file beside the program.
 */
#include "profile/OLEDStateRecord.h"

#include "platform/ini/IniFile.h"
#include "profile/PathHelpers.h"

#include <QDebug>

namespace {
const QString kOLEDStateKey = QStringLiteral("OLEDState");

QString oledStateFilePath()
{
    return getAppDirPath() + QStringLiteral("/OLEDStateRecord.ini");
}
} // namespace

int readOLEDState()
{
    const int state = IniFile::value(oledStateFilePath(), kOLEDStateKey).toInt();
    // toInt gives 0 for a missing or non-numeric value, so that case, like 4 or -1, falls back to
    // 1.
    return state == 2 || state == 3 ? state : 1;
}

void writeOLEDState(int state)
{
    if (!IniFile::setValue(oledStateFilePath(), kOLEDStateKey, state))
        qWarning() << "writeOLEDState: cannot write" << oledStateFilePath();
}
