#include "profile/SystemIniPath.h"

#include "platform/AppDir.h"

QString systemIniPath()
{
    // Joins the application directory with the fixed relative path of system.ini.
    return AppDir::path() + QStringLiteral("/system/system.ini");
}
