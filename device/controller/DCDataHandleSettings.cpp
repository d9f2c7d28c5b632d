// The controller's slots that change one setting, write macros and pictures, and load, reset
// or save configurations.

#include "device/controller/DCDataHandle.h"

#include "device/common/CurrentMouseType.h"
#include "device/common/USBDriverManger.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/WarningType.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"

#include <QFile>
#include <QJsonObject>

namespace {

// Together with DefaultConfigName, used to look up the default configuration's id.
const QString ConfigSub = QStringLiteral("AFile/ConfigJsonFile");
const QString DefaultConfigName = QStringLiteral("默认配置");
// List entry i is stored under button 17 + i, so the third macro goes under button 19.
constexpr int FirstListMacroButton = 17; // PullDownMacro1

// Any code other than 1 to 3, including 0, is labelled Hz125.
QString reportRateLabel(int value)
{
    switch (value) {
    case 1:
        return QStringLiteral("Hz250");
    case 2:
        return QStringLiteral("Hz500");
    case 3:
        return QStringLiteral("Hz1000");
    default:
        return QStringLiteral("Hz125");
    }
}

// An index outside 0 to 5 gives an empty label, and the event is then sent with an empty detail.
QString lightModeLabel(int mode)
{
    static const QStringList labels{QStringLiteral("关闭灯光"), QStringLiteral("灯光常亮"), QStringLiteral("呼吸模式"),
                                    QStringLiteral("Apm呼吸模式"), QStringLiteral("光谱循环"), QStringLiteral("幻彩模式")};
    return mode >= 0 && mode < labels.size() ? labels.at(mode) : QString();
}

// Stores the macro library file at `path` under `button` of the selected configuration.
bool storeMacroInSelectedConfig(int button, const QString &path)
{
    // Reads the macro from the file and sets it on the selected configuration for the store's
    // mouse type; slot_WriteListMacro ignores the result.
    MouseConfigControl *store = MouseConfigControl::instance();
    return JsonHandle::setMacroCommonStruct(store->getSelectConfigId(), button,
                                            JsonHandle::getMacroCommonStructFromFile(path), store->getMouseType());
}

} // namespace

// Shared frame for slots that write one setting. The call runs only when a manager exists, any
// failure shows the read/write warning, and after receives the outcome on success and on failure.
// Callers can capture by reference because everything runs before this returns.
void DCDataHandle::runSetting(const std::function<BOOL(USBDriverManger &)> &call, const std::function<void(bool)> &after)
{
    emit sig_ShowLoadingDialog();
    // Without an opened device there is nothing to write to: that is a failed write.
    const bool ok = m_pUSBDriverManger && call(*m_pUSBDriverManger);
    if (!ok)
        warningReadOrWriteError();
    if (after)
        after(ok);
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_setCPIListValueOnMouse(QList<DWORD> dwordList, QList<BOOL> enableStateList)
{
    // currentConfigure tells each setter which configuration to change.
    runSetting([&](USBDriverManger &m) { return m.SetCPIList(dwordList, enableStateList, currentConfigure); },
               [](bool ok) {
                   debugLog(ok ? QStringLiteral("slot_setDPIValueOnMouse is True")
                               : QStringLiteral("slot_setDPIValueOnMouse is False"));
               });
}

void DCDataHandle::slot_ChangeUsbReportRate(int value)
{
    runSetting([&](USBDriverManger &m) { return m.SetReportRate(value, currentConfigure); },
               [&](bool) { sendOperationEventToGA(QStringLiteral("改USB报告率"), reportRateLabel(value)); });
}

void DCDataHandle::slot_SetMouseColor(bool isWheelLightChange, COLORREF color)
{
    runSetting(
        [&](USBDriverManger &m) {
            debugLog(QStringLiteral("slot_SetMouseColor"));
            return m.SetMouseColor(isWheelLightChange, color, currentConfigure);
        },
        [&](bool) {
            // COLORREF keeps red in the low byte, then green, then blue, so 0x00FF8040 is logged
            // as (64,128,255).
            sendLightEvent(isWheelLightChange, QStringLiteral("改颜色"),
                           QStringLiteral("(%1,%2,%3)").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF));
            // The page gets the requested colour even when the write failed.
            emit sig_RefreashMouseColorOnPage(isWheelLightChange, color);
        });
}

void DCDataHandle::slot_setMouseLightMode(bool isWheelLightChange, int value)
{
    runSetting(
        [&](USBDriverManger &m) {
            debugLogFunctionState(QStringLiteral("slot_setMouseLightMode"), 0);
            return m.SetMouseLightMode(isWheelLightChange, value, currentConfigure);
        },
        [&](bool) {
            sendLightEvent(isWheelLightChange, QStringLiteral("改灯光模式"), lightModeLabel(value));
            emit sig_RefreashMouseLightModeOnPage(isWheelLightChange, value);
        });
}

