#pragma once

#include "platform/AppDir.h"

#include <QString>
#include <QTemporaryDir>

// A fresh, empty application directory for one test case; the real one is restored when
// the fixture goes out of scope.
class AppDirFixture
{
public:
    AppDirFixture() { AppDir::setPathForTesting(m_dir.path()); }
    ~AppDirFixture() { AppDir::setPathForTesting(QString()); }
    AppDirFixture(const AppDirFixture &) = delete;
    AppDirFixture &operator=(const AppDirFixture &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
};
