/*
 * Runs the firmware update dialog. A row of five model tiles, four shown at a time and scrolled by
 * two buttons, picks the model, and the update button runs the path that model's family needs. For
 * isTovikMouse types the file is checked and handed on through sig_UpdateFirmwareTovik. For
 * isCorvoMouse types the files are copied beside a burner program, which this dialog starts and
 * then follows by writing the product id over HID. For isVarenMouse types an updater is opened and
 * the dialog closes after a 20-second countdown. setUpdateState must come before the type is set,
 * because setCurrentMouseType reads m_isChangeable.
 */
#include "app/support/UpdateMouseDialog.h"

#include "shell/analytics/GAnalytics.h"
#include "app/support/MouseWidget.h"
#include "app/support/SupportResources.h"
#include "device/common/KHID.h"
#include "device/update/FwUpdate.h"
#include "platform/hid/Hid.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"
#include "platform/process/ProcessControl.h"
#include "profile/AnalyticsEvents.h"
#include "profile/FileHelpers.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/TextFitting.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"
#include "ui_UpdateMouseDialog.h"

#include <QDebug>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
const QString kScreenName = QStringLiteral("更新界面");
// Tile types in row order; the tile at position i has type i + 2, which is what makes
// selectMouseType lead with the chosen tile.
constexpr int kTileTypes[] = {2, 3, 4, 5, 6};
constexpr int kTileCount = 5;
constexpr int kShownTiles = 4;
constexpr int kCountdownSeconds = 20;
// A freshly burned mouse of types 3 to 6 shows up under the wren's id until its own is written.
constexpr std::uint16_t kBurnedProductId = MouseModelTable::byType(MouseType_Wren)->wiredPid;
constexpr std::uint16_t kBurnedUsage = 1;
constexpr std::uint16_t kBurnedUsagePage = 0xFF01;
// The report buffer is never smaller than this, so the 33-byte write always stays inside it.
constexpr std::size_t kPidBufferSize = 1024;
constexpr std::size_t kPidReportLength = 33;

// Gives the row position of the k-th shown tile. With startIndex 2 the four shown are positions 0
// to 3 (types 2 to 5); with 3 they are positions 1 to 4 (types 3 to 6).
int tilePosition(int startIndex, int k)
{
    return (startIndex + 3 + k) % kTileCount;
}

// Debug dump of a matched interface, taken before its product id is written.
void logInterface(const KHID::KHidDetail &detail)
{
    qDebug() << "base information:" << detail.path << Qt::hex << detail.vendorId << detail.productId
             << detail.versionNumber << Qt::dec << detail.product;
    qDebug() << "capabilities:" << Qt::hex << detail.caps.usage << detail.caps.usagePage << Qt::dec
             << detail.caps.featureReportByteLength << detail.caps.inputReportByteLength
             << detail.caps.outputReportByteLength << detail.caps.numberInputValueCaps
             << detail.caps.numberOutputValueCaps << detail.caps.numberFeatureValueCaps;
    for (const HidValueCaps &caps : detail.featureValueCaps)
        qDebug() << "feature report id" << caps.reportId;
}
} // namespace

UpdateMouseDialog::UpdateMouseDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::UpdateMouseDialog>())
    , m_updateRoot(getAppDirPath() + QStringLiteral("/Update/"))
{
    initSupportResources();
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    // Every tile starts unselected and selectable; setCurrentMouseType narrows this when the model
    // may not be changed.
    for (const int type : kTileTypes)
        addMouseWidget(type, false, true);
    // A start index of 2 shows the first four tiles, types 2 to 5.
    setWidgetInHorizontalLayout(2);
    ui->horizontalLayoutWidget->move(187, 170);
    ui->horizontalLayoutWidget->resize(826, 344);

    // Parented to the dialog; both timers run only during the countdown of startCloseCountdown.
    m_shortTimer = new QTimer(this);
    m_longTimer = new QTimer(this);
    connect(m_shortTimer, &QTimer::timeout, this, &UpdateMouseDialog::slot_shortTimeOut);
    connect(m_longTimer, &QTimer::timeout, this, &UpdateMouseDialog::slot_longTimeOut);
    ui->timeLabel->hide();
    ui->closeWidgetLabel->hide();
    ensurePolished();
    setLabelText(ui->closeWidgetLabel, tr("后将关闭该界面"));
    setLabelText(ui->warningLabel, tr("当前固件版本") + QLatin1Char(':'));
    ui->warningLabel_2->setText(tr("需要连接数据线升级"));
    // The banner's picture leaves room right of its sign for the warning.
    setLabelText(ui->UpdateWarningLabel, tr("升级过程中请勿关闭驱动或拔插鼠标!!!"));
    setPushButtonText(ui->updateFirmwareButton, tr("升级"), 0.8);
}

