#pragma once

#include "platform/hid/HidBackend.h"
#include "platform/hid/hidraw/ReportDescriptorParser.h"
#include "platform/hid/hidraw/SysfsHidReader.h"

#include <map>
#include <mutex>

// The kernel's hidraw devices. One path per top-level collection: "/dev/hidraw3" when the
// node has one, "/dev/hidraw3&col02" for the second of several. Queries come from sysfs and
// the report descriptor; a query-only open does not open the node itself.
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

    // Splits "/dev/hidraw3&col02" into the node path and the collection index (1).
    static bool splitPath(const QString &path, QString &nodePath, int &collection);

private:
    struct OpenHandle
    {
        int fd = -1; // -1 for query-only handles
        HidAccess access = HidAccess::QueryOnly;
        SysfsHidNode node;
        ParsedCollection collection;
        bool usesReportIds = false;
    };

    bool lookup(HidHandle handle, OpenHandle &out);
    // A get-feature (`feature`) or get-input-report ioctl into the caller's buffer.
    bool askForReport(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received, bool feature);

    SysfsHidReader m_reader;
    mutable std::mutex m_mutex;
    std::map<HidHandle, OpenHandle> m_handles;
    HidHandle m_nextHandle = 1;
};
