/*
 * Holds one static row per warning number: the untranslated title, text, button captions, layout
 * extra and optional alternative text that WarningDialog::setWarningType looks up, translates and
 * lays out. Every source text is marked with QT_TRANSLATE_NOOP in the WarningDialog context. The
 * macro leaves each one as a plain C string here while still letting the translation tools collect
 * it, so the dialog's tr() calls find the matching translations at run time. Captions and texts
 * used by several rows are declared once above the table. Lookup is a linear search by number, and
 * the rows it returns live for the whole program.
 */
#include "shell/WarningTable.h"

#include "profile/WarningType.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace {

// These arrays have internal linkage and static storage, so the table's pointers to them stay
// valid for the program's life. kOk has the same source text and context as the dialog's own
// default OK caption, so a row using kOk shows the same translation as a dialog with no row.
const char kOk[] = QT_TRANSLATE_NOOP("WarningDialog", "确定");
// Matches the dialog's default Cancel caption; a row passes nullptr instead when no Cancel button
// should show.
const char kCancel[] = QT_TRANSLATE_NOOP("WarningDialog", "取消");
// kFine and kGotIt are alternative OK captions; kGotIt is also the Cancel caption of the
// WakeUpFailed row.
const char kFine[] = QT_TRANSLATE_NOOP("WarningDialog", "好的");
const char kGotIt[] = QT_TRANSLATE_NOOP("WarningDialog", "知道了");
// Cancel caption of the firmware rows that offer to update later: FirmwareTooOldLater,
// NewerFirmwareAvailable and FirmwareUpdateOnSupportPage.
const char kLater[] = QT_TRANSLATE_NOOP("WarningDialog", "稍后");
// kSiteDownload and kRefuse are used only by the two new-version rows, whose OK opens the download
// page.
const char kSiteDownload[] = QT_TRANSLATE_NOOP("WarningDialog", "官网下载");
const char kRefuse[] = QT_TRANSLATE_NOOP("WarningDialog", "残忍拒绝");
// Shared by FirmwareDownloadFailed and UploadFailed.
const char kRetryText[] = QT_TRANSLATE_NOOP("WarningDialog", "请检查网络后再重试");
// Shared by DownloadFailed and MacroDownloadFailed.
const char kRetryRestartText[] = QT_TRANSLATE_NOOP("WarningDialog", "请检查网络后再重试,如果重试多次仍然失败,请重启驱动。");
// Shared by FirmwareTooOld, FirmwareTooOldLater and NewerFirmwareAvailable; only their captions
// and OK actions differ.
const char kOldFirmwareText[] = QT_TRANSLATE_NOOP("WarningDialog", "您的固件版本过旧,请进行固件升级。升级过程中请勿关闭驱动或拔插鼠标!!!");
// Shared by NewSoftwareVersion and NewSoftwareVersionAsked; only the first has the NoLongerRemind
// extra that shows the check box.
const char kNewVersionText[] = QT_TRANSLATE_NOOP("WarningDialog", "当前软件不是最新版本,请到官网下载最新版本");
// Shared by EmptySingleMacro and EmptyListMacro.
const char kEmptyMacroText[] = QT_TRANSLATE_NOOP("WarningDialog", "设置失败，您选中的宏中存在内容为空的宏。");

using X = WarningRow;

