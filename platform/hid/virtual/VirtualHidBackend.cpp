/*
 * Presents virtual devices to the program as HID paths and handles. createVirtualDevice turns a
 * name (a model word, an optional suffix and an optional ":option") into a device object. plug
 * registers the device under a serial number and marks it plugged, enumeratePaths lists one path
 * per collection, and openPath maps a path back to a device and collection and hands out a handle.
 * Every I/O call looks up its handle and checks its access, then forwards to the device's host
 * entry points and copies answers into the caller's buffer. The result of the last call is kept
 * per thread.
 */
#include "platform/hid/virtual/VirtualHidBackend.h"

#include "platform/Clock.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/virtual/VirtualBootDevices.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"
#include "platform/hid/virtual/VirtualTovikReceiver.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

using MouseModelTable::Family;

// The model words of one family, in the table's order.
QVector<const MouseModelTable::Row *> familyRows(Family family)
{
    // Keeps the table order, which virtualDeviceNames reuses for the order of its list.
    QVector<const MouseModelTable::Row *> rows;
    for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
        if (row.family == family)
            rows.append(&row);
    }
    return rows;
}

// fail always stores 0 as the system error in this backend.
struct ThreadError
{
    HidError error = HidError::None;
    int system = 0;
};
// Each thread sees only the result of its own last call, so one thread cannot overwrite another
// thread's error.
thread_local ThreadError t_error;

// A single-collection device gets the bare path; otherwise a 1-based two-digit index is appended,
// so collection 0 of two on serial 3 gives "/virtual/hid3&col01".
QString collectionPath(int serial, int collection, int collectionCount)
{
    const QString base = QStringLiteral("/virtual/hid%1").arg(serial);
    if (collectionCount <= 1)
        return base;
    return base + QStringLiteral("&col%1").arg(collection + 1, 2, 10, QLatin1Char('0'));
}

