// The controller's receiver commands, pairing, battery and firmware-update control.

#include "device/controller/DCDataHandle.h"

#include "device/common/CurrentMouseType.h"
#include "device/common/DeviceIdString.h"
#include "device/common/USBDriverManger.h"
#include "device/tovik/USBDriverFalcon.h"
#include "device/update/FwUpdate.h"
#include "platform/Clock.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"
#include "profile/DebugLog.h"
#include "profile/WarningType.h"

#include <QRandomGenerator>

namespace {

// The device ids a firmware update of `word` needs: the mouse on its cable, then its boot
// loader. Empty for a model that is not updated over HID.
bool updateIds(const QString &word, QString &deviceId, QString &bootId)
{
    // Scans for the first Tovik-family row whose word matches exactly, so a row of another family
    // with the same word is skipped.
    for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
        if (row.family != MouseModelTable::Family::Tovik || word != QLatin1String(row.word))
            continue;
        // Both outputs are written only when a row matches, so on false they keep whatever the
        // caller passed in.
        deviceId = deviceIdString(row.wiredPid, true);
        bootId = deviceIdString(row.bootPid, true);
        return true;
    }
    return false;
}

} // namespace

// ---- Receiver commands ----

bool DCDataHandle::sendReceiverCommand(const BYTE *bytes, int length)
{
    // With no receiver open no command can go out, and this is reported as a failed command
    // without any log line.
    if (!receiverDriver)
        return false;
    // A failed write returns at once, without waiting for an acknowledgement.
    if (!receiverDriver->SendRawFrame(bytes, length)) {
        debugLog(QStringLiteral("SendCommandDONGLE write Failed"));
        return false;
    }
    // Only the acknowledgement matters here, so the second reply byte is discarded.
    BYTE reply[2] = {0, 0};
    if (awaitReceiverAck(reply)) {
        debugLog(QStringLiteral("GetCommand ACK == 1 OK"));
        return true;
    }
    debugLog(QStringLiteral("GetCommand ACK != 1 Failed"));
    return false;
}

// Polls up to ReceiverReplyReads times and sleeps ReceiverReplyWaitMs before each read, so the
// calling thread can block for about their product. Success is a read that returns true with a
// first byte of 1, and the second byte is then left in reply[1] for the caller.
bool DCDataHandle::awaitReceiverAck(BYTE reply[2])
{
    for (int read = 0; read < ReceiverReplyReads; ++read) {
        ClockWait::Sleep(ReceiverReplyWaitMs);
        // Cleared before each read so that a failed read cannot leave behind a 1 from an earlier
        // attempt.
        reply[0] = reply[1] = 0;
        if (receiverDriver->ReadReply(reply, 2) && reply[0] == 1)
            return true;
    }
    return false;
}

// Sends the one-byte request and reuses the same acknowledgement poll. On success *mode receives
// the reply's second byte, and on failure *mode is left untouched; slot_codetimerout treats 0 as
// the end of pairing.
bool DCDataHandle::readReceiverWorkMode(int *mode)
{
    if (!receiverDriver)
        return false;
    const BYTE request[] = {0xA7};
    if (!receiverDriver->SendRawFrame(request, 1)) {
        debugLog(QStringLiteral("readWorkModel failed"));
        return false;
    }
    BYTE reply[2] = {0, 0};
    if (awaitReceiverAck(reply)) {
        *mode = reply[1];
        return true;
    }
    debugLog(QStringLiteral("readWorkModel failed"));
    return false;
}

// ---- Pairing ----

void DCDataHandle::slot_startCode()
{
    // Reset first, so a new attempt gets the full PairingTickLimit ticks even after an earlier
    // attempt was stopped.
    pairingTicks = 0;
    bool started = false;
    const BYTE enter[] = {0xA0, 0x81};
    // The address frame is sent only after the enter command is acknowledged, and the timer starts
    // only when both commands succeed.
    if (receiverDriver && sendReceiverCommand(enter, 2)) {
        debugLog(QStringLiteral("进入对码模式"));
        // The radio address must not be guessable from the time of day: the system's source.
        const quint32 address = QRandomGenerator::system()->generate();
        debugLog(QStringLiteral("addr: %1").arg(address, 0, 16));
        // The 32-bit address follows the two command bytes low byte first; for example 0x12345678
        // goes out as A1 8F 78 56 34 12.
        const BYTE frame[] = {0xA1, 0x8F, BYTE(address & 0xFF), BYTE((address >> 8) & 0xFF),
                              BYTE((address >> 16) & 0xFF), BYTE((address >> 24) & 0xFF)};
        if (sendReceiverCommand(frame, 6)) {
            debugLog(QStringLiteral("写RF成功"));
            emit sig_startTimer(PairingTickMs);
            started = true;
        }
    }
    // Emitted exactly once per call. It is false when no receiver is open or either command
    // failed, and in that case sig_startTimer is not emitted.
    emit sig_startCode(started);
}

