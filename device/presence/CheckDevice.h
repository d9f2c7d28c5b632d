#pragma once

#include "platform/hid/HidTypes.h"
#include "platform/hid/VendorIds.h"

#include <QList>
#include <QObject>

class HidBackend;
class QTimerEvent;

// Finds out once a second whether a supported mouse, receiver or boot loader is plugged in
// and reports changes through sigFound: a boot device first, then a Corvo mouse, then any
// other mouse or receiver the device controller opens. Lives in a thread of its own; the GUI
// thread only calls startLoopTimer and stopLoopTimer.
class CheckDevice : public QObject
{
    Q_OBJECT

public:
    static constexpr int ScanPeriodMs = 1000;
    static constexpr int TovikBootLoaderPid = VendorIds::TovikBootLoaderProduct;
    static constexpr int VarenBootPid = VendorIds::VarenBootProduct;
    static constexpr int VarenBootVid = VendorIds::VarenBootVendor;

    explicit CheckDevice(QObject *parent = nullptr);
    ~CheckDevice() override;

    void startLoopTimer();
    void stopLoopTimer();

    // One scan followed by the choice and the report rule: what a timer event does. Public so
    // that a caller (and a test) can run a scan on demand.
    void checkOnce();
    // Walks the present interfaces and fills presentProductIds; false when the scan failed.
    bool scanHidInterfaces();
    bool scanHidInterfaces(HidBackend &hid);

    // One scan of `hid` and the choice, without reporting anything: the product id the
    // presence check would report first, 0 when no supported device is attached.
    static int attachedProductId(HidBackend &hid);

    QList<int> presentProductIds() const { return m_presentProductIds; }
    QList<int> knownProductIds() const { return m_knownProductIds; }
    // The Varen and Tovik mice and receivers, in the order they are looked for after the
    // known ids; this order never changes.
    QList<int> otherProductIds() const { return m_otherProductIds; }
    int foundProductId() const { return m_foundProductId; }
    int lastReportedProductId() const { return m_lastReportedProductId; }
    bool reportedFlag() const { return m_reported; }
    int timerId() const { return m_timerId; }

    // The boot-loader model a product string names (0 when it names none).
    static int bootLoaderMouseType(const QString &productText);
    // The model a Varen boot device is updating, from its version number (0 when unknown).
    static int varenBootMouseType(int versionNumber);

signals:
    void sigFound(bool found, uint productId, uint vendorId);
    void sigBlootDescriptor(int mouseType);
    void sigStartLoopTimer();
    void sigStopLoopTimer();

public slots:
    void startTheTimer();
    void stopTheTimer();
    void slot_ReloadMouse();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void turnDescriptorToMouseType(HidBackend &hid, HidHandle handle);
    void chooseFoundProductId();
    int firstPresentOf(const QList<int> &order) const;
    void reportPresence();
    void promoteReportedPid();

    int m_vendorId;
    bool m_reported = false;
    bool m_found = false;
    QList<int> m_presentProductIds;
    QList<int> m_knownProductIds;
    QList<int> m_otherProductIds;
    int m_foundProductId = 0;
    int m_lastReportedProductId = 0;
    int m_timerId = 0;
};