// Without "&col" the collection is 0. "&col00" gives -1 and is rejected.
bool parsePath(const QString &path, int &serial, int &collection)
{
    static const QRegularExpression pattern(QStringLiteral("^/virtual/hid(\\d+)(?:&col(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch())
        return false;
    serial = match.captured(1).toInt();
    collection = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt() - 1;
    return collection >= 0;
}

// A receiver whose mouse is not paired (or asleep): nothing answers over the air until the
// receiver has been paired, and its mouse's buttons are pressed for the user one second
// (ten work-mode polls) into the pairing.
std::shared_ptr<VirtualDevice> unpairedReceiver(int mouseType)
{
    auto receiver = std::make_shared<VirtualTovikReceiver>(mouseType);
    receiver->offerForPairing(std::make_shared<VirtualTovikMouse>(mouseType), 10);
    return receiver;
}

} // namespace

// The name is trimmed and lower-cased. Everything before the first ':' is the base and everything
// after it is the option. A Corvo word accepts only "single" or "dual", which override the layout
// chosen by type. Any other option is accepted only as "unpaired" on a "-receiver" name. An
// unknown name returns null. When several loops match the same base, the last match wins.
std::shared_ptr<VirtualDevice> createVirtualDevice(const QString &rawName)
{
    const QString name = rawName.trimmed().toLower();
    QString base = name.section(QLatin1Char(':'), 0, 0);
    const QString option = name.section(QLatin1Char(':'), 1);
    std::shared_ptr<VirtualDevice> device;

    for (const MouseModelTable::Row *corvo : familyRows(Family::Corvo)) {
        if (base != QLatin1String(corvo->word))
            continue;
        // Type 2 comes with the one-collection layout, the later models with two collections.
        VirtualCorvoMouse::Layout layout = corvo->type == 2 ? VirtualCorvoMouse::Layout::OneCollection
                                                            : VirtualCorvoMouse::Layout::TwoCollections;
        if (option == QLatin1String("single"))
            layout = VirtualCorvoMouse::Layout::OneCollection;
        else if (option == QLatin1String("dual"))
            layout = VirtualCorvoMouse::Layout::TwoCollections;
        else if (!option.isEmpty())
            return nullptr;
        device = std::make_shared<VirtualCorvoMouse>(corvo->type, layout);
    }
    const bool receiverOption = option == QLatin1String("unpaired") && base.endsWith(QLatin1String("-receiver"));
    if (!option.isEmpty() && !device && !receiverOption)
        return nullptr;
    for (const MouseModelTable::Row *varen : familyRows(Family::Varen)) {
        if (base == QLatin1String(varen->word))
            device = std::make_shared<VirtualVarenMouse>(varen->type);
        else if (base == QLatin1String(varen->word) + QLatin1String("-boot"))
            device = std::make_shared<VirtualVarenBootDevice>(varen->wiredPid);
    }
    if (base == QLatin1String("varen-boot"))
        device = std::make_shared<VirtualVarenBootDevice>(MouseModelTable::byType(8)->wiredPid);
    for (const MouseModelTable::Row *tovik : familyRows(Family::Tovik)) {
        const QString word = QString::fromLatin1(tovik->word);
        if (base == word)
            device = std::make_shared<VirtualTovikMouse>(tovik->type);
        else if (base == word + QLatin1String("-receiver"))
            device = receiverOption ? unpairedReceiver(tovik->type)
                                    : std::make_shared<VirtualTovikReceiver>(tovik->type,
                                                                             std::make_shared<VirtualTovikMouse>(tovik->type));
        else if (base == word + QLatin1String("-bootloader"))
            device = std::make_shared<VirtualTovikBootLoader>(word.toUpper() + QStringLiteral(" BOOTLOADER"));
    }
    // The stored name is the normalized one with its option, so later lookups by name must use
    // that lower-case form.
    if (device)
        device->setName(name);
    return device;
}

// Lists the names createVirtualDevice accepts without an option; the ":option" forms are not
// listed.
QStringList virtualDeviceNames()
{
    QStringList names;
    for (const MouseModelTable::Row *corvo : familyRows(Family::Corvo))
        names << QString::fromLatin1(corvo->word);
    for (const MouseModelTable::Row *varen : familyRows(Family::Varen))
        names << QString::fromLatin1(varen->word);
    names << QStringLiteral("varen-boot");
    for (const MouseModelTable::Row *varen : familyRows(Family::Varen))
        names << QString::fromLatin1(varen->word) + QStringLiteral("-boot");
    for (const MouseModelTable::Row *tovik : familyRows(Family::Tovik)) {
        const QString word = QString::fromLatin1(tovik->word);
        names << word << word + QStringLiteral("-receiver") << word + QStringLiteral("-bootloader");
    }
    return names;
}

VirtualHidBackend::VirtualHidBackend() = default;

// Empty entries of the comma-separated list are skipped, and an unknown name only produces a
// warning, so the names after it are still plugged.
VirtualHidBackend::VirtualHidBackend(const QString &deviceNames)
{
    for (const QString &name : deviceNames.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!plug(name))
            qWarning().noquote() << "HID: no virtual device named" << name.trimmed();
    }
}

VirtualHidBackend::~VirtualHidBackend() = default;

std::shared_ptr<VirtualDevice> VirtualHidBackend::plug(const QString &name)
{
    std::shared_ptr<VirtualDevice> device = createVirtualDevice(name);
    if (device)
        plug(device);
    // Runs even when the name was unknown, in which case both casts fail and nothing happens. The
    // partner is only registered, not plugged, so it shows no paths until something plugs it.
    attachPartner(device);
    return device;
}