UpdateMouseDialog::~UpdateMouseDialog()
{
    if (m_burner) {
        // The dialog goes away before the burner ends: stop watching it, leave it running.
        m_burner->disconnect(this);
    }
    // The tiles are created without a parent and lose their parent again when taken out of the
    // row, so the dialog deletes the list itself, before its own children are destroyed.
    qDeleteAll(m_mouseWidgets);
}

void UpdateMouseDialog::addMouseWidget(int mouseType, bool selected, bool selectable)
{
    auto *tile = new MouseWidget;
    tile->init(mouseType, selected, selectable);
    connect(tile, &MouseWidget::sig_OtherMouseBeGray, this, &UpdateMouseDialog::slot_OtherMouseBeGray);
    m_mouseWidgets.append(tile);
}

void UpdateMouseDialog::setWidgetInHorizontalLayout(int startIndex)
{
    for (int k = 0; k < kShownTiles; ++k) {
        const int position = tilePosition(startIndex, k);
        // value returns null for a position outside the list, and that position is skipped.
        MouseWidget *tile = m_mouseWidgets.value(position);
        if (!tile)
            continue;
        qDebug() << "setWidgetInHorizontalLayout" << tile->getMouseType();
        qDebug() << "setWidgetInHorizontalLayoutNumber" << tile->getMouseType() << position;
        ui->horizontalLayout->addWidget(tile);
        tile->show();
    }
}

void UpdateMouseDialog::removeAllWidgeetInHorizontalLayout(int startIndex)
{
    for (int k = 0; k < kShownTiles; ++k) {
        MouseWidget *tile = m_mouseWidgets.value(tilePosition(startIndex, k));
        if (!tile)
            continue;
        ui->horizontalLayout->removeWidget(tile);
        // Detaching hides the tile but keeps it alive for the next layout.
        tile->setParent(nullptr);
    }
}

void UpdateMouseDialog::setUpdateState(bool isChangeable, bool isLocalUpdateState)
{
    m_isChangeable = isChangeable;
    m_isLocalUpdateState = isLocalUpdateState;
}

bool UpdateMouseDialog::setCurrentMouseType(int mouseType)
{
    qDebug() << "setCurrentMouseType" << mouseType;
    // Type 0 means no model: nothing changes, and selectMouseType stops on the false result.
    if (mouseType == 0)
        return false;
    m_mouseType = mouseType;
    setMousePid(mouseType);
    // With the model fixed, only its own tile stays selected and clickable, so the user cannot
    // pick another.
    if (!m_isChangeable) {
        for (MouseWidget *tile : qAsConst(m_mouseWidgets)) {
            const bool mine = tile->getMouseType() == mouseType;
            tile->setSelected(mine);
            tile->setSelectable(mine);
        }
    }
    return true;
}

void UpdateMouseDialog::setMousePid(int mouseType)
{
    // Types 3 to 6 have their own ids; every other choice is the plover's.
    const bool ownId = mouseType >= MouseType_Wren && mouseType <= MouseType_Finch;
    const USHORT pid = MouseModelTable::byType(ownId ? mouseType : MouseType_Plover)->wiredPid;
    // The id goes into the shared store, where writeProductIdAfterBurn reads it after a burn.
    MouseConfigControl::instance()->setMousePid(pid);
    qDebug() << "setMousePid" << mouseType << Qt::hex << pid;
}

void UpdateMouseDialog::selectMouseType(int mouseType)
{
    if (!setCurrentMouseType(mouseType))
        return;
    removeAllWidgeetInHorizontalLayout(m_startIndex);
    // The chosen type becomes the start index: type 4 shows positions 2, 3, 4 and 0, which are
    // types 4, 5, 6 and 2, with the chosen tile first.
    m_startIndex = mouseType;
    setWidgetInHorizontalLayout(m_startIndex);
}

void UpdateMouseDialog::setFirmwareVersion(QString version)
{
    ui->versionLabel->setText(QStringLiteral("0.0.") + version);
    // This reads m_mouseType, so it starts the update on its own only when the model was set
    // before the version arrived.
    if (version.toInt() == 3 && m_mouseType == 8)
        slot_runUpdateExe();
}

void UpdateMouseDialog::slot_OtherMouseBeGray(int mouseType)
{
    // The clicked tile has already selected itself; here the model follows it and every other tile
    // is unselected.
    setCurrentMouseType(mouseType);
    for (MouseWidget *tile : qAsConst(m_mouseWidgets)) {
        if (tile->getMouseType() != mouseType)
            tile->setSelected(false);
    }
}

