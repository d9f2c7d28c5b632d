/*
 * Drives one mouse from the controller thread. slot_OpenDevice looks the product id up in the
 * model table and builds the family's manager and transport. It then opens the device, checks
 * firmware and receiver pairing, connects the manager's signals, reads the profile and ensures a
 * default configuration before reporting. The manager pointer is the state every step checks;
 * releaseObject and destroyUselessThings delete it. Page fills emit the selected configuration
 * from the stored JSON, and failures go through warningReadOrWriteError.
 */
#include "device/controller/DCDataHandle.h"

#include "device/common/CurrentMouseType.h"
#include "device/common/DeviceIdString.h"
#include "device/common/ModelManagerFactory.h"
#include "device/common/USBDriverManger.h"
#include "device/corvo/USBDriver_Plover.h"
#include "device/tovik/USBDriverFalcon.h"
#include "device/update/FwUpdate.h"
#include "device/varen/USBDriver_Osprey.h"
#include "platform/Clock.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/UsageEventSink.h"
#include "profile/WarningType.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"

#include <QMetaType>
#include <QThread>

namespace {

const QString ConfigSub = QStringLiteral("AFile/ConfigJsonFile");
const QString DefaultConfigName = QStringLiteral("默认配置");


} // namespace

// Registers the argument types under the spelled names the signals use, after the profile types.
void registerDeviceMetaTypes()
{
    registerProfileMetaTypes();
    qRegisterMetaType<DWORD>("DWORD");
    qRegisterMetaType<USHORT>("USHORT");
    qRegisterMetaType<QList<DWORD>>("QList<DWORD>");
    qRegisterMetaType<QList<BOOL>>("QList<BOOL>");
    qRegisterMetaType<MouseType>("MouseType");
}

DCDataHandle::DCDataHandle(QObject *parent) : QObject(parent)
{
    registerDeviceMetaTypes();
    // The pairing timer has no parent: it stays in the thread that built the controller, and its
    // start, stop and timeouts cross into the controller's thread as queued calls.
    connect(&pairingTimer, SIGNAL(timeout()), this, SLOT(slot_codetimerout()));
    connect(this, SIGNAL(sig_startTimer(int)), &pairingTimer, SLOT(start(int)));
    connect(this, SIGNAL(sig_stopTimer()), &pairingTimer, SLOT(stop()));
}

DCDataHandle::~DCDataHandle()
{
    // Both are owned raw pointers; the manager's device is closed before it is deleted.
    delete firmwareUpdater;
    if (m_pUSBDriverManger) {
        m_pUSBDriverManger->CloseDevice();
        delete m_pUSBDriverManger;
    }
}

// ---- Opening ----

