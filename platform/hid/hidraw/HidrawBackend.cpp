#include "platform/hid/hidraw/HidrawBackend.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#ifndef HIDIOCGINPUT
#define HIDIOCGINPUT(len) _IOC(_IOC_WRITE | _IOC_READ, 'H', 0x0A, len)
#endif

namespace {

struct ThreadError
{
    HidError error = HidError::None;
    int system = 0;
};
thread_local ThreadError t_error;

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
    const int error = errno;
    return fail(fromErrno(error), error);
}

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
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto &entry : m_handles)
        if (entry.second.fd >= 0)
            ::close(entry.second.fd);
}

bool HidrawBackend::splitPath(const QString &path, QString &nodePath, int &collection)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*/hidraw\\d+)(?:&col(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch())
        return false;
    nodePath = match.captured(1);
    collection = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt() - 1;
    return collection >= 0;
}

QStringList HidrawBackend::enumeratePaths()
{
    QStringList paths;
    for (const SysfsHidNode &node : m_reader.nodes()) {
        const ParsedDescriptor parsed = parseReportDescriptor(node.reportDescriptor);
        if (!parsed.ok)
            continue;
        for (int c = 0; c < parsed.collections.size(); ++c)
            paths << collectionPath(node.devicePath, c, parsed.collections.size());
    }
    succeed();
    return paths;
}

HidHandle HidrawBackend::openPath(const QString &path, HidAccess access)
{
    QString nodePath;
    int collection = 0;
    if (!splitPath(path, nodePath, collection)) {
        fail(HidError::NotFound);
        return InvalidHidHandle;
    }
    OpenHandle h;
    if (!m_reader.readNode(QFileInfo(nodePath).fileName(), h.node) || h.node.devicePath != nodePath) {
        fail(HidError::NotFound);
        return InvalidHidHandle;
    }
    const ParsedDescriptor parsed = parseReportDescriptor(h.node.reportDescriptor);
    // "/dev/hidraw3" names the only collection; a node with several needs the suffix.
    const bool suffixed = path != nodePath;
    if (!parsed.ok || collection >= parsed.collections.size() || suffixed != (parsed.collections.size() > 1)) {
        fail(HidError::NotFound);
        return InvalidHidHandle;
    }
    h.collection = parsed.collections.at(collection);
    h.usesReportIds = parsed.usesReportIds;
    h.access = access;
    if (access == HidAccess::QueryOnly) {
        // Querying needs no access to the node, only that it is there.
        if (!QFileInfo::exists(nodePath)) {
            fail(HidError::NotFound);
            return InvalidHidHandle;
        }
    } else {
        const int flags = (access == HidAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
        h.fd = ::open(nodePath.toLocal8Bit().constData(), flags);
        if (h.fd < 0) {
            failErrno();
            return InvalidHidHandle;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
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
    out = it->second;
    return true;
}

bool HidrawBackend::getAttributes(HidHandle handle, HidAttributes &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    out.vendorId = h.node.vendorId;
    out.productId = h.node.productId;
    out.versionNumber = h.node.versionNumber;
    return succeed();
}

bool HidrawBackend::getProductString(HidHandle handle, QString &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    out = h.node.product;
    return succeed();
}

bool HidrawBackend::getCaps(HidHandle handle, HidCaps &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    out = h.collection.caps;
    return succeed();
}

bool HidrawBackend::getFeatureValueCaps(HidHandle handle, QVector<HidValueCaps> &out)
{
    OpenHandle h;
    if (!lookup(handle, h))
        return false;
    out = h.collection.featureValueCaps;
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
    std::vector<std::uint8_t> copy(buffer, buffer + length);
    const int got = ::ioctl(h.fd, feature ? HIDIOCGFEATURE(length) : HIDIOCGINPUT(length), copy.data());
    if (got < 0)
        return failErrno();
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
    if (!data || length == 0 || length != h.collection.caps.outputReportByteLength)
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
    std::uint8_t raw[4097];
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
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
        if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))
            return fail(HidError::NotFound);
        // Without report ids the kernel hands over the data alone; put the 0 id in front.
        const std::size_t offset = h.usesReportIds ? 0 : 1;
        const ssize_t got = ::read(h.fd, raw + offset, sizeof(raw) - offset);
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return failErrno();
        }
        raw[0] = h.usesReportIds ? raw[0] : 0;
        const std::size_t total = std::size_t(got) + offset;
        // One node carries every collection; keep only the reports of ours.
        if (h.usesReportIds && !h.collection.inputReportIds.contains(raw[0]))
            continue;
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
    return t_error.error;
}

int HidrawBackend::lastSystemError() const
{
    return t_error.system;
}