// For a Tovik mouse, the boot loader is built from the mouse's model word. For a boot loader, the
// mouse word is the lower-cased first word of its product string, which createVirtualDevice builds
// as the upper-cased word followed by " BOOTLOADER".
void VirtualHidBackend::attachPartner(const std::shared_ptr<VirtualDevice> &device)
{
    // The other half is made by name, as the name list makes it.
    if (auto mouse = std::dynamic_pointer_cast<VirtualTovikMouse>(device)) {
        const QString word = QString::fromLatin1(MouseModelTable::byType(mouse->mouseType())->word);
        if (auto loader = std::dynamic_pointer_cast<VirtualTovikBootLoader>(
                createVirtualDevice(word + QStringLiteral("-bootloader")))) {
            VirtualTovikBootLoader::pair(loader, mouse);
            attach(loader);
        }
    } else if (auto loader = std::dynamic_pointer_cast<VirtualTovikBootLoader>(device)) {
        const QString word = loader->product().section(QLatin1Char(' '), 0, 0).toLower();
        if (auto mouse = std::dynamic_pointer_cast<VirtualTovikMouse>(createVirtualDevice(word))) {
            VirtualTovikBootLoader::pair(loader, mouse);
            attach(mouse);
        }
    }
}

// Devices are compared by pointer, so attaching the same object twice keeps its first serial.
// Serials only grow and are never reused.
void VirtualHidBackend::attach(const std::shared_ptr<VirtualDevice> &device)
{
    if (!device)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool known = std::any_of(m_plugged.cbegin(), m_plugged.cend(),
                                   [&device](const Plugged &p) { return p.device == device; });
    if (!known)
        m_plugged.append(Plugged{device, m_nextSerial++});
}

void VirtualHidBackend::plug(const std::shared_ptr<VirtualDevice> &device)
{
    if (!device)
        return;
    attach(device);
    // Runs outside the backend mutex; the device guards its plug state with its own lock.
    device->setPlugged(true);
}

// Returns false for a device that is not registered or already unplugged. The registration is
// kept, so plugging the device again brings back the same serial and paths.
bool VirtualHidBackend::unplug(const std::shared_ptr<VirtualDevice> &device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Plugged &p : qAsConst(m_plugged)) {
        if (p.device == device && device->isPlugged()) {
            device->setPlugged(false);
            return true;
        }
    }
    return false;
}

void VirtualHidBackend::unplugAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Plugged &p : qAsConst(m_plugged))
        p.device->setPlugged(false);
}

QVector<std::shared_ptr<VirtualDevice>> VirtualHidBackend::pluggedDevices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QVector<std::shared_ptr<VirtualDevice>> result;
    for (const Plugged &p : m_plugged)
        if (p.device->isPlugged())
            result.append(p.device);
    return result;
}

// Sees only plugged devices, whereas knownDevice also finds unplugged ones.
std::shared_ptr<VirtualDevice> VirtualHidBackend::device(const QString &name) const
{
    for (const auto &device : pluggedDevices())
        if (device->name() == name)
            return device;
    return nullptr;
}

std::shared_ptr<VirtualDevice> VirtualHidBackend::knownDevice(const QString &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Plugged &p : m_plugged)
        if (p.device->name() == name)
            return p.device;
    return nullptr;
}

// Returns an empty string when the device is not registered, not plugged, or the collection is out
// of range.
QString VirtualHidBackend::pathOf(const VirtualDevice &device, int collection) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Plugged &p : m_plugged)
        if (p.device.get() == &device && device.isPlugged() && collection >= 0
            && collection < device.collectionCount())
            return collectionPath(p.serial, collection, device.collectionCount());
    return QString();
}

// Handles stay counted after their device is unplugged, until closeHandle removes them.
int VirtualHidBackend::openHandleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_handles.size());
}

// Unplugged devices keep their serials but list no paths. Enumeration itself always succeeds.
QStringList VirtualHidBackend::enumeratePaths()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList paths;
    for (const Plugged &p : qAsConst(m_plugged)) {
        if (!p.device->isPlugged())
            continue;
        const int count = p.device->collectionCount();
        for (int c = 0; c < count; ++c)
            paths << collectionPath(p.serial, c, count);
    }
    succeed();
    return paths;
}

