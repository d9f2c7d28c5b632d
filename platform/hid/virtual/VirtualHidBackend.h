#pragma once

#include "platform/hid/HidBackend.h"
#include "platform/hid/virtual/VirtualDevice.h"

#include <memory>
#include <mutex>

// Creates a virtual device from its name: "plover", "wren", "robin", "lark", "finch"
// (optionally ":single" or ":dual" for the collection layout), "crane", "osprey", "heron",
// "stork", "egret", "varen-boot" or "<varen model>-boot", the Tovik models "falcon", "ibis",
// "petrel", "gannet", "merlin", "kestrel", "<tovik model>-receiver" (paired with a mouse of its
// own, reached only over the air) and "<tovik model>-bootloader".
// A Tovik mouse plugged by name comes with its boot loader attached (appearing when the mouse
// restarts into it); a boot loader plugged by name with its mouse attached (appearing after "run").
// Returns nullptr for an unknown name.
std::shared_ptr<VirtualDevice> createVirtualDevice(const QString &name);
QStringList virtualDeviceNames();

// The backend of in-process virtual devices. Devices can be plugged and unplugged at any
// time from any thread; handles to an unplugged device fail with NotFound.
// Paths look like "/virtual/hid3&col01".
class VirtualHidBackend : public HidBackend
{
public:
    VirtualHidBackend();
    // Plugs the devices of a comma-separated name list; unknown names are logged and skipped.
    explicit VirtualHidBackend(const QString &deviceNames);
    ~VirtualHidBackend() override;

    // Creates and plugs a device by name; nullptr for an unknown name.
    std::shared_ptr<VirtualDevice> plug(const QString &name);
    // Plugs (or plugs again, memory kept) a device made by the caller.
    void plug(const std::shared_ptr<VirtualDevice> &device);
    template <class T, class... Args> std::shared_ptr<T> plugNew(Args &&...args)
    {
        auto device = std::make_shared<T>(std::forward<Args>(args)...);
        plug(device);
        return device;
    }
    bool unplug(const std::shared_ptr<VirtualDevice> &device);
    // Makes a device known without plugging it: it appears when it plugs itself (a boot
    // loader whose mouse restarts into it, a mouse its boot loader starts).
    void attach(const std::shared_ptr<VirtualDevice> &device);
    void unplugAll();
    QVector<std::shared_ptr<VirtualDevice>> pluggedDevices() const;
    // The first plugged device with this name, or nullptr.
    std::shared_ptr<VirtualDevice> device(const QString &name) const;
    // The first device with this name the backend knows, plugged or not, or nullptr.
    std::shared_ptr<VirtualDevice> knownDevice(const QString &name) const;
    // Path of one collection of a plugged device ("" when not plugged).
    QString pathOf(const VirtualDevice &device, int collection) const;
    int openHandleCount() const;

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

private:
    struct Plugged
    {
        std::shared_ptr<VirtualDevice> device;
        int serial;
    };
    struct OpenHandle
    {
        std::shared_ptr<VirtualDevice> device;
        int collection;
        HidAccess access;
    };

    // A host call that asks the device for one report (get-feature, get-input-report).
    using ReportRequest = HidError (VirtualDevice::*)(int collection, std::uint8_t reportId, QByteArray &answer);

    // A host call that hands the device one report (set-feature, output).
    using ReportDelivery = HidError (VirtualDevice::*)(int collection, const QByteArray &report);

    // The other half of a Tovik mouse or boot loader plugged by name, attached unplugged.
    void attachPartner(const std::shared_ptr<VirtualDevice> &device);
    bool lookup(HidHandle handle, OpenHandle &out, bool needsWrite, bool needsRead);
    // A handle for a query (attributes, strings, capabilities) that the device lets through.
    bool lookupForQuery(HidHandle handle, OpenHandle &out);
    bool askForReport(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received,
                      ReportRequest request);
    bool sendReport(HidHandle handle, const std::uint8_t *data, std::size_t length, ReportDelivery delivery);
    bool fail(HidError error);
    bool succeed();

    mutable std::mutex m_mutex;
    QVector<Plugged> m_plugged;
    std::map<HidHandle, OpenHandle> m_handles;
    HidHandle m_nextHandle = 100;
    int m_nextSerial = 1;
};
