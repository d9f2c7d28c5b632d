#pragma once

#include "platform/WinTypes.h"
#include "platform/hid/HidTypes.h"

#include <QString>
#include <QStringList>

// Our own layer in place of the outside HID support library that the Tovik transport and the
// boot-loader update load by file name. It offers the three entry points they rely on, written
// over the program's HID interface, and a small loader that stands in for loading the library
// at run time (so that a machine without it can be played in a test).
namespace HidParse {

// The device path an identity ("VID_3A5C&PID_4130", any letter case) is looked for in: the
// interface's own path followed by "#VID_xxxx&PID_xxxx" of its attributes.
QString matchPath(const QString &path, const HidAttributes &attributes);

// Opens, for reading and writing, the first present interface of `usagePage`/`usage` (0/0:
// any) whose device path holds `identity`. 0 when there is none (or the identity is empty). The two
// trailing integers carry no meaning here; callers pass 0.
HidHandle OpenHidDevice(USHORT usagePage, USHORT usage, const QString &identity, int, int);
// Fetches the input report whose id is in buffer[0], without the id: afterwards buffer[0] is
// the device's first data byte (the status of a Tovik answer). Nonzero on success; 0 when
// the report could not be had whole (the HID interface's last error tells why).
int GetInputReport(HidHandle handle, BYTE *buffer, int length);
// Nonzero when an interface whose device path holds `identity` is present.
int FindHidDevice(const QString &identity);

using OpenHidDeviceFunction = HidHandle (*)(USHORT, USHORT, const QString &, int, int);
using GetInputReportFunction = int (*)(HidHandle, BYTE *, int);
using FindHidDeviceFunction = int (*)(const QString &);

// ---- Loading the library by name ----
using Module = std::intptr_t; // 0: not loaded

constexpr const char *LibraryFileName = "HidParse.dll";

// A new module handle for the library; 0 when it is not there.
Module loadLibrary(const QString &fileName);
// The entry point `name` ("OpenHidDevice", "GetInputReport", "FindHidDevice") of a loaded
// module; null for a name it lacks or a module that is not loaded.
void *getProcAddress(Module module, const char *name);
// TRUE when the module was loaded and is now released.
BOOL freeLibrary(Module module);
// Modules loaded and not yet released.
int loadedModuleCount();

// Test-only: play a machine where the library is missing (`present` false) or lacks some
// entry points. Call with true and an empty list to restore.
void setLibraryForTesting(bool present, const QStringList &missingExports = {});

} // namespace HidParse
