/*
 * Keeps the do-not-remind flag in an ini file beside the program, reading and writing it straight
 * through IniFile on each call.
 */
#include "profile/NoLongerRemind.h"

#include "platform/ini/IniFile.h"
#include "profile/PathHelpers.h"

#include <QDebug>

namespace {
const QString kNotRemindKey = QStringLiteral("NotRemind");

QString noLongerRemindFilePath()
{
    return getAppDirPath() + QStringLiteral("/NoLongerRemind.ini");
}
} // namespace

bool isNoLongerRemind()
{
    bool ok = false;
    // A missing file or key or a non-numeric value leaves ok false, and only exactly 1 counts, so
    // a stored 2 also reads as false.
    const int value = IniFile::value(noLongerRemindFilePath(), kNotRemindKey).toInt(&ok);
    return ok && value == 1;
}

void setNoLongerRemind()
{
    // Through IniFile: QSettings would report a truncated file as written.
    if (!IniFile::setValue(noLongerRemindFilePath(), kNotRemindKey, 1))
        qWarning() << "setNoLongerRemind: cannot write" << noLongerRemindFilePath();
}