void DCDataHandle::slot_MouseContinueLightDegree(bool isWheelLightChange, int value)
{
    runSetting([&](USBDriverManger &m) { return m.SetContinueLightDegree(isWheelLightChange, value, currentConfigure); },
               [&](bool) {
                   sendLightEvent(isWheelLightChange, QStringLiteral("改灯光常亮亮度"), QString::number(value));
                   emit sig_RefreashMouseContinueLightDegreeOnPage(isWheelLightChange, value);
               });
}

void DCDataHandle::slot_MouseBreathSpeed(bool isWheelLightChange, int value)
{
    // The breathing speed goes out under the brightness action, as it always has.
    runSetting([&](USBDriverManger &m) { return m.SetBreathSpeed(isWheelLightChange, value, currentConfigure); },
               [&](bool) {
                   sendLightEvent(isWheelLightChange, QStringLiteral("改灯光常亮亮度"), QString::number(value));
                   emit sig_RefreashMouseBreathRateOnPage(isWheelLightChange, value);
               });
}

void DCDataHandle::slot_ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType)
{
    runSetting([&](USBDriverManger &m) { return m.ChangeButtonToKey(button, vkCode, modifyKey, changeType, currentConfigure); },
               [&](bool ok) {
                   if (!ok)
                       debugLog(QStringLiteral("slot_ChangeButtonToKey failed"));
                   // Refreshes the list after either outcome.
                   refreshButtonListOnPage();
               });
}

void DCDataHandle::slot_SetOLEDScreenpParameter(int behaviour)
{
    // No after callback is given, so a failure only shows the warning.
    runSetting([&](USBDriverManger &m) { return m.SetOLEDScreenParameter(behaviour); });
}

void DCDataHandle::slot_SetOLEDScreenLightIntensity(int intensity)
{
    runSetting([&](USBDriverManger &m) { return m.SetOLEDScreenLightIntensity(intensity); });
}

// ---- Macros and pictures ----