void UpdateMouseDialog::on_MoustToLeftButton_clicked()
{
    GAnalytics::instance()->sendUIEvent(QStringLiteral("鼠标列表向左") + GA_Button, GA_Normal, kScreenName);
    removeAllWidgeetInHorizontalLayout(m_startIndex);
    // Adding 6 modulo 5 moves the start one forward: going from 2 to 3, the row shows types 3 to
    // 6.
    m_startIndex = (m_startIndex + 6) % kTileCount;
    setWidgetInHorizontalLayout(m_startIndex);
}

void UpdateMouseDialog::on_MoustToRightButton_clicked()
{
    GAnalytics::instance()->sendUIEvent(QStringLiteral("鼠标列表向右") + GA_Button, GA_Normal, kScreenName);
    removeAllWidgeetInHorizontalLayout(m_startIndex);
    // Adding 4 modulo 5 moves the start one back: going from 2 to 1, the row shows types 6, 2, 3
    // and 4.
    m_startIndex = (m_startIndex + 4) % kTileCount;
    setWidgetInHorizontalLayout(m_startIndex);
}

void UpdateMouseDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape closes what the close button closes: not while an update runs, when the window
    // must stay up until the mouse is back.
    if (event->key() == Qt::Key_Escape && ui->closeButton->isHidden()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UpdateMouseDialog::on_closeButton_clicked()
{
    GAnalytics::instance()->sendUIEvent(QStringLiteral("关闭") + GA_Button, GA_Normal, kScreenName);
    close();
}

void UpdateMouseDialog::on_updateFirmwareButton_clicked()
{
    GAnalytics::instance()->sendUIEvent(tr("升级"), GA_Normal, kScreenName);
    requestUpdate();
}

void UpdateMouseDialog::requestUpdate()
{
    // No model chosen yet (type 0 has no model of its own).
    if (!MouseModelTable::byType(m_mouseType))
        return;
    // A changeable model asks for confirmation first and stops here; slot_UpdateFirmware repeats
    // the rest of this choice without the model and changeable checks.
    if (m_isChangeable) {
        emit sig_ShowWarningDialog(Warning_ConfirmFirmwareModel);
        return;
    }
    // isVarenMouse types show their instructions instead of starting.
    if (isVarenMouse(m_mouseType))
        emit sig_ShowWarningDialog(Warning_UpdaterInstructions);
    else
        slot_runUpdateExe();
}

void UpdateMouseDialog::slot_UpdateFirmware()
{
    if (isVarenMouse(m_mouseType))
        emit sig_ShowWarningDialog(Warning_UpdaterInstructions);
    else
        slot_runUpdateExe();
}

QString UpdateMouseDialog::updateFolder() const
{
    // For example, a local update of model W looks for its files in <app>/Update/Local/W/.
    return m_updateRoot + (m_isLocalUpdateState ? QStringLiteral("Local/") : QStringLiteral("Clouds/"));
}

void UpdateMouseDialog::slot_runUpdateExe()
{
    const QString word = getMouseModelName(m_mouseType);
    // A type that none of the three families accepts does nothing.
    if (isTovikMouse(m_mouseType))
        runTovikUpdate(word);
    else if (isCorvoMouse(m_mouseType))
        runCorvoBurner(word);
    else if (isVarenMouse(m_mouseType))
        runVarenUpdater(word);
}

void UpdateMouseDialog::runTovikUpdate(const QString &word)
{
    const QString path = updateFolder() + word + QStringLiteral("/Nuc123.bin");
    // Checked here, before the mouse is touched: a file that is not there (or that the boot
    // loader would not take) is the user's to fix, not a reason to replug the mouse.
    QByteArray image;
    QString why;
    if (!FwUpdate::readFirmwareFile(path, image, &why)) {
        qWarning() << "UpdateMouseDialog: firmware file refused" << path << why;
        showMissingUpdateFile(path);
        return;
    }
    // Locked only once the file has passed; nothing on this path in this dialog unlocks it again.
    lockUpdateButton();
    emit sig_UpdateFirmwareTovik(path, word.toLower());
}

void UpdateMouseDialog::runCorvoBurner(const QString &word)
{
    // The main window is hidden before the copies, and every abort shows it again.
    emit sig_IsHideMainWindow(true);
    const QString local = getAppDirPath() + QStringLiteral("/Update/Local/") + word;
    // Every isCorvoMouse model is burned from the same Corvo folder, so the model's files are
    // copied over those of the previous burn.
    const QString burnerFolder = getAppDirPath() + QStringLiteral("/Update/Local/Corvo");
    static const char *const kBurnFiles[] = {"/new_version/newFirmware.MTP", "/old_version/oldFirmware.MTP",
                                             "/Config.ini"};
    for (const char *file : kBurnFiles) {
        const QString name = QLatin1String(file);
        // A burner given half its files would program a wrong image.
        if (!copyFileToDir(QFileInfo(local + name), QFileInfo(burnerFolder + name), true))
            return abortCorvoBurn(QStringLiteral("cannot copy ") + local + name, local + name);
    }
    qDebug() << "update path" << local;
    lockUpdateButton();

    // A burner left from an earlier run stops reporting here and is deleted later, so only the new
    // burner's signals arrive.
    if (m_burner) {
        m_burner->disconnect(this);
        m_burner->deleteLater();
    }
    m_burner = new QProcess(this);
    m_burner->setWorkingDirectory(burnerFolder);
    connect(m_burner, &QProcess::started, this, [] { qDebug() << "started the  process"; });
    connect(m_burner, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &UpdateMouseDialog::slot_CorvoProcessFinished);
    // Queued: the failure warning runs a dialog's event loop, which must not run inside the
    // process object's own notification.
    connect(m_burner, &QProcess::errorOccurred, this, &UpdateMouseDialog::slot_CorvoProcessError,
            Qt::QueuedConnection);
    const QString program =
        ProcessControl::programPathFromWindowsPath(burnerFolder + QStringLiteral("/BuringFW.exe"));
    qDebug() << "UpdateMouseDialog::slot_runUpdateExe" << burnerFolder;
    // Started with no arguments in the burner folder; its end arrives in slot_CorvoProcessFinished
    // and a failed start in slot_CorvoProcessError.
    m_burner->start(program, QStringList(), QIODevice::ReadWrite);
}

void UpdateMouseDialog::slot_CorvoProcessError(QProcess::ProcessError error)
{
    // Only a burner that never ran is ours to handle here; its other errors end in finished().
    if (error != QProcess::FailedToStart)
        return;
    // The program path stands for the missing file, so the warning shows where the burner should
    // have been.
    abortCorvoBurn(QStringLiteral("the burner did not start: ") + m_burner->errorString(), m_burner->program());
}

void UpdateMouseDialog::abortCorvoBurn(const QString &why, const QString &missingFile)
{
    qWarning() << "UpdateMouseDialog: firmware burn aborted:" << why;
    emit sig_IsHideMainWindow(false);
    // Unlocks the update and close buttons, so the user can fix the file and try again.
    slot_UpdateButtonEnable();
    // Nothing reached the mouse: replugging it would not help, the file is what is missing.
    showMissingUpdateFile(missingFile);
}

void UpdateMouseDialog::showMissingUpdateFile(const QString &path)
{
    // Where the file belongs, from the program's folder: short enough for the dialog.
    const QString place = QDir(getAppDirPath()).relativeFilePath(path);
    emit sig_ShowWarningDialogWithMessage(Warning_FirmwareUpdateFailed,
                                          tr("未找到可用的固件文件:") + QLatin1Char('\n') + QDir::toNativeSeparators(place));
}

void UpdateMouseDialog::runVarenUpdater(const QString &word)
{
    // The button is locked and the countdown started before the updater is opened, so the dialog
    // closes after 20 s whether the opening worked or not.
    lockUpdateButton();
    startCloseCountdown();
    const QString path = updateFolder() + word + QStringLiteral("/TovikUpdataOnce.exe");
    // "file:///" and the absolute path, as a local-file address.
    const QUrl address = QUrl::fromLocalFile(path);
    qDebug() << "runUpdateExe " << address.toString();
    if (QDesktopServices::openUrl(address))
        qDebug() << "runUpdateExe ok1";
    else
        qDebug() << "runUpdateExe fail1";
}

void UpdateMouseDialog::startCloseCountdown()
{
    // The label starts at 20s and drops once a second; the close itself comes from the long timer
    // at the 20th second, not from the label reaching 0.
    m_countdown = kCountdownSeconds;
    ui->timeLabel->setText(QString::number(m_countdown) + QLatin1Char('s'));
    ui->timeLabel->show();
    ui->closeWidgetLabel->show();
    m_shortTimer->start(1000);
    m_longTimer->start(kCountdownSeconds * 1000);
}

void UpdateMouseDialog::slot_shortTimeOut()
{
    qDebug() << "slot_shortTimeOut" << m_countdown;
    // Never counts below 0 if a tick arrives after the last second.
    if (m_countdown > 0)
        --m_countdown;
    ui->timeLabel->setText(QString::number(m_countdown) + QLatin1Char('s'));
}

void UpdateMouseDialog::slot_longTimeOut()
{
    // Both timers are stopped, because the long timer repeats and would otherwise close the dialog
    // again.
    m_shortTimer->stop();
    m_longTimer->stop();
    close();
}

void UpdateMouseDialog::lockUpdateButton()
{
    // Disabled and dimmed; hiding the close button also makes keyPressEvent swallow Escape.
    ui->updateFirmwareButton->setEnabled(false);
    ui->updateFirmwareButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color: rgba(63, 197, 221, 0.2); border: 1px solid grey; color: white; font-size: 14px;}"));
    ui->closeButton->hide();
}