void DCDataHandle::slot_codetimerout()
{
    // Each tick polls the receiver: tick PairingTickLimit ends pairing as failed, a non-zero mode
    // keeps waiting, mode 0 ends it as succeeded, and a failed read ends it as failed.
    ++pairingTicks;
    if (pairingTicks == PairingTickLimit) {
        finishPairing(false);
        return;
    }
    // After finishPairing or slot_stopCode the counter sits above the limit, so every later tick
    // only increments it and returns here.
    if (pairingTicks > PairingTickLimit)
        return; // ticks already queued when the timer stopped
    int mode = 0;
    if (readReceiverWorkMode(&mode)) {
        if (mode != 0)
            return; // still pairing
        finishPairing(true);
        return;
    }
    finishPairing(false);
}

void DCDataHandle::finishPairing(bool ok)
{
    // The timer is stopped before the result is reported, and the counter is moved past the limit
    // last, so sig_finishCode fires once per attempt.
    emit sig_stopTimer();
    debugLog(ok ? QStringLiteral("对码完成") : QStringLiteral("对码失败"));
    sendOperationEventToGA(ok ? QStringLiteral("对码成功") : QStringLiteral("对码失败"), modelWord());
    emit sig_finishCode(ok);
    // Ticks queued before the stop arrive afterwards and must not report again.
    pairingTicks = PairingTickLimit + 1;
}

// Cancels pairing without emitting sig_finishCode; moving the counter past the limit makes any
// queued tick return early instead of reporting a failure.
void DCDataHandle::slot_stopCode()
{
    emit sig_stopTimer();
    debugLog(QStringLiteral("停止对码"));
    pairingTicks = PairingTickLimit + 1;
}

// ---- Battery ----

void DCDataHandle::slot_GetBatteryPower()
{
    // The battery is polled only for a wireless mouse with an open manager; otherwise nothing is
    // emitted.
    if (!m_pUSBDriverManger || !isWireless)
        return;
    DWORD value = 0;
    // A failed read reports Unknown and restarts the filter, so smoothing starts afresh after the
    // gap.
    if (!m_pUSBDriverManger->GetBatteryPower(&value)) {
        debugLog(QStringLiteral("啥玩意"));
        emit sig_BatteryPower(BatteryFilter::Unknown);
        batteryFilter.restart();
        return;
    }
    // For these models and firmware versions every raw reading is emitted and the filter is never
    // fed.
    if (isBatteryPowerUnfiltered(currentMouseType, firmwareVersion)) {
        emit sig_BatteryPower(value);
        return;
    }
    DWORD report = 0;
    // When the filter has no value ready for this poll, nothing is emitted.
    if (batteryFilter.filterBatteryValue(value, report))
        emit sig_BatteryPower(report);
}

// ---- Firmware update ----

void DCDataHandle::slot_UpdateFirmwareTovik(QString path, QString mouseType)
{
    // Cleared at the end on both the wireless and the wired path; only the refusal below returns
    // with it still set.
    m_updatingFirmware.store(true);
    debugLog(QStringLiteral("slot_UpdateFirmwareTovik ") + mouseType + QLatin1Char(' ') + path);
    // Refused requests are counted too, so once MaxUpdateRequests is exceeded every further
    // request only shows the warning.
    ++updateTimes;
    debugLogFunctionValue(QStringLiteral("UpdateTimes"), QString::number(updateTimes));
    if (updateTimes > MaxUpdateRequests) {
        // The warning offers only leaving the program, so the flag stays set.
        emit sig_ShowWarningDialog(Warning_TooManyUpdates);
        return;
    }
    // The device check is stopped on both paths. The wireless path restarts it at once, while the
    // wired path leaves the restart to onFirmwareUpdateResult.
    emit sig_StopCheckDeviceTimer();
    if (isWireless) {
        emit sig_StartCheckDeviceTimer();
        emit sig_CloseUpdateMouseDialog();
        emit sig_ShowWarningDialog(Warning_WirelessCannotUpdate);
    } else {
        startFirmwareUpdate(path, mouseType);
    }
    m_updatingFirmware.store(false);
}

// Moves Idle to Shut, or confirms an earlier Shut, and returns false while a write is in progress.
// On failure compare_exchange_strong stores the current value in state, which the second test then
// checks.
bool DCDataHandle::shutFirmwareWrites()
{
    FirmwareWrite state = FirmwareWrite::Idle;
    return m_firmwareWrite.compare_exchange_strong(state, FirmwareWrite::Shut) || state == FirmwareWrite::Shut;
}

