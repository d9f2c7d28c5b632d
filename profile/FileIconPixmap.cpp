/*
 * Fetches the system's icon for a file at the given size. When a save path is given, the icon is
 * encoded in memory and written atomically. A failed step is only logged, and the pixmap is
 * returned anyway.
 */
#include "profile/FileIconPixmap.h"

#include "profile/FileHelpers.h"

#include <QBuffer>
#include <QDebug>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

QPixmap getFileIconPixmap(const QString &path, const QString &savePath, const QSize &size)
{
    const QFileIconProvider provider;
    const QPixmap pixmap = provider.icon(QFileInfo(path)).pixmap(size, QIcon::Normal);
    if (!savePath.isEmpty()) {
        // Through the one checked save, so a failed write never leaves a cut picture behind.
        QByteArray encoded;
        QBuffer buffer(&encoded);
        // The save path's suffix picks the image format, so a path without a suffix is never
        // written.
        const QByteArray format = QFileInfo(savePath).suffix().toLatin1();
        if (format.isEmpty() || !buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, format.constData())
            || !replaceFileAtomically(savePath, encoded))
            qDebug() << "getFileIconPixmap: cannot save" << savePath;
    }
    return pixmap;
}
