// What the key-setting dialog sends when the user confirms a choice.
#include "macro/KeySettingDialog.h"
#include "ui_KeySettingDialog.h"

#include "shell/analytics/GAnalytics.h"
#include "device/common/CurrentMouseType.h"
#include "profile/AnalyticsEvents.h"
#include "profile/BasicFunctions.h"
#include "profile/ButtonDisplayNames.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/KeyChangeType.h"
#include "profile/KeyCodeTables.h"
#include "profile/WarningType.h"

#include <QDebug>
#include <QListWidgetItem>

namespace {

// Screen name that every UI event of the dialog carries; button events are labelled with the
// button's display name instead.
const QString KeySettingScreen = QStringLiteral("改键页面");

} // namespace

// The disable tick wins over whichever page is showing. Otherwise the visible page decides what is
// sent. Both paths end in close(), so the dialog shuts even when a page sent nothing.
void KeySettingDialog::on_OKButton_clicked()
{
    if (ui->ForbidenPressKeyCheckBox->isChecked()) {
        sendPageEvent(tr("禁用按键") + GA_Button, GA_Mouse);
        disableKey();
        close();
        return;
    }
    switch (ui->stackedWidget->currentIndex()) {
    case 0:
        okOnKeyPage();
        break;
    case 1:
        okOnMacroPage();
        break;
    case 2:
        okOnBasicFunctionPage();
        break;
    default:
        break;
    }
    qDebug() << "+++++++++++++NothingBeChecked";
    close();
}

// No key and no ticked modifier box counts as no choice. For example, Ctrl ticked with no key
// gives recordedKey 0 and modifierBits 1, so a combination of Ctrl alone is sent.
void KeySettingDialog::okOnKeyPage()
{
    modifierBits = countModifyValue();
    if (recordedKey == 0 && modifierBits == 0) {
        recoverIfUndisabled();
        return;
    }
    debugLog(QStringLiteral("改单键 %1 %2").arg(int(button)).arg(recordedKey));
    sendPageEvent(GA_ChangeKey_NormalKey + GA_Button, GA_Mouse);
    changeToCombinationKey();
}

// An empty tick list is no choice and is handled the same way as on the other pages.
void KeySettingDialog::okOnMacroPage()
{
    if (getMacroListPath().isEmpty()) {
        recoverIfUndisabled();
        return;
    }
    sendPageEvent(GA_ChangeKey_Macro + GA_Button, GA_Mouse);
    debugLog(QStringLiteral("设置宏 %1").arg(int(button)));
    writeMacro();
}

void KeySettingDialog::okOnBasicFunctionPage()
{
    if (!ui->BasicFuctionListWidget->currentItem()) {
        recoverIfUndisabled();
        return;
    }
    sendPageEvent(GA_ChangeKey_BasicFunction + GA_Button, GA_Mouse);
    setKeyToBasicFunction();
}

void KeySettingDialog::disableKey()
{
    emit sig_ButtonChangeToKey(button, ChangeKey_None, 0, KeyChange_Disabled);
    sendButtonEvent(GA_ChangeKey + QStringLiteral("禁用按键"), GA_Empty);
}

void KeySettingDialog::changeToCombinationKey()
{
    emit sig_ButtonChangeToKey(button, recordedKey, modifierBits, KeyChange_KeyCombination);
    // The usage label is the modifier text, then "+" and the key name when a key was recorded. A
    // modifier alone gives just the modifier text, and a key alone gives just its name.
    QString label = getModifyKeyString(int(modifierBits));
    if (recordedKey != 0) {
        if (!label.isEmpty())
            label += QLatin1Char('+');
        label += VKCodeTransToString(int(recordedKey));
    }
    sendButtonEvent(GA_ChangeKey_NormalKey, label);
}

