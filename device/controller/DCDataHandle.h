#pragma once

#include "device/controller/BatteryFilter.h"
#include "platform/WinTypes.h"
#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class FwUpdate;
class TovikUSBDriver;
class USBDriverFalcon;
class USBDriverManger;

// The one object through which the program works with a mouse. It lives in its own thread
// (the main window moves it there); pages, dialogs and the main window reach it through
// queued connections and it answers only through its signals: page refresh, warnings by
// number, the loading overlay, the open result, battery, pairing and firmware-update progress.
// It owns the model manager of the open device and reaches the model only through the
// manager interface; stores through their public functions; analytics through the usage-event
// seam. Every slot runs in the controller's thread, one at a time.
//
// Set-up by the owner (the main window):
//     auto *dc = new DCDataHandle;             // no parent
//     auto *thread = new QThread;
//     dc->moveToThread(thread);
//     thread->start(QThread::InheritPriority);
//     connect(window, &MainWindow::sig_OpenDevice, dc, &DCDataHandle::slot_OpenDevice); // queued
class DCDataHandle : public QObject
{
    Q_OBJECT

public:
    static constexpr int errorCountThreshold = 4;
    static constexpr int MaxUpdateRequests = 35;
    static constexpr int PairingTickMs = 100;
    static constexpr int PairingTickLimit = 200;  // 20 s
    static constexpr int ReceiverReplyReads = 5;
    static constexpr int ReceiverReplyWaitMs = 50;
    static constexpr int ReopenWaitMs = 100;
    static constexpr int UpdateResultWaitMs = 500;
    static constexpr int CheckRestartWaitMs = 100;

    explicit DCDataHandle(QObject *parent = nullptr);
    ~DCDataHandle() override;

    // The page fill from the selected configuration. Callable from any thread: called from
    // another one (the main window after an open), it is queued into the controller's thread
    // so that it never meets a manager being deleted and its signals keep their order.
    Q_INVOKABLE void setPageData();
    // True while a firmware update request is handled, and for good after the request limit;
    // callable from any thread.
    bool isUpdatingFirmware() const { return m_updatingFirmware.load(); }
    // True only while an image is being written to the mouse; callable from any thread.
    bool isTransferringFirmware() const { return m_firmwareWrite.load() == FirmwareWrite::Writing; }
    // The program is ending: from now on no firmware write starts. False, and nothing changes,
    // while an image is being written. Callable from any thread.
    bool shutFirmwareWrites();

    // State, for the owner and tests.
    bool hasDevice() const { return m_pUSBDriverManger != nullptr; }
    USHORT lastOpenedPidValue() const { return lastOpenedPid; }
    bool isWirelessDevice() const { return isWireless; }
    int updateRequestCount() const { return updateTimes; }

public slots:
    // ---- Opening and release ----
    void slot_OpenDevice(USHORT Pid, USHORT Vid);
    void slot_OpenDeviceAgain();
    void createATovikInitObject(TovikUSBDriver *pdriver, MouseType type, const QString &wireless,
                                const QString &wired, bool isWireless);
    void createAVarenInitObject(TovikUSBDriver *pdriver, MouseType type);
    void createACorvoInitObject(TovikUSBDriver *pdriver, MouseType type, const QString &wired);
    void releaseObject();
    void destroyUselessThings();
    void connectSignal();
    void GetProfileFromMouse();
    void setCPIValueOnPage();
    void setUsbReportRateOnPage();
    void setLightParameterOnPage();
    void setOLEDPointerAndLightIntensityOnPage();
    void warningReadOrWriteError();

    // ---- Single settings ----
    void slot_setCPIListValueOnMouse(QList<DWORD> dwordList, QList<BOOL> enableStateList);
    void slot_ChangeUsbReportRate(int value);
    void slot_SetMouseColor(bool isWheelLightChange, COLORREF color);
    void slot_setMouseLightMode(bool isWheelLightChange, int value);
    void slot_MouseContinueLightDegree(bool isWheelLightChange, int value);
    void slot_MouseBreathSpeed(bool isWheelLightChange, int value);
    void slot_ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType);
    void slot_SetOLEDScreenpParameter(int behaviour);
    void slot_SetOLEDScreenLightIntensity(int intensity);

    // ---- Macros, pictures, configurations ----
    void slot_WriteSingleMacro(int button, QString path);
    void slot_WriteListMacro(QStringList macroList);
    void slot_WriteImageToMouse(QString configNumber);
    void slot_LoadLocalConfigFileAndWriteIntoMouse(int number);
    void slot_ResetConfigToOriginal();
    void slot_SaveProfileToConfig1();
    void slot_GetProfileFromMouse();
    void slot_TurnNewFileToOldFile();
    void slot_removeOldTxtFile();
    int getOLEDScreenLightIntensity();
    void SetSilentHeightOnPage();
    void slotSetMouseSilentHeigh(int value);
    bool ImageToByteArr(QImage image, unsigned char *imageData, int imageDataLen);

    // ---- Pairing, battery, firmware update ----
    void slot_startCode();
    void slot_stopCode();
    void slot_codetimerout();
    void slot_GetBatteryPower();
    void slot_UpdateFirmwareTovik(QString path, QString mouseType);
    void onFirmwareUpdatePercent(uint percent);
    void onFirmwareUpdateResult(bool ok);

