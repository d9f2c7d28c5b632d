#include "profile/NoLongerRemind.h"

#include "profile/PathHelpers.h"

#include <QDebug>
#include <QSettings>

namespace {
const QString kNotRemindKey = QStringLiteral("NotRemind");

QString noLongerRemindFilePath()
{
    return getAppDirPath() + QStringLiteral("/NoLongerRemind.ini");
}
} // namespace

bool isNoLongerRemind()
{
    const QSettings ini(noLongerRemindFilePath(), QSettings::IniFormat);
    bool ok = false;
    const int value = ini.value(kNotRemindKey).toInt(&ok);
    return ok && value == 1;
}

void setNoLongerRemind()
{
    QSettings ini(noLongerRemindFilePath(), QSettings::IniFormat);
    ini.setValue(kNotRemindKey, 1);
    ini.sync();
    if (ini.status() != QSettings::NoError)
        qWarning() << "setNoLongerRemind: cannot write" << ini.fileName() << ini.status();
}