void DCDataHandle::slot_WriteSingleMacro(int button, QString path)
{
    emit sig_ShowLoadingDialog();
    // The macro goes to the mouse first and reaches the configuration file only once the mouse
    // takes it. A store failure is only logged, and the page is refreshed anyway.
    if (m_pUSBDriverManger && m_pUSBDriverManger->WriteSingleMacro(button, path)) {
        debugLog(QStringLiteral("slot_WriteSingleMacro True"));
        if (!storeMacroInSelectedConfig(button, path))
            debugLog(QStringLiteral("slot_WriteSingleMacro: the configuration file kept its old macro"));
        refreshButtonListOnPage();
    } else {
        warningReadOrWriteError();
        debugLog(QStringLiteral("slot_WriteSingleMacro False"));
    }
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_WriteListMacro(QStringList macroList)
{
    emit sig_ShowLoadingDialog();
    if (m_pUSBDriverManger && m_pUSBDriverManger->WriteListMacro(macroList)) {
        // Stored entry by entry only after the whole list was accepted, and the store results are
        // not checked.
        for (int i = 0; i < macroList.size(); ++i)
            storeMacroInSelectedConfig(FirstListMacroButton + i, macroList.at(i));
        refreshButtonListOnPage();
        emit sig_ShowWarningDialog(Warning_MacroSwitchHint);
    } else {
        // A list the mouse did not take is a failed write like any other.
        debugLog(QStringLiteral("slot_WriteListMacro False"));
        warningReadOrWriteError();
    }
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_WriteImageToMouse(QString configNumber)
{
    emit sig_ShowLoadingDialog();
    // After a successful write the page's OLED pointer and light intensity are refreshed.
    if (m_pUSBDriverManger && m_pUSBDriverManger->WriteImageToMouse(MouseType(currentMouseType.load()), configNumber, 0, 1)) {
        setOLEDPointerAndLightIntensityOnPage();
        debugLog(QStringLiteral("slot_WriteImageToMouse True"));
    } else {
        debugLog(QStringLiteral("slot_WriteImageToMouse False"));
        warningReadOrWriteError();
    }
    emit sig_EndLoadingDialog();
}

bool DCDataHandle::ImageToByteArr(QImage, unsigned char *, int)
{
    return true; // each manager converts its pictures itself
}

// ---- Configurations ----

void DCDataHandle::slot_LoadLocalConfigFileAndWriteIntoMouse(int number)
{
    emit sig_ShowLoadingDialog();
    // The remembered number also selects the picture written below.
    m_configNumber = number;
    debugLog(QStringLiteral("slot_LoadLocalConfigFileAndWriteIntoMouse m_configNumber %1").arg(m_configNumber));
    loadConfigIntoMouse(number);
    // The picture is rewritten only for type 8 or OLED-picture models whose screen parameter reads
    // 3, and the parameter is read after the configuration has been loaded.
    if ((currentMouseType == 8 || isOLEDPictureMouse(currentMouseType)) && m_pUSBDriverManger
        && m_pUSBDriverManger->GetOLEDScreenParameter() == 3)
        slot_WriteImageToMouse(QString::number(m_configNumber));
    emit sig_EndLoadingDialog();
}

void DCDataHandle::loadConfigIntoMouse(int number)
{
    emit sig_ShowLoadingDialog();
    debugLogFunctionValue(QStringLiteral("setConfigFile"), QStringLiteral("SetConfigureNumber"));
    debugLogFunctionValue(QStringLiteral("setConfigFile"), QStringLiteral("SetConfigFileIntoMouseByNumber"));
    debugLogFunctionState(QStringLiteral("setConfigFile"), 0);
    // The number is set first, and the load runs only if setting it succeeded. Any failure gives
    // one warning, and the page data is refreshed anyway.
    if (!m_pUSBDriverManger || !m_pUSBDriverManger->SetConfigureNumber(number)
        || !m_pUSBDriverManger->LoadConfigFileByNumber(number))
        warningReadOrWriteError();
    setPageData();
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_ResetConfigToOriginal()
{
    debugLog(QStringLiteral("DCDataHandle::slot_ResetConfigToOriginal"));
    sendOperationEventToGA(QStringLiteral("恢复出厂设置"), QString());
    emit sig_ShowLoadingDialog();
    // Configuration 0 is loaded as the factory set; the save results inside the loop are not
    // checked.
    if (!m_pUSBDriverManger || !m_pUSBDriverManger->LoadConfigFileByNumber(0)) {
        warningReadOrWriteError();
    } else {
        // The factory configuration replaces configurations 1 to 5 and their pictures.
        for (int n = 1; n <= 5; ++n) {
            m_pUSBDriverManger->SaveConfigFileByConfigureNumber(n);
            const QString picture = currentPicturePath(currentMouseType, QString::number(n));
            debugLog(QStringLiteral("slot_ResetConfigToOriginal ") + picture);
            QFile::remove(picture);
        }
        // Only type 8 gets picture 0 written after the reset.
        if (currentMouseType == 8)
            slot_WriteImageToMouse(QStringLiteral("0"));
    }
    debugLogFunctionState(QStringLiteral("slot_ResetConfigToOriginal"), 0);
    // The page is refreshed on both outcomes.
    setPageData();
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_SaveProfileToConfig1()
{
    emit sig_ShowLoadingDialog();
    MouseConfigControl *store = MouseConfigControl::instance();
    const int type = int(store->getMouseType());
    // Without a default configuration nothing is saved, and the dialog is closed before returning.
    if (!ensureDefaultConfig(type)) {
        emit sig_EndLoadingDialog();
        return;
    }
    // The id found by name becomes both m_configNumber and the number saved into.
    const int id = getConfigIdByName(type, ConfigSub, DefaultConfigName);
    m_configNumber = id;
    // Without a manager the JSON name is still written and the configuration still selected.
    if (m_pUSBDriverManger)
        m_pUSBDriverManger->SaveConfigFileByConfigureNumber(id);
    debugLogFunctionState(QStringLiteral("slot_SaveProfileToConfig1"), 0);
    setPageData();
    const QString path = currentConfigJsonFilePath(type, id);
    QJsonObject object = JsonHandle::readJsonObject(path);
    // Only configName is replaced, and every other key read from the file is written back.
    object.insert(QStringLiteral("configName"), DefaultConfigName);
    if (!JsonHandle::writeJsonObject(path, object))
        debugLog(QStringLiteral("slot_SaveProfileToConfig1: the name could not be written ") + path);
    store->selectConfigById(id, false);
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_GetProfileFromMouse()
{
    emit sig_ShowLoadingDialog();
    GetProfileFromMouse();
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_TurnNewFileToOldFile()
{
    debugLog(QStringLiteral("slot_TurnNewFileToOldFile Start"));
    // Only emits; the upload is done by whatever is connected to the signal.
    emit sig_StartToUploadFile();
    debugLog(QStringLiteral("slot_TurnNewFileToOldFile End"));
}

void DCDataHandle::slot_removeOldTxtFile()
{
    if (m_pUSBDriverManger)
        m_pUSBDriverManger->RemoveOldTxtFiles();
}

int DCDataHandle::getOLEDScreenLightIntensity()
{
    // Returns 1 when no manager is open.
    return m_pUSBDriverManger ? m_pUSBDriverManger->GetOLEDScreenLightIntensity() : 1;
}

void DCDataHandle::SetSilentHeightOnPage()
{
    int value = 0;
    if (m_pUSBDriverManger)
        m_pUSBDriverManger->GetSilentHeight(&value, currentConfigure);
}

void DCDataHandle::slotSetMouseSilentHeigh(int value)
{
    // No warning or feedback is given; without a manager the value is dropped.
    if (m_pUSBDriverManger)
        m_pUSBDriverManger->SetSilentHeight(value, currentConfigure);
}
