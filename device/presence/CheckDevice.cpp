#include "device/presence/CheckDevice.h"

#include "platform/hid/Hid.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"
#include "profile/DebugLog.h"

#include <QTimerEvent>

namespace {

// The boot-loader models in the order their words are looked for in a product string; the
// first hit names the model.
constexpr int bootLoaderWordOrder[] = {14, 15, 16, 17, 10, 9};

// The boot devices and the Corvo models, first to last; the last reported Corvo model moves
// up in this list.
QList<int> knownProductIdsAtStart()
{
    QList<int> known{CheckDevice::TovikBootLoaderPid, CheckDevice::VarenBootPid};
    for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
        if (row.family == MouseModelTable::Family::Corvo)
            known.append(row.wiredPid);
    }
    return known;
}

// Every other mouse and receiver the controller opens, looked for only when none of the
// known ids is there. Mice on their cable come before receivers: a Tovik mouse charging on
// its cable while its receiver is plugged is then opened over the cable, the one way its
// firmware can be updated. Within each group the model table's order holds.
QList<int> otherProductIdsInOrder()
{
    QList<int> mice;
    QList<int> receivers;
    for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
        if (row.family == MouseModelTable::Family::Corvo)
            continue;
        mice.append(row.wiredPid);
        if (row.receiverPid != 0)
            receivers.append(row.receiverPid);
    }
    return mice + receivers;
}

// The product string as the 50-byte buffer of the boot loader holds it: UTF-16 bytes, every
// non-zero byte one character.
QString bytesOfProductString(const QString &product)
{
    QByteArray buffer(50, '\0');
    const QByteArray utf16(reinterpret_cast<const char *>(product.utf16()), product.size() * 2);
    for (int i = 0; i < utf16.size() && i < buffer.size(); ++i)
        buffer[i] = utf16[i];
    QString text;
    for (const char byte : qAsConst(buffer)) {
        if (byte != 0)
            text += QChar(ushort(std::uint8_t(byte)));
    }
    return text;
}

} // namespace

CheckDevice::CheckDevice(QObject *parent)
    : QObject(parent),
      m_vendorId(VendorIds::SupportedMice),
      m_knownProductIds(knownProductIdsAtStart()),
      m_otherProductIds(otherProductIdsInOrder())
{
    connect(this, &CheckDevice::sigStartLoopTimer, this, &CheckDevice::startTheTimer, Qt::QueuedConnection);
    connect(this, &CheckDevice::sigStopLoopTimer, this, &CheckDevice::stopTheTimer, Qt::QueuedConnection);
    debugLog(QStringLiteral("CheckDevice startTheTimer"));
    m_timerId = startTimer(ScanPeriodMs, Qt::CoarseTimer);
}

CheckDevice::~CheckDevice() = default;

void CheckDevice::startLoopTimer()
{
    debugLog(QStringLiteral("CheckDevice::startLoopTimer"));
    emit sigStartLoopTimer();
}

void CheckDevice::stopLoopTimer()
{
    debugLog(QStringLiteral("CheckDevice::stopLoopTimer"));
    emit sigStopLoopTimer();
}

void CheckDevice::startTheTimer()
{
    debugLog(QStringLiteral("CheckDevice startTheTimer"));
    // A second running timer would lose its id, and stopTheTimer could then never pause
    // scanning (a firmware update relies on that): keep at most one.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = startTimer(ScanPeriodMs, Qt::CoarseTimer);
}

void CheckDevice::stopTheTimer()
{
    debugLog(QStringLiteral("CheckDevice stopTheTimer"));
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

void CheckDevice::slot_ReloadMouse()
{
    m_lastReportedProductId = 0;
}

void CheckDevice::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        checkOnce();
    QObject::timerEvent(event);
}

void CheckDevice::checkOnce()
{
    if (!scanHidInterfaces())
        return;
    chooseFoundProductId();
    reportPresence();
}

bool CheckDevice::scanHidInterfaces()
{
    return scanHidInterfaces(Hid::backend());
}