// Because collection 0 is always accepted, the bare path of a multi-collection device opens its
// first collection, and "&col01" on a single-collection device opens that device too. The device
// is queried outside the backend mutex. A refused open reports AccessDenied while the device is
// still plugged, and NotFound once it is gone.
HidHandle VirtualHidBackend::openPath(const QString &path, HidAccess access)
{
    int serial = 0;
    int collection = 0;
    std::shared_ptr<VirtualDevice> device;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (parsePath(path, serial, collection)) {
            for (const Plugged &p : qAsConst(m_plugged))
                if (p.serial == serial && collection < p.device->collectionCount()
                    && (collection == 0 || p.device->collectionCount() > 1))
                    device = p.device;
        }
    }
    if (!device || !device->isPlugged()) {
        fail(HidError::NotFound);
        return InvalidHidHandle;
    }
    if (!device->allowOpen(access)) {
        fail(device->isPlugged() ? HidError::AccessDenied : HidError::NotFound);
        return InvalidHidHandle;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Handle numbers increase and are never handed out twice. A handle outlives an unplug, but its
    // I/O then fails with NotFound.
    const HidHandle handle = m_nextHandle++;
    m_handles[handle] = OpenHandle{device, collection, access};
    succeed();
    return handle;
}

// An unknown or already closed handle fails with InvalidHandle.
bool VirtualHidBackend::closeHandle(HidHandle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_handles.erase(handle) == 0)
        return fail(HidError::InvalidHandle);
    return succeed();
}

// The handle is copied out under the mutex, and its shared_ptr keeps the device alive, so device
// calls run without holding the backend mutex. Writing needs ReadWrite access, and reading needs
// anything but QueryOnly. The checks run in the order handle, plug state, access.
bool VirtualHidBackend::lookup(HidHandle handle, OpenHandle &out, bool needsWrite, bool needsRead)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_handles.find(handle);
        if (it == m_handles.end())
            return fail(HidError::InvalidHandle);
        out = it->second;
    }
    if (!out.device->isPlugged())
        return fail(HidError::NotFound);
    if (needsWrite && out.access != HidAccess::ReadWrite)
        return fail(HidError::AccessDenied);
    if (needsRead && out.access == HidAccess::QueryOnly)
        return fail(HidError::AccessDenied);
    return true;
}

// Queries need no particular access. A FailQuery occasion reports IoError while the device is
// still plugged.
bool VirtualHidBackend::lookupForQuery(HidHandle handle, OpenHandle &out)
{
    if (!lookup(handle, out, false, false))
        return false;
    if (!out.device->allowQuery())
        return fail(out.device->isPlugged() ? HidError::IoError : HidError::NotFound);
    return true;
}

bool VirtualHidBackend::getAttributes(HidHandle handle, HidAttributes &out)
{
    OpenHandle h;
    if (!lookupForQuery(handle, h))
        return false;
    out = h.device->attributes();
    return succeed();
}

bool VirtualHidBackend::getProductString(HidHandle handle, QString &out)
{
    OpenHandle h;
    if (!lookupForQuery(handle, h))
        return false;
    out = h.device->product();
    return succeed();
}

bool VirtualHidBackend::getCaps(HidHandle handle, HidCaps &out)
{
    OpenHandle h;
    if (!lookupForQuery(handle, h))
        return false;
    out = h.device->collection(h.collection).caps;
    return succeed();
}

bool VirtualHidBackend::getFeatureValueCaps(HidHandle handle, QVector<HidValueCaps> &out)
{
    OpenHandle h;
    if (!lookupForQuery(handle, h))
        return false;
    out = h.device->collection(h.collection).featureValueCaps;
    return succeed();
}

// Copies at most `length` bytes, cutting longer answers and leaving the rest of the buffer
// untouched for shorter ones. A 33-byte answer into a 9-byte buffer copies 9 bytes and reports 9.
static void copyAnswer(const QByteArray &answer, std::uint8_t *buffer, std::size_t length, std::size_t *received)
{
    const std::size_t n = std::min<std::size_t>(length, std::size_t(answer.size()));
    std::memcpy(buffer, answer.constData(), n);
    if (received)
        *received = n;
}

bool VirtualHidBackend::sendFeature(HidHandle handle, const std::uint8_t *data, std::size_t length)
{
    return sendReport(handle, data, length, &VirtualDevice::hostSetFeature);
}

