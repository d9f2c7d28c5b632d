#include "shell/WarningDialog.h"

#include "shell/ShellResources.h"
#include "shell/UrlOpener.h"
#include "shell/WarningTable.h"
#include "shell/analytics/GAnalytics.h"
#include "device/common/CurrentMouseType.h"
#include "platform/ServiceSettings.h"
#include "platform/ServiceUrl.h"
#include "profile/AnalyticsEvents.h"
#include "profile/MouseType.h"
#include "profile/NoLongerRemind.h"
#include "profile/TextFitting.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"
#include "ui_WarningDialog.h"

#include <QDebug>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>
#include <QUrl>

namespace {

const QPoint kPanelPos(415, 245);
const QSize kPanelSize(370, 240);
const QRect kTextRect(55, 84, 260, 50);
const QPoint kCancelPos(62, 143);
const QPoint kOkPos(188, 143);
const QPoint kSingleButtonPos(125, 135);
// The lowest row of buttons the panel has (the wake-up failure's).
const int kLowButtonsY = 163;
// What the text box leaves free under two lines of its 13 px text.
const int kRoomUnderTwoLines = 9;
const QPoint kProgressPos(375, 344);
const QString kScreenName = QStringLiteral("提示");
const QString kNetworkErrorMessage = QStringLiteral("Network Error, please try again later");

// The text as it was set, before a setter cut it to fit: fitted texts keep it in the tool tip.
QString fullText(const QString &shown, const QString &toolTip)
{
    return toolTip.isEmpty() ? shown : toolTip;
}

} // namespace

WarningDialog::WarningDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::WarningDialog>())
{
    initShellResources();
    ui->setupUi(this);
    // The frameless hint alone: a child veil over the main window, not a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    // Texts are fitted in the fonts the style sheets give.
    ensurePolished();
    ui->WarningWidget->hide();
    ui->UpdateWidget->hide();
    ui->WakeUpMouseFailePushButton->hide();
    setPushButtonText(ui->WakeUpMouseFailePushButton, tr("唤醒失败?点我解决"), 1.2);
    ui->SupportButton->hide();
    ui->WarningTextEdit->setReadOnly(true);
    ui->WarningTextEdit->setAlignment(Qt::AlignCenter);
    ui->WarningTextEdit->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    setCheckBoxText(ui->NoLongerRemindCheckBox, tr("不再提示"));
    ui->NoLongerRemindCheckBox->hide();
}

WarningDialog::~WarningDialog() = default;