void UpdateMouseDialog::slot_UpdateButtonEnable()
{
    ui->updateFirmwareButton->setEnabled(true);
    ui->updateFirmwareButton->setStyleSheet(QStringLiteral(
        "QPushButton{border: 1px solid #3fc5dd; background-color: #00A2BA; color: white; font-size: 14px;}"
        "QPushButton:hover{background-color: #068DA1;}"
        "QPushButton:pressed{background-color: #02C3E0;}"));
    // Showing the close button again lets Escape close the dialog.
    ui->closeButton->show();
}

void UpdateMouseDialog::slot_CorvoProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // The exit code and status are not looked at: every end of the burner counts as done.
    Q_UNUSED(exitCode);
    Q_UNUSED(exitStatus);
    qDebug() << "烧录完毕，写入PID";
    // The dialog's own model decides: the store may still hold the type of the mouse that was
    // open before the burn.
    if (isWrenFamilyMouse(m_mouseType))
        writeProductIdAfterBurn();
    qDebug() << "slot_CorvoProcessFinished";
    emit sig_IsHideMainWindow(false);
    emit sig_ReloadMouse();
    close();
}

void UpdateMouseDialog::writeProductIdAfterBurn()
{
    KHID::KHidDetail found;
    bool haveOne = false;
    // Every interface is examined; when several match, the last one found is used.
    KHID::enumerate([&](KHID::KHidDetail detail, bool &) {
        if (detail.vendorId == VendorIds::SupportedMice && detail.productId == kBurnedProductId
            && detail.caps.usage == kBurnedUsage && detail.caps.usagePage == kBurnedUsagePage) {
            logInterface(detail);
            found = detail;
            haveOne = true;
        }
    });
    // If no burned mouse is found, nothing is written and nothing is reported.
    if (!haveOne)
        return;
    HidHandle handle = InvalidHidHandle;
    if (!KHID::openHandle(found.path.toStdString(), handle)) {
        std::fprintf(stdout, "error: open write handle\n");
        std::fflush(stdout);
        return;
    }
    // The id that setMousePid stored when the model was chosen.
    const USHORT pid = MouseConfigControl::instance()->getMousePid();
    qDebug() << "why" << Qt::hex << pid;

    // The device gives the feature report's length: the buffer grows to it rather than
    // anything being read past its end.
    const std::size_t featureLength = found.caps.featureReportByteLength;
    // For example, a feature length of 65 still gives a 1024-byte buffer, while a longer length
    // gives a buffer of exactly that size.
    std::vector<std::uint8_t> buffer(std::max(kPidBufferSize, featureLength), 0);
    buffer[0] = 0;
    buffer[1] = 0x14;
    buffer[2] = 0x01;
    // A failed feature report is only printed; the id is written anyway.
    if (!KHID::sendFeatureToHandle(handle, buffer.data(), featureLength)) {
        std::fprintf(stdout, "error: sendFeature\n");
        std::fflush(stdout);
    }
    std::fill(buffer.begin(), buffer.end(), std::uint8_t(0));
    // The id goes low byte first: 0x1234 puts 0x34 in byte 1 and 0x12 in byte 2, and the rest
    // stays zero.
    buffer[1] = std::uint8_t(pid & 0xFF);
    buffer[2] = std::uint8_t(pid >> 8);
    if (!KHID::writeDataToHandle(handle, buffer.data(), kPidReportLength, kPidReportLength)) {
        std::fprintf(stdout, "error: writePackageToHandle\n");
        std::fflush(stdout);
    }
    // Reached on every path after a successful open, so the handle is always closed.
    Hid::backend().close(handle);
    qDebug() << "写入Pid完毕 " << Qt::hex << pid;
}
