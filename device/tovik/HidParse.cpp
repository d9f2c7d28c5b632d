/*
 * Supplies the three HID entry points as plain functions over the program's HID backend, and an
 * in-process loader that hands them out by name. Device lookup walks the backend's enumerated
 * paths, reads each interface's info, and keeps those whose path plus attribute text contains the
 * requested identity. The loader keeps one shared state behind a mutex. loadLibrary issues module
 * numbers, getProcAddress answers only for numbers still in the loaded set, and freeLibrary
 * removes them, so entry points are only given out between a load and its free.
 */
#include "device/tovik/HidParse.h"

#include "platform/hid/Hid.h"

#include <QMutex>
#include <QMutexLocker>

#include <set>
#include <vector>

namespace {

// Process-wide loader state, and every function below locks its mutex before touching it. `next`
// starts at 1 so that 0 keeps meaning not loaded.
struct LibraryState
{
    QMutex mutex;
    std::set<HidParse::Module> loaded;
    HidParse::Module next = 1;
    bool present = true;
    QStringList missing;
};

LibraryState &library()
{
    static LibraryState state;
    return state;
}

QString identityOf(const HidAttributes &attributes)
{
    // Four zero-padded hex digits each, upper-cased: vendor 0x3a5c and product 0x4130 give
    // VID_3A5C&PID_4130.
    return QStringLiteral("VID_%1&PID_%2")
        .arg(attributes.vendorId, 4, 16, QLatin1Char('0'))
        .arg(attributes.productId, 4, 16, QLatin1Char('0'))
        .toUpper();
}

bool holds(const QString &path, const HidAttributes &attributes, const QString &identity)
{
    // An empty identity matches nothing, even though every string contains the empty string.
    return !identity.isEmpty()
           && HidParse::matchPath(path, attributes).contains(identity, Qt::CaseInsensitive);
}

} // namespace

namespace HidParse {

QString matchPath(const QString &path, const HidAttributes &attributes)
{
    return path + QLatin1Char('#') + identityOf(attributes);
}

HidHandle OpenHidDevice(USHORT usagePage, USHORT usage, const QString &identity, int, int)
{
    HidBackend &hid = Hid::backend();
    for (const QString &path : hid.enumeratePaths()) {
        HidDeviceInfo info;
        if (!hid.readDeviceInfo(path, info) || !holds(path, info.attributes, identity))
            continue;
        // Usage page and usage 0 take any collection: the boot loader is opened that way.
        const bool anyCollection = usagePage == 0 && usage == 0;
        if (!anyCollection && (info.caps.usagePage != usagePage || info.caps.usage != usage))
            continue;
        // A path that fails to open does not end the search; the next matching interface is tried.
        const HidHandle handle = hid.open(path, HidAccess::ReadWrite);
        if (handle != InvalidHidHandle)
            return handle;
    }
    return 0;
}

int GetInputReport(HidHandle handle, BYTE *buffer, int length)
{
    if (!buffer || length < 1)
        return 0;
    // The report as it travels: its id first, then `length` bytes.
    std::vector<BYTE> report(std::size_t(length) + 1, 0);
    // The caller's first byte selects the report id, and the remaining bytes start zeroed.
    report[0] = buffer[0];
    std::size_t received = 0;
    if (!Hid::backend().getInputReport(handle, report.data(), report.size(), &received))
        return 0;
    // A report cut short is not the answer: its missing bytes would read as data.
    if (received < report.size())
        return 0;
    // Skips the id byte so buffer[0] gets the first data byte. Exactly `length` bytes are written
    // back: length 8 sends 9 bytes and copies back 8.
    std::copy(report.begin() + 1, report.end(), buffer);
    return 1;
}

int FindHidDevice(const QString &identity)
{
    HidBackend &hid = Hid::backend();
    for (const QString &path : hid.enumeratePaths()) {
        HidDeviceInfo info;
        if (hid.readDeviceInfo(path, info) && holds(path, info.attributes, identity))
            return 1;
    }
    return 0;
}

Module loadLibrary(const QString &fileName)
{
    LibraryState &state = library();
    QMutexLocker locker(&state.mutex);
    // Only the one known file name loads, compared without letter case. With `present` false every
    // load fails.
    if (!state.present || fileName.compare(QLatin1String(LibraryFileName), Qt::CaseInsensitive) != 0)
        return 0;
    // Each load gets a fresh number, so two loads give two handles, and each must be freed.
    const Module module = state.next++;
    state.loaded.insert(module);
    return module;
}

void *getProcAddress(Module module, const char *name)
{
    LibraryState &state = library();
    QMutexLocker locker(&state.mutex);
    const QString entry = QString::fromLatin1(name);
    // Hidden names are checked before dispatch, so a test can withdraw any single entry point.
    if (state.loaded.count(module) == 0 || state.missing.contains(entry))
        return nullptr;
    if (entry == QLatin1String("OpenHidDevice"))
        return reinterpret_cast<void *>(&OpenHidDevice);
    if (entry == QLatin1String("GetInputReport"))
        return reinterpret_cast<void *>(&GetInputReport);
    if (entry == QLatin1String("FindHidDevice"))
        return reinterpret_cast<void *>(&FindHidDevice);
    return nullptr;
}

BOOL freeLibrary(Module module)
{
    LibraryState &state = library();
    QMutexLocker locker(&state.mutex);
    // erase reports how many it removed, so a second free of the same module gives FALSE.
    return state.loaded.erase(module) == 1 ? TRUE : FALSE;
}

int loadedModuleCount()
{
    LibraryState &state = library();
    QMutexLocker locker(&state.mutex);
    return int(state.loaded.size());
}

void setLibraryForTesting(bool present, const QStringList &missingExports)
{
    LibraryState &state = library();
    QMutexLocker locker(&state.mutex);
    state.present = present;
    state.missing = missingExports;
}

} // namespace HidParse
