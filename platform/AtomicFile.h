#pragma once

#include <QByteArray>
#include <QString>

// Every file this program rewrites goes through here: the bytes land in a temporary file
// that is renamed over the target, so a failure (reported as false) leaves the old file whole.
bool replaceFileAtomically(const QString &path, const QByteArray &data);
