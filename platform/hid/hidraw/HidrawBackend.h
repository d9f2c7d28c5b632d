#pragma once

#include "platform/hid/HidBackend.h"
#include "platform/hid/hidraw/ReportDescriptorParser.h"
#include "platform/hid/hidraw/SysfsHidReader.h"

#include <QHash>

#include <map>
#include <memory>
#include <mutex>

// The kernel's hidraw devices. One path per top-level collection: "/dev/hidraw3" when the
// node has one, "/dev/hidraw3&col02" for the second of several. Queries come from sysfs and
// the report descriptor; a query-only open does not open the node itself. What a node's
// sysfs files say is read once per plug of the node (the presence scan asks every second).
class HidrawBackend : public HidBackend
{
public:
    explicit HidrawBackend(const QString &sysfsRoot = QStringLiteral("/sys"),
                           const QString &devRoot = QStringLiteral("/dev"));
    ~HidrawBackend() override;

    QStringList enumeratePaths() override;
    HidHandle openPath(const QString &path, HidAccess access) override;
    bool closeHandle(HidHandle handle) override;
    bool getAttributes(HidHandle handle, HidAttributes &out) override;
    bool getProductString(HidHandle handle, QString &out) override;
    bool getCaps(HidHandle handle, HidCaps &out) override;
    bool getFeatureValueCaps(HidHandle handle, QVector<HidValueCaps> &out) override;
    bool sendFeature(HidHandle handle, const std::uint8_t *data, std::size_t length) override;
    bool fetchFeature(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received) override;
    bool sendOutput(HidHandle handle, const std::uint8_t *data, std::size_t length) override;
    bool receiveInput(HidHandle handle, std::uint8_t *buffer, std::size_t length, int timeoutMs,
                   std::size_t *received) override;
    bool fetchInputReport(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received) override;
    HidError lastError() const override;
    int lastSystemError() const override;

    // Takes "/dev/hidraw3&col02" apart: the length of the node path ("/dev/hidraw3"), the
    // node's number (3) and the collection index (1).
    static bool splitPath(const QString &path, int &nodePathLength, int &number, int &collection);

private:
    // A node as it was read, with the sysfs entry and /dev node it had then.
    struct KnownNode
    {
        std::uint64_t entryInode = 0;
        DeviceNodeIdentity device;
        SysfsHidNode node;
        ParsedDescriptor parsed;
        QStringList paths; // one per collection
    };

    struct OpenHandle
    {
        int fd = -1; // -1 for query-only handles
        HidAccess access = HidAccess::QueryOnly;
        std::shared_ptr<const KnownNode> known;
        int collection = 0;

        const ParsedCollection &parsedCollection() const { return known->parsed.collections.at(collection); }
    };

    // The node of a listed entry: its files are read only when it is new or was plugged again
    // since it was read. Null when it cannot be read.
    std::shared_ptr<const KnownNode> knownNode(const SysfsNodeEntry &entry);
    // The node as it is now, for an open: the look at its /dev node that an open needs anyway
    // tells whether it is still the node read before. Null when it is gone.
    std::shared_ptr<const KnownNode> currentNode(int number);

    bool lookup(HidHandle handle, OpenHandle &out);
    // A get-feature (`feature`) or get-input-report ioctl into the caller's buffer.
    bool askForReport(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received, bool feature);

    SysfsHidReader m_reader;
    std::mutex m_nodesMutex;
    QHash<int, std::shared_ptr<const KnownNode>> m_nodes; // by node number
    mutable std::mutex m_mutex;
    std::map<HidHandle, OpenHandle> m_handles;
    HidHandle m_nextHandle = 1;
};
