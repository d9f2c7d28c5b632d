/*
 * Holds the shared behaviour of the sharing-center dialogs and two helpers for running them. A
 * concrete dialog builds its form, then calls finishSetup. finishSetup styles the dialog, makes it
 * frameless, centres it on the main window and stores the item through setData, which calls the
 * derived updateUI. The name and description checks share one length rule, which logs a refusal
 * and shows it as a failure tip for two seconds.
 */
#include "share/GSMDialogBase.h"

#include "profile/DebugLog.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/StoreCommon.h"
#include "share/GSMWidgetTipsCtl.h"
#include "share/SharingCenterSeam.h"
#include "share/SharingStyle.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

constexpr int MaxNameLength = 15;
constexpr int MaxDescriptionLength = 35;
constexpr int CheckTipMsec = 2000;

// Characters are counted after trimming: "  ab " counts 2 and passes either limit, and a text of
// blanks only gets the empty message.
bool checkLength(const QString &text, int maxLength, const QString &emptyMessage, const QString &longMessage)
{
    const int length = text.trimmed().length();
    if (length >= 1 && length <= maxLength)
        return true;
    const QString message = length == 0 ? emptyMessage : longMessage;
    debugLog(message);
    GSMWidgetTipsCtl::instance().showTips(message, GSMDialogTipsFail, CheckTipMsec);
    return false;
}

} // namespace

void moveToMainWindowCentre(QWidget *window)
{
    const QWidget *main = getMainWindow();
    if (!main || !window)
        return;
    window->move(main->geometry().center() - window->rect().center());
}

// The guard keeps deleteLater from being called on a dialog that was already destroyed while exec
// ran.
void execAndRelease(QDialog *dialog)
{
    QPointer<QDialog> guard = dialog;
    dialog->exec();
    if (guard)
        guard->deleteLater();
}

GSMDialogBase::GSMDialogBase(QWidget *parent)
    : QDialog(parent)
{
    initShareResources();
}

void GSMDialogBase::finishSetup(const TransferModel &model)
{
    setStyleSheet(sharingDialogStyleSheet());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    moveToMainWindowCentre(this);
    setData(model);
}

void GSMDialogBase::setData(TransferModel model)
{
    m_model = std::move(model);
    updateUI();
}

bool GSMDialogBase::checkConfigName(const QString &name)
{
    return checkLength(name, MaxNameLength, QCoreApplication::translate("GSMDialogBase", "配置名称不能为空"),
                       QCoreApplication::translate("GSMDialogBase", "配置名称超过最大长度"));
}

bool GSMDialogBase::checkDescription(const QString &text)
{
    return checkLength(text, MaxDescriptionLength, QCoreApplication::translate("GSMDialogBase", "描述不能为空"),
                       QCoreApplication::translate("GSMDialogBase", "描述超过最大长度"));
}

void GSMDialogBase::closeDialog()
{
    close();
    deleteLater();
}

bool GSMDialogBase::isForConnectedDevice(const QString &deviceName)
{
    return isDeviceNameOf(deviceName, MouseConfigControl::instance()->getMouseType());
}
