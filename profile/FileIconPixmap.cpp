#include "profile/FileIconPixmap.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

QPixmap getFileIconPixmap(const QString &path, const QString &savePath, const QSize &size)
{
    const QFileIconProvider provider;
    const QPixmap pixmap = provider.icon(QFileInfo(path)).pixmap(size, QIcon::Normal);
    if (!savePath.isEmpty())
        pixmap.save(savePath);
    return pixmap;
}
