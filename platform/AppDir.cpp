/*
 * Resolves the application directory, preferring a test override held under a mutex, then Qt's
 * application folder, then the folder of the running executable.
 */
#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_mutex;
QString g_override;
} // namespace

namespace AppDir {

QString path()
{
    {
        // The lock covers only the override; the fallbacks run after it is released.
        QMutexLocker lock(&g_mutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (early start-up, plain unit code).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

void setPathForTesting(const QString &dir)
{
    QMutexLocker lock(&g_mutex);
    g_override = dir;
    // Strips trailing slashes but keeps the root: "/tmp/x//" becomes "/tmp/x", and "/" stays "/".
    while (g_override.size() > 1 && g_override.endsWith('/'))
        g_override.chop(1);
}

} // namespace AppDir