void DCDataHandle::slot_OpenDevice(USHORT Pid, USHORT Vid)
{
    if (Pid == VendorIds::TovikBootLoaderProduct)
        return; // the boot loader is the firmware dialog's business
    // Clears the type and wireless flag and deletes the previous manager first, since the create
    // functions overwrite m_pUSBDriverManger and a failed open reports these values.
    currentMouseType = 0;
    MouseConfigControl *store = MouseConfigControl::instance();
    store->setMouseType(MouseType(0));
    isWireless = false;
    releaseObject();
    debugLog(QStringLiteral("openDevice Pid 0x%1").arg(Pid, 0, 16));
    ++openCount;
    debugLog(QStringLiteral("openDevice Count %1").arg(openCount));
    QString connectionKind = QStringLiteral("有线");

    // A pid missing from the table fails at once, with no analytics event.
    const MouseModelTable::Row *row = MouseModelTable::byProductId(Pid);
    if (!row) {
        emit sig_OpenDeviceResult(false, currentMouseType, isWireless);
        return;
    }
    const MouseType type = MouseType(row->type);
    switch (row->family) {
    case MouseModelTable::Family::Tovik: {
        // A Tovik row matches by its wired or its receiver pid; the receiver pid means the mouse
        // talks through the receiver.
        const bool viaReceiver = row->receiverPid == Pid;
        if (viaReceiver)
            connectionKind = QStringLiteral("无线");
        createATovikInitObject(nullptr, type, deviceIdString(row->wiredPid, true),
                               deviceIdString(row->receiverPid, true), viaReceiver);
        break;
    }
    case MouseModelTable::Family::Corvo:
        createACorvoInitObject(nullptr, type, deviceIdString(row->wiredPid, false));
        break;
    case MouseModelTable::Family::Varen:
        createAVarenInitObject(nullptr, type);
        break;
    }
    // The create functions leave the manager null when createModelManager gives none for the type.
    if (!m_pUSBDriverManger) {
        debugLog(QStringLiteral("openDevice no manager for type %1").arg(int(type)));
        openFailed(connectionKind);
        return;
    }

    store->setMousePid(Pid);
    store->setMouseType(type);
    m_pUSBDriverManger->SetMouseName(getMouseModelName(type));
    m_pUSBDriverManger->SetPidVid(Pid, Vid);
    debugLog(QStringLiteral("openDevice ") + getMouseModelName(type));
    sendOperationEventToGA(QStringLiteral("设备插入"), connectionKind + getMouseModelName(type));

    if (!m_pUSBDriverManger->OpenDevice()) {
        openFailed(connectionKind);
        return;
    }
    // Stops before any profile read and emits no open result: type 2 needs at least 0x205, other
    // Corvo types 0x108.
    if (isCorvoMouse(type)) {
        int version = 0;
        m_pUSBDriverManger->GetFwVersion(&version);
        const int floor = type == 2 ? 0x205 : 0x108;
        if (version < floor) {
            // This program needs newer firmware; the mouse stays opened for the firmware dialog.
            emit sig_ShowWarningDialog(Warning_FirmwareRequired);
            return;
        }
    }
    m_pUSBDriverManger->SetCurrentConfigure(currentConfigure);
    // Checks something only for a Tovik opened through its receiver; a mismatch has already shown
    // its warning, so openFailed adds the event and result.
    if (!isTheSamePidBetweenReceiverAndMouseFlash_Tovik(Pid)) {
        openFailed(connectionKind);
        return;
    }

    // Signals, pid, configuration names and settings path are set before the profile is read from
    // the mouse.
    connectSignal();
    lastOpenedPid = Pid;
    store->setMousePid(Pid);
    checkConfigNamesOfMouseType(type);
    store->updateSettingPath();
    m_configNumber = store->getSelectConfigIdFromIni();

    // A failed read is reported inside and does not stop the open; only a missing default
    // configuration suppresses the success result.
    GetProfileFromMouse();

    if (!ensureDefaultConfig(type))
        return;
    emit sig_OpenDeviceResult(true, currentMouseType, isWireless);
    sendOperationEventToGA(QStringLiteral("打开设备成功"), connectionKind + getMouseModelName(type));
}

bool DCDataHandle::ensureDefaultConfig(int type)
{
    // True when the model already has the configuration or createConfig returns a non-negative
    // local id.
    if (isConfigNameExists(DefaultConfigName, type, ConfigSub)
        || MouseConfigControl::instance()->createConfig(DefaultConfigName, false).localId >= 0)
        return true;
    debugLog(QStringLiteral("生成默认配置文件失败"));
    return false;
}

void DCDataHandle::openFailed(const QString &connectionKind)
{
    debugLog(QStringLiteral("FindHIDDevice fail"));
    sendOperationEventToGA(QStringLiteral("打开设备失败"), connectionKind + modelWord());
    emit sig_OpenDeviceResult(false, currentMouseType, isWireless);
}

void DCDataHandle::slot_OpenDeviceAgain()
{
    // releaseObject zeroes the pid, so after a release or a failed open this retries with pid 0.
    slot_OpenDevice(lastOpenedPid, VendorIds::SupportedMice);
}

void DCDataHandle::createATovikInitObject(TovikUSBDriver *, MouseType type, const QString &wired,
                                          const QString &receiver, bool wireless)
{
    // Type and flag are set even without a manager, so the failure result still names the type.
    isWireless = wireless;
    std::unique_ptr<USBDriverManger> manager = createModelManager(type);
    currentMouseType = type;
    if (!manager)
        return;
    auto *transport = new USBDriverFalcon;
    receiverDriver = transport;
    transport->SetWiredWirelessString(wired, receiver);
    // receiverDriver keeps a second pointer to the transport only in wireless mode.
    if (isWireless) {
        transport->setConnectionMode(USBDriverFalcon::DeviceWireless24G);
    } else {
        transport->setConnectionMode(USBDriverFalcon::DeviceWiredDefault);
        receiverDriver = nullptr;
    }
    manager->SetUSBDriver(transport);
    m_pUSBDriverManger = manager.release();
}

void DCDataHandle::createAVarenInitObject(TovikUSBDriver *, MouseType type)
{
    std::unique_ptr<USBDriverManger> manager = createModelManager(type);
    currentMouseType = type;
    if (!manager)
        return;
    manager->SetUSBDriver(new USBDriver_Osprey);
    m_pUSBDriverManger = manager.release();
}

