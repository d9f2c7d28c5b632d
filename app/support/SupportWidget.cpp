/*
 * Runs the support page's firmware flow. The check button sends the current model's name to a
 * LastVersion object on its own thread, and the answer is compared with the version given through
 * setVersionNumber; a newer one leaves its download address in m_firmwareDownloadPath.
 * slot_StartUpdateFirmWare downloads that address. slot_saveFile then checks the bytes, writes
 * them to firmwareDestination, reads them back and, on success, asks for the update dialog. Every
 * failure along the way goes through failDownload.
 */
#include "app/support/SupportWidget.h"

#include "shell/UrlOpener.h"
#include "shell/analytics/GAnalytics.h"
#include "app/support/SupportResources.h"
#include "cloud/FileDownloader.h"
#include "cloud/LastVersion.h"
#include "device/common/CurrentMouseType.h"
#include "device/update/FwUpdate.h"
#include "platform/ServiceSettings.h"
#include "platform/ServiceUrl.h"
#include "profile/AnalyticsEvents.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/TextFitting.h"
#include "profile/WarningType.h"
#include "ui_SupportWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace {
// Screen name sent with each analytics event of this page.
const QString kScreenName = QStringLiteral("支持");
// Anything shorter is an error answer, not a firmware image.
constexpr int kMinimumFirmwareBytes = 100;
} // namespace

SupportWidget::SupportWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::SupportWidget>())
    , m_cloudUpdateFolder(getAppDirPath() + QStringLiteral("/Update/Clouds/"))
{
    initSupportResources();
    ui->setupUi(this);

    // Created without a parent because moveToThread refuses an object that has one; the thread's
    // finished signal deletes it instead.
    m_lastVersion = new LastVersion;
    m_downloader = std::make_unique<FileDownloader>();
    // Also without a parent; the destructor stops and deletes it.
    m_versionThread = new QThread;
    m_lastVersion->moveToThread(m_versionThread);
    connect(m_versionThread, &QThread::finished, m_lastVersion, &QObject::deleteLater);
    m_versionThread->start(QThread::InheritPriority);

    // Queued both ways: the check runs in the version thread, and its answer comes back to this
    // page's thread.
    connect(this, &SupportWidget::sig_CheckLastFirmVersion, m_lastVersion, &LastVersion::TkLastFirmVersionJson,
            Qt::QueuedConnection);
    connect(m_lastVersion, &LastVersion::sigLastVersionRet, this, &SupportWidget::slot_LastVersionRet,
            Qt::QueuedConnection);
    // Queued: what follows a download runs dialogs (the update dialog, a warning), which must
    // not run inside the reply's finished handler.
    connect(m_downloader.get(), &FileDownloader::downloaded, this, &SupportWidget::slot_saveFile,
            Qt::QueuedConnection);

    // Captions are fitted in the fonts the page's style sheet gives each button.
    ensurePolished();
    ui->TanksLabel->setText(tr("感谢您使用Tovik游戏设备，如果您需要任何信息或帮助，可以访问我们的"));
    setPushButtonText(ui->OfficialWebsiteButton, tr("官方网站"), 0.8);
    ui->SoftVareLabel->setText(tr("驱动版本") + QStringLiteral(": ") + QCoreApplication::applicationVersion());
    setPushButtonText(ui->CheckSoftwareUpdateButton, tr("检查更新"), 1.0);
    setPushButtonText(ui->CheckUpdateButton, tr("检查更新"), 1.0);
    // The whole caption fits the button only without the extra narrowing.
    setPushButtonText(ui->ResetToOriginalButton, tr("恢复出厂设置"), 1.0);
    ui->FeedBackButton->setText(tr("问题反馈"));
    ui->CheckUpdateButton->show();
    ui->FeedBackButton->hide();
    QFont link(QStringLiteral("Source Han Sans CN"));
    link.setUnderline(true);
    ui->OfficialWebsiteButton->setFont(link);
}

SupportWidget::~SupportWidget()
{
    // The thread is stopped and waited for before its QThread object is deleted, since a running
    // QThread must not be destroyed.
    m_versionThread->quit();
    m_versionThread->wait();
    delete m_versionThread;
}

