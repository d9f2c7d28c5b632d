/*
 * Serves the HidBackend calls from the kernel's hidraw nodes. The reader lists sysfs entries, and
 * each node's files and parsed report descriptor are cached as a KnownNode by node number. A node
 * is read again only when its entry inode changes, and its /dev identity is refreshed on open.
 * openPath checks a path against that cache, opens the node file unless the open is query-only,
 * and hands out a number mapped to an OpenHandle. Each operation stores its outcome in a
 * per-thread record, which lastError and lastSystemError return, so a caller reads it on the same
 * thread right after the call.
 */
#include "platform/hid/hidraw/HidrawBackend.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#ifndef HIDIOCGINPUT
// Where linux/hidraw.h lacks it, this builds the get-input-report request by hand: read-write,
// type 'H', number 0x0A, with the buffer length as its size.
#define HIDIOCGINPUT(len) _IOC(_IOC_WRITE | _IOC_READ, 'H', 0x0A, len)
#endif

namespace {

// The outcome of this thread's last call; `system` is the errno it came from, or 0 when the
// failure has none.
struct ThreadError
{
    HidError error = HidError::None;
    int system = 0;
};
// Per thread, so calls running on other threads never overwrite the error a caller is about to
// read; no mutex guards it.
thread_local ThreadError t_error;

// Returns false so a method can end with `return fail(...)`.
bool fail(HidError error, int system = 0)
{
    t_error = ThreadError{error, system};
    return false;
}

bool succeed()
{
    t_error = ThreadError{};
    return true;
}

// EAGAIN from the non-blocking node counts as Busy; any errno not listed here, such as EIO,
// becomes IoError.
HidError fromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return HidError::NotFound;
    case EACCES:
    case EPERM: return HidError::AccessDenied;
    case EINVAL: return HidError::InvalidArgument;
    case ETIMEDOUT: return HidError::Timeout;
    case EBUSY:
    case EAGAIN: return HidError::Busy;
    default: return HidError::IoError;
    }
}

bool failErrno()
{
    // errno is copied before anything else runs, since any later call may overwrite it.
    const int error = errno;
    return fail(fromErrno(error), error);
}

