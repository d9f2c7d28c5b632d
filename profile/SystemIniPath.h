#pragma once

#include <QString>

// "system/system.ini" under the application directory: account identity, launch paths and
// button function settings.
QString systemIniPath();