void DCDataHandle::createACorvoInitObject(TovikUSBDriver *, MouseType type, const QString &wired)
{
    std::unique_ptr<USBDriverManger> manager = createModelManager(type);
    currentMouseType = type;
    if (!manager)
        return;
    auto *transport = new USBDriver_Plover;
    // One id string fills both the wired and the wireless slot.
    transport->SetWiredWirelessString(wired, wired);
    manager->SetUSBDriver(transport);
    m_pUSBDriverManger = manager.release();
}

bool DCDataHandle::isTheSamePidBetweenReceiverAndMouseFlash_Tovik(USHORT pid)
{
    const MouseModelTable::Row *row = MouseModelTable::byProductId(pid);
    // True, with nothing checked, for a missing row, another family or a pid that is not the
    // receiver's.
    if (!row || row->family != MouseModelTable::Family::Tovik || row->receiverPid != pid)
        return true;
    debugLog(QStringLiteral("isTheSamePidBetweenReceiverAndMouseFlash_Tovik"));
    int mousePid = 0;
    m_pUSBDriverManger->GetMousePid(&mousePid);
    const int receiverPartnerPid = row->wiredPid;
    // A mouse pid of 0 passes as well as the wired pid of this row.
    if (mousePid == receiverPartnerPid || mousePid == 0)
        return true;
    // Paired with another model: make the receiver forget it, then tell the user.
    const BYTE startPairing[] = {0xA0, 0x81};
    // Results are only logged; the warning follows either way.
    if (sendReceiverCommand(startPairing, 2))
        debugLog(QStringLiteral("1——++"));
    const BYTE forget[] = {0xA1, 0x81};
    if (sendReceiverCommand(forget, 2))
        debugLog(QStringLiteral("2-++"));
    emit sig_ShowWarningDialog(Warning_ReceiverMismatch);
    sendOperationEventToGA(QStringLiteral("接收器与鼠标不匹配"), QStringLiteral("Ibis_Falcon"));
    return false;
}

// ---- Profile read and release ----

void DCDataHandle::GetProfileFromMouse()
{
    debugLog(QStringLiteral("DCDataHandle currentThread 0x%1").arg(quintptr(QThread::currentThread()), 0, 16));
    if (!m_pUSBDriverManger) {
        warningReadOrWriteError();
        return;
    }
    // Closes, waits ReopenWaitMs and reopens before each read.
    m_pUSBDriverManger->CloseDevice();
    ClockWait::Sleep(ReopenWaitMs);
    if (!m_pUSBDriverManger->OpenDevice()) {
        warningReadOrWriteError();
        return;
    }
    debugLog(QStringLiteral("GetProfileFromMouse"));
    if (!m_pUSBDriverManger->GetProfileData()) {
        warningReadOrWriteError();
        debugLog(QStringLiteral("slot_GetProfileFromMouse failed"));
    } else {
        int version = 0;
        m_pUSBDriverManger->GetFwVersion(&version);
        emit sig_VersionNumber(version);
        firmwareVersion = version;
        debugLog(QStringLiteral("GetProfileFromMouse GetFwVersion %1").arg(version));
        m_pUSBDriverManger->TurnOldTxtFileToNewJsonFile();
        if (!m_pUSBDriverManger->CompareFileAndMouse())
            emit sig_ShowWarningDialog(Warning_MouseConfigDiffers);
    }
    // Runs on both paths, so a failed read still ends in a full reset after the restart.
    batteryFilter.reset();
    sendOperationEventToGA(QStringLiteral("从鼠标读取数据"), modelWord());
}

void DCDataHandle::releaseObject()
{
    debugLog(QStringLiteral("releaseObject"));
    if (m_pUSBDriverManger) {
        // Cleared first, since it points at the transport handed to the manager being deleted.
        receiverDriver = nullptr;
        delete m_pUSBDriverManger;
        m_pUSBDriverManger = nullptr;
    } else {
        debugLog(QStringLiteral("DCDataHandle::releaseObject m_pUSBDriverManger is Null"));
    }
    lastOpenedPid = 0;
}