// The checks run in this order and the first match wins. For a type with model word W,
// isTovikMouse gives <app>/Update/Clouds/W/Nuc123.bin. isPloverMouse always gives the plover
// folder, whatever W is. isWrenFamilyMouse gives Local/W/new_version/newFirmware.MTP, and any
// other type gives Clouds/W/UpdateCodeTool.mtp.
QString SupportWidget::firmwareDestination(int mouseType)
{
    const QString word = getMouseModelName(mouseType);
    if (word.isEmpty())
        return QString();
    const QString update = getAppDirPath() + QStringLiteral("/Update/");
    if (isTovikMouse(mouseType))
        return update + QStringLiteral("Clouds/") + word + QStringLiteral("/Nuc123.bin");
    if (isPloverMouse(mouseType))
        return update + QStringLiteral("Local/plover/new_version/newFirmware.MTP");
    if (isWrenFamilyMouse(mouseType))
        return update + QStringLiteral("Local/") + word + QStringLiteral("/new_version/newFirmware.MTP");
    return update + QStringLiteral("Clouds/") + word + QStringLiteral("/UpdateCodeTool.mtp");
}

void SupportWidget::setVersionNumber(int versionNumber)
{
    // Kept for slot_LastVersionRet, which compares the service's version with it.
    m_firmwareVersionNumber = versionNumber;
    debugLogFunctionValue(QStringLiteral("setVersionNumber"), QString::number(versionNumber));
    // Shown with a fixed 0.0. prefix, so 12 reads as 0.0.12.
    setLabelText(ui->VersionLabel, QStringLiteral("%1: %2%3").arg(tr("固件版本"), QStringLiteral("0.0."),
                                                                  QString::number(versionNumber)));
}

void SupportWidget::on_CheckUpdateButton_clicked()
{
    GAnalytics::instance()->sendUIEvent(tr("检查更新") + GA_Button, GA_Normal, kScreenName);
    // Asks about the current mouse's model; the button stays disabled until slot_LastVersionRet
    // answers.
    emit sig_CheckLastFirmVersion(getMouseModelName(currentMouseType));
    ui->CheckUpdateButton->setEnabled(false);
}

void SupportWidget::slot_LastVersionRet(int rCode, QString rMsg, QString version, QString path, QString versionDate)
{
    ui->CheckUpdateButton->setEnabled(true);
    // Cleared first, so an error or an up-to-date answer leaves behind no address from an earlier
    // check for slot_StartUpdateFirmWare.
    m_firmwareDownloadPath.clear();
    m_firmwareVersionDate.clear();
    debugLogFunctionValue(QStringLiteral("slot_LastVersionRet"), QString::number(rCode));
    debugLogFunctionValue(QStringLiteral("slot_LastVersionRet"), rMsg);
    debugLogFunctionValue(QStringLiteral("slot_LastVersionRet"), version);
    debugLogFunctionValue(QStringLiteral("slot_LastVersionRet"), path);
    debugLogFunctionValue(QStringLiteral("slot_LastVersionRet versionNumber"), QString::number(m_firmwareVersionNumber));
    // A nonzero code is a failed check, and the service's own message is shown.
    if (rCode != 0) {
        emit sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget(Warning_FirmwareDownloadFailed, rMsg);
        return;
    }
    // Compared as integers: "12" against 12 is up to date, and text that is not a number reads as
    // 0.
    if (version.toInt() == m_firmwareVersionNumber) {
        emit sig_ShowWarningWidgetOnSupportWidget(Warning_FirmwareUpToDate);
        return;
    }
    // Only a differing version keeps the address and date for the download.
    m_firmwareDownloadPath = path;
    m_firmwareVersionDate = versionDate;
    emit sig_ShowWarningWidgetOnSupportWidget(Warning_NewerFirmwareAvailable);
}

void SupportWidget::slot_StartUpdateFirmWare()
{
    // FileDownloader refuses anything but http/https and reports it as a failed download.
    if (!ServiceUrl::isWebUrl(m_firmwareDownloadPath))
        qWarning() << "SupportWidget: firmware address is not a web address:" << m_firmwareDownloadPath;
    // The download starts regardless; its result arrives later in slot_saveFile through the queued
    // downloaded signal.
    m_downloader->startDownload(m_firmwareDownloadPath);
    emit sig_ShowWarningWidgetOnSupportWidget(Warning_FirmwareDownloading);
}