// Only the left button takes several macros: one ticked path goes as a single macro, and more go
// as a list. Other buttons take the first ticked path after the hold-type check.
void KeySettingDialog::writeMacro()
{
    if (button == LeftKey) {
        const QStringList paths = getMacroListPath();
        if (paths.size() == 1)
            writeSingleMacro(LeftKey, paths.first());
        else if (paths.size() > 1)
            writeListMacro(paths);
        return;
    }
    // Wheel notches, and the DPI buttons outside the Varen family, cannot play a macro only
    // while they are held.
    if (!canTakeHoldMacro(currentMouseType, button)
        && JsonHandle::getMacroType(getMacroListPath().value(0)) == HoldMacroType) {
        // Nothing is written, but on_OKButton_clicked still closes the dialog afterwards.
        emit sig_ShowWarningDialog(Warning_MacroNeedsPressedKey);
        return;
    }
    const QString path = getMacroSinglePath();
    if (!path.isEmpty())
        writeSingleMacro(button, path);
}

void KeySettingDialog::writeSingleMacro(int key, const QString &path)
{
    // The dialog is closed first, so it is shut whether the macro is then written or refused.
    close();
    // A macro file with no items is refused with a warning, and nothing is sent.
    if (JsonHandle::getMacroItemCount(path) == 0) {
        emit sig_ShowWarningDialog(Warning_EmptySingleMacro);
        return;
    }
    emit sig_WriteSingleMacro(key, path);
    sendButtonEvent(GA_ChangeKey_Macro, QStringLiteral("单宏"));
}

void KeySettingDialog::writeListMacro(const QStringList &paths)
{
    close();
    // A single empty macro refuses the whole list: nothing is sent if any path has no items.
    for (const QString &path : paths) {
        if (JsonHandle::getMacroItemCount(path) == 0) {
            emit sig_ShowWarningDialog(Warning_EmptyListMacro);
            return;
        }
    }
    qDebug() << "writeListMacro copyPathList" << paths.size();
    emit sig_WriteListMacro(paths);
    sendButtonEvent(GA_ChangeKey_Macro, QStringLiteral("压枪宏"));
}

void KeySettingDialog::setKeyToBasicFunction()
{
    const QListWidgetItem *item = ui->BasicFuctionListWidget->currentItem();
    KeyChange change;
    // No current row, or an id with no known change, sends nothing.
    if (!item || !getBasicFunctionChange(item->data(Qt::UserRole).toInt(), change))
        return;
    emitButtonChange(button, change.key, change.modifier, change.changeType);
}

void KeySettingDialog::emitButtonChange(int key, uint changeKey, uint modifier, int changeType)
{
    emit sig_ButtonChangeToKey(key, changeKey, modifier, changeType);
    sendButtonEvent(GA_ChangeKey_BasicFunction, getFunctionName(changeType));
}

void KeySettingDialog::recoverIfUndisabled()
{
    // Unticking "禁用按键" on a disabled button and confirming gives it its default back.
    if (ui->ForbidenPressKeyCheckBox->isChecked() || keyState != KeyStringState_Disabled)
        return;
    sendPageEvent(tr("恢复默认") + GA_Button, GA_Mouse);
    recoverDefaultKey();
    close();
}

void KeySettingDialog::recoverDefaultKey()
{
    // A button already at its default sends nothing, though the callers still close the dialog.
    if (keyState == KeyStringState_Default)
        return;
    // The device layer takes the key typed on the key page along; it has always been sent.
    emit sig_ButtonChangeToKey(button, recordedKey, modifierBits, KeyChange_RestoreDefault);
    sendButtonEvent(GA_ChangeKey + QStringLiteral("_恢复默认"), GA_Empty);
}

// Unlike recoverIfUndisabled, this restores the default regardless of the disable tick and the
// shown state.
void KeySettingDialog::on_BackToDefalutButton_clicked()
{
    sendPageEvent(tr("恢复默认") + GA_Button, GA_Mouse);
    recoverDefaultKey();
    close();
}

void KeySettingDialog::on_CloseBattaryButton_clicked()
{
    sendPageEvent(QStringLiteral("关闭") + GA_Button, GA_Mouse);
    close();
}

void KeySettingDialog::sendPageEvent(const QString &action, const QString &label)
{
    GAnalytics::instance()->sendUIEvent(action, label, KeySettingScreen);
}

void KeySettingDialog::sendButtonEvent(const QString &action, const QString &label)
{
    GAnalytics::instance()->sendOperationEvent(action, label, getMouseButtonName(currentMouseType, button));
}