void DCDataHandle::destroyUselessThings()
{
    emit sig_RemoveReloadWidget();
    debugLog(QStringLiteral("DCDataHandle::destroyUselessThings()"));
    // While a firmware update is handled the manager is kept; the widget removal is still
    // signalled.
    if (m_updatingFirmware.load())
        return;
    if (m_pUSBDriverManger) {
        // Undoes the links of connectSignal before the device is closed and the manager deleted.
        disconnect(m_pUSBDriverManger, &USBDriverManger::sig_WarningOnlyLeftButton, this, nullptr);
        disconnect(m_pUSBDriverManger, &USBDriverManger::sig_TovikMouseUpdateResult, this, nullptr);
        m_pUSBDriverManger->CloseDevice();
        releaseObject();
        debugLog(QStringLiteral("DCDataHandle::destroyUselessThings() End"));
    }
}

void DCDataHandle::connectSignal()
{
    connect(m_pUSBDriverManger, &USBDriverManger::sig_WarningOnlyLeftButton, this, &DCDataHandle::sig_ShowWarningDialog);
    connect(m_pUSBDriverManger, &USBDriverManger::sig_TovikMouseUpdateResult, this,
            &DCDataHandle::onFirmwareUpdateResult);
}

// ---- Page fill ----

void DCDataHandle::setPageData()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &DCDataHandle::setPageData, Qt::QueuedConnection);
        return;
    }
    emit sig_ShowLoadingDialog();
    const int type = selectedConfigType();
    // Fills pages only for a selected configuration whose file exists for the stored type; the
    // overlay opens and closes either way.
    if (m_configNumber >= 0 && isConfigIdFileExists(m_configNumber, type, ConfigSub)) {
        debugLog(QStringLiteral("setPageData 0x%1").arg(quintptr(m_pUSBDriverManger), 0, 16));
        setOLEDPointerAndLightIntensityOnPage();
        setCPIValueOnPage();
        setUsbReportRateOnPage();
        setLightParameterOnPage();
        refreshButtonListOnPage();
    }
    emit sig_EndLoadingDialog();
}

void DCDataHandle::setCPIValueOnPage()
{
    QList<DWORD> values;
    QList<BOOL> flags;
    JsonHandle::getDPIPageValue(values, flags, currentMouseType, m_configNumber);
    emit sig_SetCurrentDPIListValue(values, flags);
}

void DCDataHandle::setUsbReportRateOnPage()
{
    emit sig_SetCurrentReportRate(JsonHandle::getReportRate(currentMouseType, m_configNumber));
}

void DCDataHandle::setLightParameterOnPage()
{
    emit sig_SetLightParameterOnPage(JsonHandle::getLightColorParam(currentMouseType, m_configNumber));
}

void DCDataHandle::setOLEDPointerAndLightIntensityOnPage()
{
    debugLogFunctionState(QStringLiteral("setOLEDPointerAndLightIntensityOnPage"), 0);
    if (!m_pUSBDriverManger)
        return;
    emit sig_SetOLEDPointerAndLightIntensityOnPage(m_pUSBDriverManger->GetOLEDScreenParameter(),
                                                   m_pUSBDriverManger->GetOLEDScreenLightIntensity());
}

void DCDataHandle::refreshButtonListOnPage()
{
    emit sig_RefreashMouseButtonDataList(JsonHandle::getMouseButtonDisplayStringList(currentMouseType, m_configNumber));
}

// ---- Helpers ----

void DCDataHandle::warningReadOrWriteError()
{
    batteryFilter.restart();
    emit sig_ShowWarningDialog(Warning_MouseCommunicationFailed);
    // From the fourth counted error the update widget is offered along with the warning.
    if (m_pUSBDriverManger && m_pUSBDriverManger->GetErrorCount() >= errorCountThreshold)
        emit sig_ShowUpdateWidget(true, true, currentMouseType, false);
    sendOperationEventToGA(QStringLiteral("读取或写入鼠标数据失败"), modelWord());
}

void DCDataHandle::sendOperationEventToGA(const QString &action, const QString &label)
{
    UsageEventSink::operationEvent(action, label, QString());
}

void DCDataHandle::sendLightEvent(bool isWheelLightChange, const QString &action, const QString &label)
{
    // The action gets a wheel or logo suffix.
    sendOperationEventToGA(action + (isWheelLightChange ? QStringLiteral("_滚轮") : QStringLiteral("_Logo")), label);
}

QString DCDataHandle::modelWord() const
{
    return getMouseModelName(currentMouseType);
}

int DCDataHandle::selectedConfigType() const
{
    // Reads the store's type, set by slot_OpenDevice, not currentMouseType.
    return int(MouseConfigControl::instance()->getMouseType());
}