// `delivery` selects hostSetFeature or hostWriteOutput. The exact-length check happens in the
// device, which sees the bytes as a copied QByteArray.
bool VirtualHidBackend::sendReport(HidHandle handle, const std::uint8_t *data, std::size_t length,
                                   ReportDelivery delivery)
{
    OpenHandle h;
    if (!lookup(handle, h, true, false))
        return false;
    if (!data || length == 0)
        return fail(HidError::InvalidArgument);
    const HidError error = ((*h.device).*delivery)(h.collection, QByteArray(reinterpret_cast<const char *>(data), int(length)));
    return error == HidError::None ? succeed() : fail(error);
}

bool VirtualHidBackend::fetchFeature(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received)
{
    return askForReport(handle, buffer, length, received, &VirtualDevice::hostGetFeature);
}

// `received` is zeroed first, so every failure reports 0. The caller's buffer[0] is read as the
// report id before the answer overwrites it.
bool VirtualHidBackend::askForReport(HidHandle handle, std::uint8_t *buffer, std::size_t length,
                                     std::size_t *received, ReportRequest request)
{
    if (received)
        *received = 0;
    OpenHandle h;
    if (!lookup(handle, h, false, true))
        return false;
    if (!buffer || length == 0)
        return fail(HidError::InvalidArgument);
    QByteArray answer;
    const HidError error = ((*h.device).*request)(h.collection, buffer[0], answer);
    if (error != HidError::None)
        return fail(error);
    copyAnswer(answer, buffer, length, received);
    return succeed();
}

bool VirtualHidBackend::sendOutput(HidHandle handle, const std::uint8_t *data, std::size_t length)
{
    return sendReport(handle, data, length, &VirtualDevice::hostWriteOutput);
}

// A negative timeout waits forever. A timeout of 0 polls once and then fails with Timeout, because
// the deadline has already passed at the first check.
bool VirtualHidBackend::receiveInput(HidHandle handle, std::uint8_t *buffer, std::size_t length, int timeoutMs,
                                  std::size_t *received)
{
    if (received)
        *received = 0;
    OpenHandle h;
    if (!lookup(handle, h, false, true))
        return false;
    if (!buffer || length == 0)
        return fail(HidError::InvalidArgument);
    Clock &clock = Clock::instance();
    const qint64 deadline = timeoutMs < 0 ? -1 : clock.elapsedMs() + timeoutMs;
    for (;;) {
        QByteArray report;
        qint64 readyAt = -1;
        const HidError error = h.device->hostReadInput(h.collection, report, readyAt);
        if (error == HidError::None) {
            copyAnswer(report, buffer, length, received);
            return succeed();
        }
        if (error != HidError::Timeout)
            return fail(error);
        const qint64 now = clock.elapsedMs();
        if (deadline >= 0 && now >= deadline)
            return fail(HidError::Timeout);
        // Wait in short steps so that an unplug or a report queued by another thread is seen.
        qint64 wait = 10;
        if (readyAt >= 0)
            wait = std::min(wait, std::max<qint64>(readyAt - now, 1));
        if (deadline >= 0)
            wait = std::min(wait, deadline - now);
        clock.sleep(int(wait));
    }
}

bool VirtualHidBackend::fetchInputReport(HidHandle handle, std::uint8_t *buffer, std::size_t length,
                                       std::size_t *received)
{
    return askForReport(handle, buffer, length, received, &VirtualDevice::hostGetInputReport);
}

// Reports the result of the calling thread's last backend call, not any other thread's.
HidError VirtualHidBackend::lastError() const
{
    return t_error.error;
}

int VirtualHidBackend::lastSystemError() const
{
    return t_error.system;
}

// Returns false, so callers can end with `return fail(...)`.
bool VirtualHidBackend::fail(HidError error)
{
    t_error = ThreadError{error, 0};
    return false;
}

bool VirtualHidBackend::succeed()
{
    t_error = ThreadError{};
    return true;
}