signals:
    void sig_OpenDeviceResult(bool result, int mouseType, bool isWireless);
    void sig_ShowWarningDialog(int warningType);
    void sig_ShowLoadingDialog();
    void sig_EndLoadingDialog();
    void sig_VersionNumber(int version);
    void sig_SetCurrentDPIListValue(QList<DWORD> dwordList, QList<BOOL> stateList);
    void sig_SetCurrentReportRate(int value);
    void sig_SetLightParameterOnPage(LightColorParam param);
    void sig_SetOLEDPointerAndLightIntensityOnPage(int pointer, int intensity);
    void sig_RefreashMouseButtonDataList(QList<MouseKeyStateAndString> list);
    void sig_RefreashMouseLightModeOnPage(bool isWheelLight, int value);
    void sig_RefreashMouseContinueLightDegreeOnPage(bool isWheelLight, int value);
    void sig_RefreashMouseBreathRateOnPage(bool isWheelLight, int value);
    void sig_RefreashMouseColorOnPage(bool isWheelLight, COLORREF color);
    void sig_RemoveReloadWidget();
    void sig_StartCheckDeviceTimer();
    void sig_StopCheckDeviceTimer();
    void sig_startTimer(int msec);
    void sig_stopTimer();
    void sig_startCode(bool ok);
    void sig_finishCode(bool ok);
    void sig_BatteryPower(DWORD value);
    void sig_Update(QString path);
    void sig_ProcessVaule(int percent);
    void sig_closeUpdatingWidget();
    void sig_CloseUpdateMouseDialog();
    void sig_ShowUpdateWidget(bool isChangeable, bool isLocalUpdateState, int mouseType, bool isUpdateNow);
    void sig_StartToUploadFile();
    // The main window listens for it; nothing changes the onboard configuration, so it is
    // never emitted.
    void sig_SetCurrentConfigure(int configure);

private:
    // Makes "默认配置" from the factory configuration when the model has none; false (logged)
    // when it cannot be made.
    bool ensureDefaultConfig(int type);
    // The manager call of a single setting in its frame: overlay on, the call, the common
    // failure report on FALSE, then `after` with the result, overlay off.
    void runSetting(const std::function<BOOL(USBDriverManger &)> &call, const std::function<void(bool)> &after = {});
    void refreshButtonListOnPage();
    void loadConfigIntoMouse(int number);
    bool isTheSamePidBetweenReceiverAndMouseFlash_Tovik(USHORT pid);
    bool sendReceiverCommand(const BYTE *bytes, int length);
    bool readReceiverWorkMode(int *mode);
    // Up to five reads 50 ms apart until the receiver's 2-byte reply starts with 1 (its ACK).
    bool awaitReceiverAck(BYTE reply[2]);
    void startFirmwareUpdate(const QString &path, const QString &modelWord);
    // The image is written (or the write failed): the program may end again.
    void endFirmwareWrite();
    void finishPairing(bool ok);
    void openFailed(const QString &connectionKind);
    void sendOperationEventToGA(const QString &action, const QString &label);
    void sendLightEvent(bool isWheelLightChange, const QString &action, const QString &label);
    QString modelWord() const;
    int selectedConfigType() const;

    USBDriverManger *m_pUSBDriverManger = nullptr;
    USBDriverFalcon *receiverDriver = nullptr;
    int m_configNumber = -1;
    int currentConfigure = 1;
    USHORT lastOpenedPid = 0;
    bool isWireless = false;
    std::atomic<bool> m_updatingFirmware{false};
    // Writing and ending exclude each other: a write cut short leaves the mouse in its boot
    // loader, and one started while the threads stop would be cut.
    enum class FirmwareWrite { Idle, Writing, Shut };
    std::atomic<FirmwareWrite> m_firmwareWrite{FirmwareWrite::Idle};
    FwUpdate *firmwareUpdater = nullptr;
    QString m_updateModelWord; // the model of the update running, for its result event
    int openCount = 0;
    int updateTimes = 0;
    int pairingTicks = 0;
    BatteryFilter batteryFilter;
    int firmwareVersion = 1;
    QTimer pairingTimer;
};

// Registers the controller's signal argument types under the names its signals use, for
// queued and string-based connections. Called by the controller's constructor.
void registerDeviceMetaTypes();
