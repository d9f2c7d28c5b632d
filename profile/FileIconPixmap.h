#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The system's icon of a file at `size`, saved to `savePath` too when one is given. Needs the
// widgets (the icon provider), so it lives with the text helpers outside the profile core.
QPixmap getFileIconPixmap(const QString &path, const QString &savePath, const QSize &size);