// With one collection the bare node path is used; otherwise collection 1 of 3 on "/dev/hidraw3"
// gives "/dev/hidraw3&col02". This is the form splitPath reads back.
QString collectionPath(const QString &nodePath, int collection, int count)
{
    if (count <= 1)
        return nodePath;
    return nodePath + QStringLiteral("&col%1").arg(collection + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

HidrawBackend::HidrawBackend(const QString &sysfsRoot, const QString &devRoot) : m_reader(sysfsRoot, devRoot) {}

HidrawBackend::~HidrawBackend()
{
    // Closes the files of handles that callers never closed; query-only handles hold -1 and are
    // skipped.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto &entry : m_handles)
        if (entry.second.fd >= 0)
            ::close(entry.second.fd);
}

bool HidrawBackend::splitPath(const QString &path, int &nodePathLength, int &number, int &collection)
{
    // "<dir>/hidrawN" or "<dir>/hidrawN&colMM", taken apart by hand from the end: every scan
    // opens each path.
    const QChar *text = path.constData();
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto follows = [&](int end, const char *word, int length) {
        if (end < length)
            return false;
        for (int i = 0; i < length; ++i) {
            if (text[end - length + i] != QLatin1Char(word[i]))
                return false;
        }
        return true;
    };
    // The digits that end at `end` (at least one, an int's worth), and where they start.
    const auto digitsBefore = [&](int end, int &start, int &value) {
        start = end;
        while (start > 0 && isDigit(text[start - 1]))
            --start;
        qint64 parsed = 0;
        // Stops once the value passes INT_MAX, so a long run of digits cannot overflow the qint64;
        // the lambda then reports failure.
        for (int i = start; i < end && parsed <= std::numeric_limits<int>::max(); ++i)
            parsed = parsed * 10 + (text[i].unicode() - '0');
        value = int(parsed);
        return start < end && parsed <= std::numeric_limits<int>::max();
    };
    int end = path.size();
    int start = 0;
    int suffix = 0;
    collection = 0;
    // "/dev/hidraw3&col02": the trailing 2 follows "&col", so collection is 1 and `end` moves back
    // to the '&'. For "/dev/hidraw3" the digits lack "&col", so collection stays 0 and `end` is
    // unchanged.
    if (digitsBefore(end, start, suffix) && follows(start, "&col", 4)) {
        collection = suffix - 1;
        // "&col00" would give -1 and is refused.
        if (collection < 0)
            return false;
        end = start - 4;
    }
    if (!digitsBefore(end, start, number) || !follows(start, "/hidraw", 7))
        return false;
    // Excludes the suffix, so openPath can compare this prefix with the node's devicePath and open
    // that file.
    nodePathLength = end;
    return true;
}

std::shared_ptr<const HidrawBackend::KnownNode> HidrawBackend::knownNode(const SysfsNodeEntry &entry)
{
    std::lock_guard<std::mutex> lock(m_nodesMutex);
    auto it = m_nodes.find(entry.number);
    // The cached node is kept only while the entry has the same inode, so a number reused by a
    // newly plugged device is read fresh.
    if (it != m_nodes.end() && it.value()->entryInode == entry.inode)
        return it.value();
    auto known = std::make_shared<KnownNode>();
    known->entryInode = entry.inode;
    // The entry was listed before the files are read: a plug in between shows as a change next time.
    known->device = m_reader.deviceNode(entry.number);
    if (!m_reader.readNode(entry.name(), known->node)) {
        // Not kept: a node still being set up reads fine a moment later.
        if (it != m_nodes.end())
            m_nodes.erase(it);
        return nullptr;
    }
    // A descriptor that fails to parse yields no collections, so the node stays cached but lists
    // no paths, and openPath refuses it.
    known->parsed = parseReportDescriptor(known->node.reportDescriptor);
    const int count = known->parsed.ok ? known->parsed.collections.size() : 0;
    for (int c = 0; c < count; ++c)
        known->paths << collectionPath(known->node.devicePath, c, count);
    m_nodes[entry.number] = known;
    return known;
}

std::shared_ptr<const HidrawBackend::KnownNode> HidrawBackend::currentNode(int number)
{
    const DeviceNodeIdentity device = m_reader.deviceNode(number);
    {
        std::lock_guard<std::mutex> lock(m_nodesMutex);
        auto it = m_nodes.constFind(number);
        // When the /dev identity is unchanged, the cache is trusted without touching sysfs.
        if (it != m_nodes.constEnd() && it.value()->device == device)
            return it.value();
    }
    SysfsNodeEntry entry;
    if (!m_reader.readEntry(number, entry))
        return nullptr;
    std::shared_ptr<const KnownNode> known = knownNode(entry);
    if (!known || known->device == device)
        return known;
    // The same sysfs node with its /dev node made again (or made at last): nothing to read.
    auto updated = std::make_shared<KnownNode>(*known);
    // Nodes are shared as const by open handles, so the new identity goes into a copy; handles
    // opened earlier keep the old node.
    updated->device = device;
    std::lock_guard<std::mutex> lock(m_nodesMutex);
    m_nodes[number] = updated;
    return updated;
}

QStringList HidrawBackend::enumeratePaths()
{
    QStringList paths;
    const QVector<SysfsNodeEntry> entries = m_reader.nodeEntries();
    for (const SysfsNodeEntry &entry : entries) {
        // Paths come out in the reader's entry order, each node giving its collection paths in
        // order; a node that cannot be read is left out.
        if (const std::shared_ptr<const KnownNode> known = knownNode(entry))
            paths << known->paths;
    }
    // Forget the unplugged: nodes known but no longer listed.
    std::lock_guard<std::mutex> lock(m_nodesMutex);
    // When every known node number is still listed, the counts match and no set is built. The full
    // pruning runs only after an unplug.
    const int listedKnown = int(std::count_if(entries.begin(), entries.end(),
                                              [this](const SysfsNodeEntry &entry) { return m_nodes.contains(entry.number); }));
    if (listedKnown != m_nodes.size()) {
        QSet<int> listed;
        for (const SysfsNodeEntry &entry : entries)
            listed.insert(entry.number);
        for (auto it = m_nodes.begin(); it != m_nodes.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_nodes.erase(it);
    }
    // The scan counts as a success even when some nodes could not be read.
    succeed();
    return paths;
}

HidHandle HidrawBackend::openPath(const QString &path, HidAccess access)
{
    int nodePathLength = 0;
    int number = 0;
    int collection = 0;
    if (!splitPath(path, nodePathLength, number, collection)) {
        fail(HidError::NotFound);
        return InvalidHidHandle;
    }
    OpenHandle h;
    h.known = currentNode(number);
    // The node part must equal the devicePath read from sysfs, so the same number under another
    // directory is refused.
    if (!h.known || path.leftRef(nodePathLength) != h.known->node.devicePath) {
        fail(HidError::NotFound);
        return InvalidHidHandle;
    }
    const ParsedDescriptor &parsed = h.known->parsed;
    // "/dev/hidraw3" names the only collection; a node with several needs the suffix.
    const bool suffixed = nodePathLength != path.size();
    // "/dev/hidraw3" is refused for a node with two collections, as is "/dev/hidraw3&col01" for a
    // node with one.
    if (!parsed.ok || collection >= parsed.collections.size() || suffixed != (parsed.collections.size() > 1)) {
        fail(HidError::NotFound);
        return InvalidHidHandle;
    }
    h.collection = collection;
    h.access = access;
    // fd stays -1, which the transfer methods refuse with AccessDenied.
    if (access == HidAccess::QueryOnly) {
        // Querying needs no access to the node, only that it is there.
        if (!h.known->device.present) {
            fail(HidError::NotFound);
            return InvalidHidHandle;
        }
    } else {
        // Non-blocking, since receiveInput waits with poll itself. A Read open is
        // write-only-refused: the send methods check the access before using the fd.
        const int flags = (access == HidAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
        // Every collection of a node shares this one file; receiveInput picks out each handle's
        // reports.
        h.fd = ::open(path.left(nodePathLength).toLocal8Bit().constData(), flags);
        if (h.fd < 0) {
            failErrno();
            return InvalidHidHandle;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Numbers start at 1 and only increase, so a closed handle's number is not given to a later
    // open.
    const HidHandle handle = m_nextHandle++;
    m_handles[handle] = h;
    succeed();
    return handle;
}

bool HidrawBackend::closeHandle(HidHandle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return fail(HidError::InvalidHandle);
    if (it->second.fd >= 0)
        ::close(it->second.fd);
    m_handles.erase(it);
    return succeed();
}

bool HidrawBackend::lookup(HidHandle handle, OpenHandle &out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return fail(HidError::InvalidHandle);
    // The handle is copied so the transfer runs without m_mutex. The copied pointer keeps the
    // node's data alive even if m_nodes drops it. On success t_error is left for the caller to
    // set.
    out = it->second;
    return true;
}

bool HidrawBackend::getAttributes(HidHandle handle, HidAttributes &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    // Taken from the cached sysfs data, so it works on query-only handles.
    out.vendorId = h.known->node.vendorId;
    out.productId = h.known->node.productId;
    out.versionNumber = h.known->node.versionNumber;
    return succeed();
}

bool HidrawBackend::getProductString(HidHandle handle, QString &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    out = h.known->node.product;
    return succeed();
}

bool HidrawBackend::getCaps(HidHandle handle, HidCaps &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    out = h.parsedCollection().caps;
    return succeed();
}

bool HidrawBackend::getFeatureValueCaps(HidHandle handle, QVector<HidValueCaps> &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    out = h.parsedCollection().featureValueCaps;
    return succeed();
}

bool HidrawBackend::sendFeature(HidHandle handle, const std::uint8_t *data, std::size_t length)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    if (h.access != HidAccess::ReadWrite)
        return fail(HidError::AccessDenied);
    if (!data || length == 0 || length > 4096)
        return fail(HidError::InvalidArgument);
    // The ioctl takes a writable pointer. Byte 0 carries the report id, as hidraw expects.
    std::vector<std::uint8_t> copy(data, data + length);
    if (::ioctl(h.fd, HIDIOCSFEATURE(length), copy.data()) < 0)
        return failErrno();
    return succeed();
}

bool HidrawBackend::fetchFeature(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received)
{
    return askForReport(handle, buffer, length, received, true);
}

bool HidrawBackend::askForReport(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received,
                                 bool feature)
{
    if (received)
        *received = 0;
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    if (h.fd < 0)
        return fail(HidError::AccessDenied);
    if (!buffer || length == 0 || length > 4096)
        return fail(HidError::InvalidArgument);
    // The caller's bytes go in, so the report id in byte 0 reaches the kernel.
    std::vector<std::uint8_t> copy(buffer, buffer + length);
    const int got = ::ioctl(h.fd, feature ? HIDIOCGFEATURE(length) : HIDIOCGINPUT(length), copy.data());
    if (got < 0)
        return failErrno();
    // The ioctl returns the byte count. If it returns 9 for a 65-byte buffer, received is 9 and
    // bytes 9 to 64 of the buffer stay as they were.
    const std::size_t n = std::min<std::size_t>(std::size_t(got), length);
    std::memcpy(buffer, copy.data(), n);
    if (received)
        *received = n;
    return succeed();
}

bool HidrawBackend::sendOutput(HidHandle handle, const std::uint8_t *data, std::size_t length)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    if (h.access != HidAccess::ReadWrite)
        return fail(HidError::AccessDenied);
    // The length must equal the collection's output report length, report id byte included. A
    // write of fewer bytes counts as IoError.
    if (!data || length == 0 || length != h.parsedCollection().caps.outputReportByteLength)
        return fail(HidError::InvalidArgument);
    const ssize_t written = ::write(h.fd, data, length);
    if (written < 0)
        return failErrno();
    return std::size_t(written) == length ? succeed() : fail(HidError::IoError);
}

bool HidrawBackend::receiveInput(HidHandle handle, std::uint8_t *buffer, std::size_t length, int timeoutMs,
                              std::size_t *received)
{
    if (received)
        *received = 0;
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    if (h.fd < 0)
        return fail(HidError::AccessDenied);
    if (!buffer || length == 0)
        return fail(HidError::InvalidArgument);
    QElapsedTimer timer;
    timer.start();
    // Room for the largest read plus the id byte put in front.
    std::uint8_t raw[4097];
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            // The remaining time is recomputed each round from the one timer, so retries and
            // skipped reports do not extend the deadline. A negative timeoutMs waits without end.
            wait = int(timeoutMs - timer.elapsed());
            if (wait < 0)
                wait = 0;
        }
        pollfd pfd{h.fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return failErrno();
        }
        if (ready == 0)
            return fail(HidError::Timeout);
        // An error or hang-up on the node is taken to mean the device is gone.
        if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))
            return fail(HidError::NotFound);
        // Without report ids the kernel hands over the data alone; put the 0 id in front.
        const bool usesReportIds = h.known->parsed.usesReportIds;
        const std::size_t offset = usesReportIds ? 0 : 1;
        const ssize_t got = ::read(h.fd, raw + offset, sizeof(raw) - offset);
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return failErrno();
        }
        raw[0] = usesReportIds ? raw[0] : 0;
        // Report ids are present only when the descriptor declared them; for the rest, `total`
        // includes the 0 id byte put in front.
        const std::size_t total = std::size_t(got) + offset;
        // One node carries every collection; keep only the reports of ours.
        if (usesReportIds && !h.parsedCollection().inputReportIds.contains(raw[0]))
            continue;
        // A report longer than the buffer is cut to fit: a 9-byte report into 8 bytes gives
        // received 8.
        const std::size_t n = std::min(total, length);
        std::memcpy(buffer, raw, n);
        if (received)
            *received = n;
        return succeed();
    }
}

bool HidrawBackend::fetchInputReport(HidHandle handle, std::uint8_t *buffer, std::size_t length,
                                   std::size_t *received)
{
    return askForReport(handle, buffer, length, received, false);
}

HidError HidrawBackend::lastError() const
{
    // Returns the calling thread's value only.
    return t_error.error;
}

int HidrawBackend::lastSystemError() const
{
    return t_error.system;
}