bool CheckDevice::scanHidInterfaces(HidBackend &hid)
{
    m_presentProductIds.clear();
    const QStringList paths = hid.enumeratePaths();
    for (const QString &path : paths) {
        const HidHandle handle = hid.open(path, HidAccess::QueryOnly);
        if (handle == InvalidHidHandle) {
            debugLog(QStringLiteral("CheckDevice FindHIDDevice INVALID_HANDLE_VALUE"));
            continue;
        }
        HidAttributes attributes;
        if (!hid.getAttributes(handle, attributes)) {
            hid.close(handle);
            continue;
        }
        if (attributes.vendorId == m_vendorId)
            m_presentProductIds.append(attributes.productId);
        if (attributes.productId == TovikBootLoaderPid)
            turnDescriptorToMouseType(hid, handle);
        if (attributes.vendorId == VarenBootVid && attributes.productId == VarenBootPid) {
            m_presentProductIds.append(VarenBootPid);
            emit sigBlootDescriptor(varenBootMouseType(attributes.versionNumber));
        }
        hid.close(handle);
    }
    return true;
}

int CheckDevice::attachedProductId(HidBackend &hid)
{
    CheckDevice check;
    check.stopTheTimer();
    check.scanHidInterfaces(hid);
    check.chooseFoundProductId();
    return check.m_found ? check.m_foundProductId : 0;
}

void CheckDevice::turnDescriptorToMouseType(HidBackend &hid, HidHandle handle)
{
    QString product;
    if (!hid.getProductString(handle, product))
        return;
    const QString text = bytesOfProductString(product);
    debugLog(QStringLiteral("turnDescriptorToMouseType ") + text);
    emit sigBlootDescriptor(bootLoaderMouseType(text));
}

int CheckDevice::bootLoaderMouseType(const QString &productText)
{
    // The boot loader spells the model word in capitals.
    for (const int type : bootLoaderWordOrder) {
        const MouseModelTable::Row *row = MouseModelTable::byType(type);
        if (row && productText.contains(QString::fromLatin1(row->word).toUpper(), Qt::CaseSensitive))
            return type;
    }
    return 0;
}

int CheckDevice::varenBootMouseType(int versionNumber)
{
    // The version number carries the product id the model has outside update mode.
    if (versionNumber <= 0 || versionNumber > 0xFFFF)
        return 0;
    const MouseModelTable::Row *row = MouseModelTable::byProductId(std::uint16_t(versionNumber));
    return row && row->bootPid == MouseModelTable::VarenBootPid ? row->type : 0;
}

void CheckDevice::chooseFoundProductId()
{
    m_found = false;
    int chosen = 0;
    if (m_presentProductIds.contains(TovikBootLoaderPid)) {
        chosen = TovikBootLoaderPid;
    } else if (m_presentProductIds.contains(VarenBootPid)) {
        chosen = VarenBootPid;
    } else {
        chosen = firstPresentOf(m_knownProductIds);
        if (chosen == 0)
            chosen = firstPresentOf(m_otherProductIds);
    }
    if (chosen != 0) {
        m_foundProductId = chosen;
        m_found = true;
    }
}

int CheckDevice::firstPresentOf(const QList<int> &order) const
{
    for (const int pid : order) {
        if (m_presentProductIds.contains(pid))
            return pid;
    }
    return 0;
}

void CheckDevice::reportPresence()
{
    if (m_found != m_reported) {
        m_reported = m_found;
        m_lastReportedProductId = m_foundProductId;
        emit sigFound(m_reported, uint(m_lastReportedProductId), uint(m_vendorId));
        if (m_reported)
            promoteReportedPid();
    } else if (m_lastReportedProductId != m_foundProductId) {
        // Reported as a removal now; the next scan then reports the current device as new.
        m_reported = false;
        emit sigFound(false, uint(m_lastReportedProductId), uint(m_vendorId));
    }
}

void CheckDevice::promoteReportedPid()
{
    const int index = m_knownProductIds.indexOf(m_lastReportedProductId);
    if (index < 0 || index == 1 || m_knownProductIds.size() < 2)
        return;
    m_knownProductIds.swapItemsAt(index, 1);
}