// Every failure of slot_saveFile ends here: it is logged, a warning is shown and the update dialog
// is closed. It returns nothing, so callers write return failDownload(...).
void SupportWidget::failDownload(const QString &why)
{
    qWarning() << "SupportWidget: firmware not kept:" << why;
    debugLogFunctionValue(QStringLiteral("slot_saveFile"), QStringLiteral("FAILED"));
    emit sig_ShowWarningWidgetOnSupportWidget(Warning_FirmwareDownloadFailed);
    emit sig_closeUpdateWidget();
}

void SupportWidget::slot_saveFile()
{
    // Read once, so the destination and every type check below use the same type even if the
    // current mouse changes in the meantime.
    const int mouseType = currentMouseType;
    const QString destination = firmwareDestination(mouseType);
    debugLogFunctionValue(QStringLiteral("slot_saveFile"), destination);
    // Made before the checks, so the folder exists even when the download is refused.
    QDir().mkpath(m_cloudUpdateFolder);

    const QByteArray data = m_downloader->getDownloadedData();
    // The checks run in order: the download itself, at least kMinimumFirmwareBytes, a known model,
    // and for isTovikMouse types no more than FwUpdate::ApromSize.
    if (!m_downloader->succeeded())
        return failDownload(QStringLiteral("download failed (error %1, HTTP %2)")
                                .arg(m_downloader->error())
                                .arg(m_downloader->statusCode()));
    if (data.size() < kMinimumFirmwareBytes)
        return failDownload(QStringLiteral("only %1 bytes").arg(data.size()));
    if (destination.isEmpty())
        return failDownload(QStringLiteral("no model for type %1").arg(mouseType));

    // Refused before anything is written, so a good file already there stays.
    if (isTovikMouse(mouseType) && data.size() > FwUpdate::ApromSize)
        return failDownload(QStringLiteral("%1 bytes, more than the boot loader takes").arg(data.size()));

    qDebug() << "dsffdfas" << destination;
    if (!writeFile(QFileInfo(destination), data, true))
        return failDownload(QStringLiteral("cannot write ") + destination);
    // The boot loader only takes what the updater accepts: check the kept file the same way.
    if (isTovikMouse(mouseType)) {
        QByteArray image;
        QString why;
        // The kept file must both parse as firmware and equal the downloaded bytes; a file that
        // fails either test is removed, so no half-checked image is left for the updater.
        if (!FwUpdate::readFirmwareFile(destination, image, &why) || image != data) {
            QFile::remove(destination);
            return failDownload(QStringLiteral("not a firmware image: ") + why);
        }
    } else {
        // Other models are only read back and compared byte for byte.
        QFile written(destination);
        if (!written.open(QIODevice::ReadOnly) || written.readAll() != data) {
            // Closed before the removal, so the file is no longer open when it is deleted.
            written.close();
            QFile::remove(destination);
            return failDownload(QStringLiteral("read back differs: ") + destination);
        }
    }
    debugLogFunctionValue(QStringLiteral("slot_saveFile"), QStringLiteral("TRUE"));
    // On success the old update dialog closes and a new one is requested: not changeable, cloud
    // folder, this type, and not started at once.
    emit sig_closeUpdateWidget();
    emit sig_ShowUpdateWidget(false, false, mouseType, false);
}

void SupportWidget::on_OfficialWebsiteButton_clicked()
{
    GAnalytics::instance()->sendUIEvent(tr("官方网站") + GA_Button, GA_Normal, kScreenName);
    UrlOpener::openWebUrl(QUrl(ServiceSettings::supportSiteUrl()));
}

void SupportWidget::on_ResetToOriginalButton_clicked()
{
    // Only the confirmation warning is shown; no reset is started here.
    GAnalytics::instance()->sendUIEvent(QStringLiteral("恢复出厂设置"), GA_Mouse, kScreenName);
    emit sig_ShowWarningWidgetOnSupportWidget(Warning_FactoryReset);
}

void SupportWidget::on_CheckSoftwareUpdateButton_clicked()
{
    emit sig_CheckSoftwareIsLastVersion();
    // Nothing in this page enables the button again.
    ui->CheckSoftwareUpdateButton->setEnabled(false);
}
