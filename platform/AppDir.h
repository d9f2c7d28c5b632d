#pragma once

#include <QString>

// The application directory: the folder holding the executables, under which every
// configuration, macro, language, font, update and log folder lives.
namespace AppDir {

// Folder of the running executable (no trailing slash), or the test override.
QString path();

// Test-only: make path() return `dir` until reset with an empty string.
void setPathForTesting(const QString &dir);

} // namespace AppDir
