#include "platform/AtomicFile.h"

#include <QDebug>
#include <QSaveFile>

bool replaceFileAtomically(const QString &path, const QByteArray &data)
{
    // Temporary file beside the target, renamed over it: a crash or a full disk leaves the
    // previous content whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        qDebug() << "replaceFileAtomically: cannot open" << path << out.errorString();
        return false;
    }
    // commit() does not see a failed flush of what is still buffered (a full disk, a file
    // size limit): it would rename a truncated file over the good one. Flush first.
    if (out.write(data) != data.size() || !out.flush()) {
        qDebug() << "replaceFileAtomically: short write" << path << out.errorString();
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        qDebug() << "replaceFileAtomically: cannot replace" << path << out.errorString();
        return false;
    }
    return true;
}