// The captions decide the buttons in applyRow. With both set, OK and Cancel both show. With OK
// alone, OK moves to the centred one-button spot. With both nullptr, as in ReceiverMismatch, both
// are hidden, so its SupportOnly button is the only one left. A null heronFamilyText keeps the
// row's text for every mouse; MacroSwitchHint is the only row that sets one. WakeUpLink appears
// only on MouseCommunicationFailed. UpdaterInstructions has an empty title literal, so the
// dialog's first-character test gives it no title at all. Row order matters only if a number
// appeared twice, because lookup returns the first match.
const WarningRow kRows[] = {
    {Warning_FactoryReset, QT_TRANSLATE_NOOP("WarningDialog", "恢复出厂设置"), QT_TRANSLATE_NOOP("WarningDialog", "恢复出厂设置将清空所有设置，您确定要恢复出厂设置吗？"), kOk, kCancel, X::None, nullptr},
    {Warning_NewSoftwareVersion, QT_TRANSLATE_NOOP("WarningDialog", "版本更新"), kNewVersionText, kSiteDownload, kRefuse, X::NoLongerRemind, nullptr},
    {Warning_UploadAllConfigs, QT_TRANSLATE_NOOP("WarningDialog", "上传全部配置"), QT_TRANSLATE_NOOP("WarningDialog", "上传会覆盖云端配置，是否确定上传？"), kOk, kCancel, X::None, nullptr},
    {Warning_Logout, QT_TRANSLATE_NOOP("WarningDialog", "退出登录"), QT_TRANSLATE_NOOP("WarningDialog", "退出登录后参数将无法同步到个人账号，确定要退出吗？"), kOk, kCancel, X::None, nullptr},
    {Warning_DownloadCloudConfigs, QT_TRANSLATE_NOOP("WarningDialog", "下载云端配置"), QT_TRANSLATE_NOOP("WarningDialog", "下载云端配置会覆盖当前配置，是否确定下载？"), kOk, kCancel, X::None, nullptr},
    {Warning_RestoreDefault, QT_TRANSLATE_NOOP("WarningDialog", "恢复默认"), QT_TRANSLATE_NOOP("WarningDialog", "恢复默认将清空所有设置，您确定要恢复默认吗？"), kOk, kCancel, X::None, nullptr},
    {Warning_KeepOneLeftKey, QT_TRANSLATE_NOOP("WarningDialog", "提示"), QT_TRANSLATE_NOOP("WarningDialog", "请保留至少一个键为“左键”功能"), kOk, nullptr, X::None, nullptr},
    {Warning_FirmwareUpdateFailed, QT_TRANSLATE_NOOP("WarningDialog", "固件更新失败"), QT_TRANSLATE_NOOP("WarningDialog", "请重新插拔鼠标USB及重新打开鼠标底部开关后,再次进行固件更新"), kOk, nullptr, X::None, nullptr},
    {Warning_FirmwareUpdateSucceeded, QT_TRANSLATE_NOOP("WarningDialog", "固件更新成功"), QT_TRANSLATE_NOOP("WarningDialog", "您当前的固件已更新,请点击下方按钮启用鼠标。"), QT_TRANSLATE_NOOP("WarningDialog", "启用鼠标"), nullptr, X::None, nullptr},
    {Warning_FirmwareDownloadFailed, QT_TRANSLATE_NOOP("WarningDialog", "下载固件失败"), kRetryText, kOk, nullptr, X::None, nullptr},
    {Warning_LoginNeeded, QT_TRANSLATE_NOOP("WarningDialog", "请登录"), QT_TRANSLATE_NOOP("WarningDialog", "您尚未登录！"), QT_TRANSLATE_NOOP("WarningDialog", "登录"), kCancel, X::None, nullptr},
    {Warning_FirmwareUpToDate, QT_TRANSLATE_NOOP("WarningDialog", "固件版本"), QT_TRANSLATE_NOOP("WarningDialog", "您的固件已是最新版本"), kOk, nullptr, X::None, nullptr},
    {Warning_TooManyUpdates, QT_TRANSLATE_NOOP("WarningDialog", "您的更新频次过多"), QT_TRANSLATE_NOOP("WarningDialog", "请重启您的软件后再进行更新"), kFine, nullptr, X::None, nullptr},
    {Warning_UploadTooLarge, QT_TRANSLATE_NOOP("WarningDialog", "无法上传"), QT_TRANSLATE_NOOP("WarningDialog", "您的上传文件大于5M,请删除部分宏文件后再重新上传"), kOk, nullptr, X::None, nullptr},
    {Warning_UploadFailed, QT_TRANSLATE_NOOP("WarningDialog", "上传失败"), kRetryText, kOk, nullptr, X::None, nullptr},
    {Warning_UploadSucceeded, QT_TRANSLATE_NOOP("WarningDialog", "上传成功"), QT_TRANSLATE_NOOP("WarningDialog", "您当前的配置已成功上传至云端"), kOk, nullptr, X::None, nullptr},
    {Warning_LoginExpired, QT_TRANSLATE_NOOP("WarningDialog", "登录超时"), QT_TRANSLATE_NOOP("WarningDialog", "您的登录已超时,请重新登录"), kFine, nullptr, X::None, nullptr},
    {Warning_DownloadFailed, QT_TRANSLATE_NOOP("WarningDialog", "下载失败"), kRetryRestartText, kOk, nullptr, X::None, nullptr},
    {Warning_MacroDownloadFailed, QT_TRANSLATE_NOOP("WarningDialog", "下载宏文件失败"), kRetryRestartText, kOk, nullptr, X::None, nullptr},
    {Warning_DownloadSucceeded, QT_TRANSLATE_NOOP("WarningDialog", "下载成功"), QT_TRANSLATE_NOOP("WarningDialog", "您当前的配置已成功更新"), kOk, nullptr, X::None, nullptr},
    {Warning_MacroDownloadSucceeded, QT_TRANSLATE_NOOP("WarningDialog", "下载宏文件成功"), QT_TRANSLATE_NOOP("WarningDialog", "您的宏文件已更新"), kOk, nullptr, X::None, nullptr},
    {Warning_DeviceNotInserted, QT_TRANSLATE_NOOP("WarningDialog", "设备未插入"), QT_TRANSLATE_NOOP("WarningDialog", "请插入您的鼠标"), kOk, kCancel, X::None, nullptr},
    {Warning_FirmwareTooOld, QT_TRANSLATE_NOOP("WarningDialog", "固件升级"), kOldFirmwareText, kOk, nullptr, X::None, nullptr},
    {Warning_FirmwareTooOldLater, QT_TRANSLATE_NOOP("WarningDialog", "固件升级"), kOldFirmwareText, kFine, kLater, X::None, nullptr},
    {Warning_MacroLengthLimit, QT_TRANSLATE_NOOP("WarningDialog", "宏长度已到上限"), QT_TRANSLATE_NOOP("WarningDialog", "您当前的宏长度已到达上限,无法继续添加"), kOk, nullptr, X::None, nullptr},
    {Warning_PasswordChanged, QT_TRANSLATE_NOOP("WarningDialog", "修改密码成功"), QT_TRANSLATE_NOOP("WarningDialog", "您的密码已修改成功,请重新登录"), kOk, nullptr, X::None, nullptr},
    {Warning_MouseDataChangeFailed, QT_TRANSLATE_NOOP("WarningDialog", "更改鼠标数据失败"), QT_TRANSLATE_NOOP("WarningDialog", "请您重新插拔USB"), kGotIt, nullptr, X::None, nullptr},
    {Warning_PairingSucceeded, QT_TRANSLATE_NOOP("WarningDialog", "对码成功"), QT_TRANSLATE_NOOP("WarningDialog", "您已对码成功,可正常使用该鼠标"), kGotIt, nullptr, X::None, nullptr},
    {Warning_PairingFailed, QT_TRANSLATE_NOOP("WarningDialog", "对码失败"), QT_TRANSLATE_NOOP("WarningDialog", "请重新插拔接收器,以及重启驱动后再次进行对码"), kGotIt, nullptr, X::None, nullptr},
    {Warning_MouseCommunicationFailed, QT_TRANSLATE_NOOP("WarningDialog", "与鼠标通讯失败"), QT_TRANSLATE_NOOP("WarningDialog", "您当前的鼠标可能处于休眠状态,请重新点击您的鼠标唤醒它"), QT_TRANSLATE_NOOP("WarningDialog", "我已唤醒"), nullptr, X::WakeUpLink, nullptr},
    {Warning_WakeUpFailed, QT_TRANSLATE_NOOP("WarningDialog", "唤醒失败"), QT_TRANSLATE_NOOP("WarningDialog", "请判断当前鼠标是否处于已关闭或无电状态,否则请重新配对接收器和鼠标"), QT_TRANSLATE_NOOP("WarningDialog", "配对"), kGotIt, X::WakeUpFailed, nullptr},
    {Warning_NewerFirmwareAvailable, QT_TRANSLATE_NOOP("WarningDialog", "固件更新"), kOldFirmwareText, kFine, kLater, X::None, nullptr},
    {Warning_FirmwareUpdateOnSupportPage, QT_TRANSLATE_NOOP("WarningDialog", "固件更新"), QT_TRANSLATE_NOOP("WarningDialog", "您的固件版本过旧,请到支持界面更新您的固件!"), kFine, kLater, X::None, nullptr},
    {Warning_UpdateSucceededReplug, QT_TRANSLATE_NOOP("WarningDialog", "更新成功"), QT_TRANSLATE_NOOP("WarningDialog", "恭喜您，固件更新成功,请重新插拔USB后使用"), QT_TRANSLATE_NOOP("WarningDialog", "我已唤醒"), nullptr, X::None, nullptr},
    {Warning_MacroSwitchHint, QT_TRANSLATE_NOOP("WarningDialog", "宏切换"), QT_TRANSLATE_NOOP("WarningDialog", "同时按下后退键和CPI-键,即可进行宏切换!"), kGotIt, nullptr, X::None, QT_TRANSLATE_NOOP("WarningDialog", "同时按下后退键和CPI键,即可进行宏切换!")},
    {Warning_MouseConfigDiffers, QT_TRANSLATE_NOOP("WarningDialog", "鼠标配置与当前配置数据不一致"), QT_TRANSLATE_NOOP("WarningDialog", "您鼠标的当前配置与驱动内的所有配置不一致,是否保留当前鼠标内配置"), QT_TRANSLATE_NOOP("WarningDialog", "保留"), QT_TRANSLATE_NOOP("WarningDialog", "不保留"), X::None, nullptr},
    {Warning_ConfirmFirmwareModel, QT_TRANSLATE_NOOP("WarningDialog", "固件更新"), QT_TRANSLATE_NOOP("WarningDialog", "请确保您选择的鼠标型号正确!"), QT_TRANSLATE_NOOP("WarningDialog", "就是它"), QT_TRANSLATE_NOOP("WarningDialog", "选错了"), X::None, nullptr},
    {Warning_WirelessCannotUpdate, QT_TRANSLATE_NOOP("WarningDialog", "无线模式无法更新"), QT_TRANSLATE_NOOP("WarningDialog", "您当前处于无线模式,请连接数据线后再进行固件更新!"), kFine, nullptr, X::None, nullptr},
    {Warning_UpdaterInstructions, "", QT_TRANSLATE_NOOP("WarningDialog", "1.升级过程中不能插拔鼠标或关掉软件,升级完成后请重新插拔鼠标。2.如若更新失败,请重新插拔鼠标后再次更新。3.如若更新多次失败,请将鼠标插入至另一个USB口进行更新。4.若一直无法更新,请联系客服。"), QT_TRANSLATE_NOOP("WarningDialog", "我已阅读"), nullptr, X::Instructions, nullptr},
    {Warning_MacroNeedsPressedKey, QT_TRANSLATE_NOOP("WarningDialog", "无法设置此宏"), QT_TRANSLATE_NOOP("WarningDialog", "您选中的宏只能在按键按下时播放,当前按键不支持设置此类型的宏。"), kFine, nullptr, X::None, nullptr},
    {Warning_ReceiverMismatch, QT_TRANSLATE_NOOP("WarningDialog", "通讯失败"), QT_TRANSLATE_NOOP("WarningDialog", "您的鼠标接收器与鼠标不配对,请与客服联系进行更换！"), nullptr, nullptr, X::SupportOnly, nullptr},
    {Warning_RegisterSucceeded, QT_TRANSLATE_NOOP("WarningDialog", "注册成功"), QT_TRANSLATE_NOOP("WarningDialog", "您已成功注册,登录后即可享受云同步功能。"), kFine, nullptr, X::None, nullptr},
    {Warning_PasswordResetSucceeded, QT_TRANSLATE_NOOP("WarningDialog", "重置密码成功"), QT_TRANSLATE_NOOP("WarningDialog", "您已成功重置密码,登录后即可继续享受云同步功能。"), kFine, nullptr, X::None, nullptr},
    {Warning_RestartDriver, QT_TRANSLATE_NOOP("WarningDialog", "重启驱动"), QT_TRANSLATE_NOOP("WarningDialog", "为了使您能够更好地体验Corvo鼠标驱动，请点击下方“重启驱动”的按钮。"), QT_TRANSLATE_NOOP("WarningDialog", "重启驱动"), nullptr, X::None, nullptr},
    {Warning_FeatureNeedsNewFirmware, QT_TRANSLATE_NOOP("WarningDialog", "升级固件"), QT_TRANSLATE_NOOP("WarningDialog", "此功能需要配合最新版的固件才能够使用,请将固件升级到最新版本！！"), QT_TRANSLATE_NOOP("WarningDialog", "升级固件"), QT_TRANSLATE_NOOP("WarningDialog", "暂不升级"), X::None, nullptr},
    {Warning_NothingUploaded, QT_TRANSLATE_NOOP("WarningDialog", "下载失败"), QT_TRANSLATE_NOOP("WarningDialog", "您尚未上传配置至云端，无法下载同步。"), kFine, nullptr, X::None, nullptr},
    {Warning_EmptySingleMacro, QT_TRANSLATE_NOOP("WarningDialog", "设置失败"), kEmptyMacroText, kFine, nullptr, X::None, nullptr},
    {Warning_EmptyListMacro, QT_TRANSLATE_NOOP("WarningDialog", "设置失败"), kEmptyMacroText, kFine, nullptr, X::None, nullptr},
    {Warning_NewSoftwareVersionAsked, QT_TRANSLATE_NOOP("WarningDialog", "版本更新"), kNewVersionText, kSiteDownload, kRefuse, X::None, nullptr},
    {Warning_SoftwareUpToDate, QT_TRANSLATE_NOOP("WarningDialog", "检测软件更新"), QT_TRANSLATE_NOOP("WarningDialog", "您当前的软件已是最新版本"), kOk, nullptr, X::None, nullptr},
    {Warning_AlreadyRunning, QT_TRANSLATE_NOOP("WarningDialog", "警告"), QT_TRANSLATE_NOOP("WarningDialog", "Corvo鼠标驱动已在运行，请勿重复打开！"), kOk, nullptr, X::None, nullptr},
    {Warning_FirmwareRequired, QT_TRANSLATE_NOOP("WarningDialog", "固件更新"), QT_TRANSLATE_NOOP("WarningDialog", "当前固件版本过低请升级为最新版本固件。\n否则无法使用驱动。"), kOk, QT_TRANSLATE_NOOP("WarningDialog", "退出"), X::None, nullptr},
};

} // namespace

// Returns nullptr for a number without a row. setWarningType then shows an empty title and text
// under its default OK and Cancel captions, in the two-button layout.
const WarningRow *findWarningRow(int type)
{
    // Scans in table order, comparing numbers until the first match; no sorting of the rows is
    // needed.
    const auto it = std::find_if(std::begin(kRows), std::end(kRows),
                                 [type](const WarningRow &row) { return row.type == type; });
    // The pointer points into the static array, so a caller may keep it; reaching the end means no
    // row matched.
    return it == std::end(kRows) ? nullptr : &*it;
}