void WarningDialog::keyPressEvent(QKeyEvent *event)
{
    // A warning is answered with its own buttons or closed by the program. Escape would close
    // it with no answer: the choice it asks for (which settings to keep, waking the mouse) would
    // never be made and the window would go on without it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WarningDialog::setMousePid(USHORT pid)
{
    m_mousePid = pid;
    qDebug() << "SetPid" << pid;
}

void WarningDialog::setDownloadUrl(const QString &url)
{
    m_downloadUrl = url;
}

void WarningDialog::showMessagePanel()
{
    // Back to the form's panel, whatever an earlier type of this dialog changed.
    ui->WarningWidget->setGeometry(QRect(kPanelPos, kPanelSize));
    ui->WarningWidget->show();
    ui->Title_Label->show();
    ui->WarningTextEdit->setGeometry(kTextRect);
    ui->WarningTextEdit->setAlignment(Qt::AlignCenter);
    ui->WakeUpMouseFailePushButton->hide();
    ui->SupportButton->hide();
    ui->NoLongerRemindCheckBox->hide();
}

void WarningDialog::applyTwoButtonLayout()
{
    ui->Cancle_Button->move(kCancelPos);
    ui->OkButton->move(kOkPos);
    ui->Cancle_Button->show();
    ui->OkButton->show();
}

void WarningDialog::applyOneButtonLayout()
{
    ui->OkButton->move(kSingleButtonPos);
    ui->Cancle_Button->hide();
}

void WarningDialog::setWarningType(int type)
{
    showMessagePanel();
    m_warningType = type;
    setPushButtonText(ui->OkButton, tr("确定"), 1.0);
    setPushButtonText(ui->Cancle_Button, tr("取消"), 1.0);
    applyTwoButtonLayout();

    QString title;
    QString text;
    if (const WarningRow *row = findWarningRow(type)) {
        // Type 41 has no title at all, not even a translated empty one.
        title = *row->title ? tr(row->title) : QString();
        text = tr(row->heronFamilyText && isHeronFamilyMouse(currentMouseType) ? row->heronFamilyText : row->text);
        applyRow(*row);
    }
    showTitleAndText(title, text);
}

void WarningDialog::applyRow(const WarningRow &row)
{
    if (row.okCaption)
        setPushButtonText(ui->OkButton, tr(row.okCaption), 1.0);
    else
        ui->OkButton->hide();
    if (row.cancelCaption) {
        setPushButtonText(ui->Cancle_Button, tr(row.cancelCaption), 1.0);
    } else if (row.okCaption) {
        applyOneButtonLayout();
    } else {
        ui->Cancle_Button->hide();
    }

    switch (row.extra) {
    case WarningRow::None:
        break;
    case WarningRow::NoLongerRemind:
        ui->NoLongerRemindCheckBox->show();
        break;
    case WarningRow::WakeUpLink:
        // Only a receiver's mouse can be asleep while its receiver answers.
        ui->WakeUpMouseFailePushButton->setVisible(isWirelessReceiverPid(m_mousePid));
        break;
    case WarningRow::WakeUpFailed:
        ui->Cancle_Button->move(62, kLowButtonsY);
        ui->OkButton->move(189, kLowButtonsY);
        ui->WakeUpMouseFailePushButton->hide();
        break;
    case WarningRow::Instructions:
        ui->Title_Label->hide();
        ui->WarningTextEdit->setGeometry(25, 30, 280, 170);
        ui->WarningWidget->resize(330, 300);
        ui->WarningWidget->move(kPanelPos);
        ui->WarningTextEdit->setAlignment(Qt::AlignLeft);
        ui->OkButton->move(125, 215);
        break;
    case WarningRow::SupportOnly:
        ui->SupportButton->move(kSingleButtonPos);
        ui->SupportButton->show();
        break;
    }
}

void WarningDialog::showTitleAndText(const QString &title, const QString &text)
{
    qDebug() << "WarningDialog" << title;
    setLabelText(ui->Title_Label, title);
    setTextEdit(ui->WarningTextEdit, text);
}

void WarningDialog::setWarningMessage(int type, const QString &message)
{
    qDebug() << "setWarningMessage" << message;
    showMessagePanel();
    m_warningType = type;
    applyTwoButtonLayout();
    applyOneButtonLayout();

    QString title;
    switch (type) {
    case Warning_FirmwareDownloadFailed:
        title = tr("检查固件更新");
        break;
    case Warning_FirmwareUpdateFailed:
        title = tr("固件更新失败");
        break;
    case Warning_UploadFailed:
        title = tr("上传失败");
        break;
    case Warning_DownloadFailed:
        title = tr("下载失败");
        break;
    case Warning_SoftwareCheckFailed:
        title = tr("检查软件更新");
        break;
    default:
        break;
    }
    const QString text = message == kNetworkErrorMessage ? tr("网络异常") : message;
    showTitleAndText(title, text);
    fitMessageBox();
}

void WarningDialog::fitMessageBox()
{
    // The form's box holds two lines. A longer message (a missing file's path under the
    // program's folder, a text from the service) gets a taller box, as far as the panel has
    // room for the button below it; only beyond that does the box scroll.
    QTextEdit *edit = ui->WarningTextEdit;
    const int frame = 2 * edit->frameWidth();
    QTextDocument *document = edit->document();
    document->setTextWidth(edit->width() - frame);
    const int beyond = qCeil(document->size().height()) + frame - kTextRect.height();
    if (beyond <= 0)
        return;
    // As much room between the text and the button as the form leaves under two lines.
    const int lowered = qMin(beyond + kRoomUnderTwoLines, kLowButtonsY - kSingleButtonPos.y());
    edit->resize(kTextRect.width(), kTextRect.height() + lowered);
    ui->OkButton->move(kSingleButtonPos + QPoint(0, lowered));
}

void WarningDialog::showProgressLayout(int type)
{
    ui->WarningWidget->hide();
    m_warningType = type;
    if (type == Warning_FirmwareDownloading) {
        setLabelText(ui->updatingLabel, tr("下载进行中,请稍后"));
    } else if (type == Warning_FirmwareUpdating) {
        ui->updatingLabel->setWordWrap(true);
        setLabelText(ui->updatingLabel, tr("更新进行中，请稍后。升级过程中请不要插拔鼠标,不要移动 鼠标。"));
    }
    ui->UpdateWidget->show();
    ui->UpdateWidget->move(kProgressPos);
}

void WarningDialog::openDownloadPage()
{
    QString address = m_downloadUrl;
    // The address comes from the service: only a web page may reach the browser.
    if (!address.isEmpty() && !ServiceUrl::isWebUrl(address)) {
        qWarning() << "WarningDialog: the download address is not a web address, opening the download page";
        address.clear();
    }
    if (address.isEmpty())
        address = ServiceSettings::downloadPageUrl();
    UrlOpener::openWebUrl(QUrl(address, QUrl::TolerantMode));
}

void WarningDialog::sendButtonEvent(const QString &caption, const QString &title)
{
    GAnalytics::instance()->sendUIEvent(caption + GA_Button, GA_Warning_ + title, kScreenName);
}

void WarningDialog::on_OkButton_clicked()
{
    close();
    const int mouseType = currentMouseType;
    switch (m_warningType) {
    case Warning_FactoryReset:
        MouseConfigControl::instance()->selectDefaultConfig();
        break;
    case Warning_NewSoftwareVersion:
    case Warning_NewSoftwareVersionAsked:
        if (ui->NoLongerRemindCheckBox->isChecked())
            setNoLongerRemind();
        openDownloadPage();
        break;
    case Warning_UploadAllConfigs:
        emit sig_ChangeConfiFileBeforeStartToUploadFile();
        break;
    case Warning_Logout:
    case Warning_PasswordChanged:
        emit sig_QuitUser();
        break;
    case Warning_DownloadCloudConfigs:
        emit sig_StarToDownloadFile();
        break;
    case Warning_FirmwareUpdateFailed:
        emit sig_UpdateButtonEnable();
        break;
    case Warning_FirmwareUpdateSucceeded:
        emit sig_OpenMouseAgain();
        break;
    case Warning_LoginNeeded:
        emit sig_OpenLoginDialog();
        break;
    case Warning_TooManyUpdates:
    case Warning_PairingFailed:
        emit sig_exitSoftware();
        break;
    case Warning_FirmwareTooOld:
        emit sig_ShowUpdateWidget(false, true, mouseType, true);
        break;
    case Warning_FirmwareTooOldLater:
    case Warning_FeatureNeedsNewFirmware:
        emit sig_ShowUpdateWidget(false, true, mouseType, false);
        break;
    case Warning_MouseCommunicationFailed:
        emit sig_GetMouseProfileAgain();
        break;
    case Warning_WakeUpFailed:
        emit sig_GoToMatchCodePage();
        break;
    case Warning_NewerFirmwareAvailable:
        emit sig_DownloadAndUpdateFirmwareNow();
        break;
    case Warning_FirmwareUpdateOnSupportPage:
        emit sig_GoToSupportWidget();
        break;
    case Warning_MouseConfigDiffers:
        qDebug() << "保留";
        emit sig_SaveCurrentProfileFileToConfig();
        break;
    case Warning_ConfirmFirmwareModel:
        emit sig_UpdateFirmwareNow();
        break;
    case Warning_UpdaterInstructions:
        emit sig_UpdateFirmwareNow_Varen();
        break;
    case Warning_RestartDriver:
        emit sig_RestartSoftware();
        break;
    case Warning_FirmwareRequired:
        emit sig_ShowUpdateWidget(false, false, mouseType, true);
        break;
    default:
        break;
    }
    sendButtonEvent(fullText(ui->OkButton->text(), ui->OkButton->toolTip()),
                    fullText(ui->Title_Label->text(), ui->Title_Label->toolTip()));
}

void WarningDialog::on_Cancle_Button_clicked()
{
    close();
    switch (m_warningType) {
    case Warning_NewSoftwareVersion:
        if (ui->NoLongerRemindCheckBox->isChecked())
            setNoLongerRemind();
        break;
    case Warning_WakeUpFailed:
        emit sig_GetMouseProfileAgain();
        break;
    case Warning_MouseConfigDiffers:
        qDebug() << "不保留";
        emit sig_ConfigRevcover();
        break;
    case Warning_FirmwareRequired:
        emit sig_exitSoftware();
        break;
    default:
        break;
    }
    sendButtonEvent(fullText(ui->Cancle_Button->text(), ui->Cancle_Button->toolTip()),
                    fullText(ui->Title_Label->text(), ui->Title_Label->toolTip()));
}

void WarningDialog::on_WakeUpMouseFailePushButton_clicked()
{
    GAnalytics::instance()->sendUIEvent(QStringLiteral("唤醒失败?点我解决") + GA_Button, GA_Warning_, kScreenName);
    setWarningType(Warning_WakeUpFailed);
}

void WarningDialog::on_SupportButton_clicked()
{
    sendButtonEvent(fullText(ui->SupportButton->text(), ui->SupportButton->toolTip()),
                    fullText(ui->Title_Label->text(), ui->Title_Label->toolTip()));
    UrlOpener::openWebUrl(QUrl(ServiceSettings::supportSiteUrl(), QUrl::TolerantMode));
}