void DCDataHandle::startFirmwareUpdate(const QString &path, const QString &word)
{
    FirmwareWrite state = FirmwareWrite::Idle;
    // Fails when the state is Writing or Shut, so only one update runs at a time and none starts
    // after shutFirmwareWrites.
    if (!m_firmwareWrite.compare_exchange_strong(state, FirmwareWrite::Writing)) {
        debugLog(QStringLiteral("FirmwareUpdate not started: the program is ending ") + path);
        return;
    }
    debugLog(QStringLiteral("FirmwareUpdate ") + path);
    emit sig_ShowWarningDialog(Warning_FirmwareUpdating);
    // Kept for onFirmwareUpdateResult, which names this model in its event.
    m_updateModelWord = word;
    // Replaces any earlier updater this object still holds before the new one is connected.
    delete firmwareUpdater;
    firmwareUpdater = new FwUpdate;
    QString deviceId;
    QString bootId;
    // When the word matches no model, setDeviceIds is not called.
    if (updateIds(word, deviceId, bootId))
        firmwareUpdater->setDeviceIds(deviceId, bootId);
    // The lambda captures this local copy, so the result handler acts on this updater even if
    // firmwareUpdater is replaced later.
    FwUpdate *updater = firmwareUpdater;
    connect(this, &DCDataHandle::sig_Update, updater, &FwUpdate::slotUpdate);
    connect(updater, &FwUpdate::sigPercent, this, &DCDataHandle::onFirmwareUpdatePercent);
    connect(updater, &FwUpdate::sigUpdateResult, this, [this, updater](bool ok) {
        endFirmwareWrite();
        // The updater is still inside its update call: delete it once that has returned, and
        // let no later request reach it meanwhile.
        disconnect(this, &DCDataHandle::sig_Update, updater, nullptr);
        // Clears the member only while it still points at this updater, leaving a newer one alone.
        if (firmwareUpdater == updater)
            firmwareUpdater = nullptr;
        updater->deleteLater();
        onFirmwareUpdateResult(ok);
    });
    // Whichever of the two endFirmwareWrite calls runs first returns the state to Idle, and the
    // other one then finds nothing to change.
    emit sig_Update(path);
    endFirmwareWrite();
}

void DCDataHandle::endFirmwareWrite()
{
    // Not over an end that has begun since.
    FirmwareWrite state = FirmwareWrite::Writing;
    // Only Writing becomes Idle. Idle stays Idle and Shut is kept, so a shut requested during a
    // write survives the end of that write.
    m_firmwareWrite.compare_exchange_strong(state, FirmwareWrite::Idle);
}

void DCDataHandle::onFirmwareUpdatePercent(uint percent)
{
    debugLog(QStringLiteral("updateFirmwareFalcon percent %1").arg(percent));
    debugLogFunctionValue(QStringLiteral("updateFirmwareFalcon percent"), QString::number(percent));
    emit sig_ProcessVaule(int(percent));
}

void DCDataHandle::onFirmwareUpdateResult(bool ok)
{
    // An update over HID names its model itself; the device may not be open at all.
    const QString word = m_updateModelWord.isEmpty() ? modelWord() : m_updateModelWord;
    // Cleared so that a later result with no new startFirmwareUpdate falls back to modelWord().
    m_updateModelWord.clear();
    debugLog(QStringLiteral("FirmWareUpdateResult %1").arg(ok));
    // This sleep and the one at the end block the calling thread.
    ClockWait::Sleep(UpdateResultWaitMs);
    emit sig_closeUpdatingWidget();
    if (ok) {
        debugLogFunctionValue(QStringLiteral("firmWareUpdateResult"), QStringLiteral("TRUE"));
        emit sig_ShowWarningDialog(Warning_FirmwareUpdateSucceeded);
        emit sig_CloseUpdateMouseDialog();
        // The event detail is an outcome prefix followed by the model word.
        sendOperationEventToGA(QStringLiteral("固件更新结果"), QStringLiteral("成功_") + word);
    } else {
        debugLogFunctionValue(QStringLiteral("firmWareUpdateResult"), QStringLiteral("FALSE"));
        emit sig_ShowWarningDialog(Warning_FirmwareUpdateFailed);
        sendOperationEventToGA(QStringLiteral("固件更新结果"), QStringLiteral("失败_") + word);
    }
    // Restarts the device check that was stopped before the update, whatever the result.
    emit sig_StartCheckDeviceTimer();
    ClockWait::Sleep(CheckRestartWaitMs);
}
