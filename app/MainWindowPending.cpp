// Where the pieces that are built on their own branches plug into the window: the device
// controller, the main settings page, the support page with the firmware update dialog and
// the personal centre with the account dialog.
// Each piece has its functions here and nowhere else; until a piece is in the tree its
// functions keep the window working without it (its page is an empty page of the same name).

#include "app/MainWindow.h"

#include "ui_MainWindow.h"


#include <QDebug>

// Device controller.

void MainWindow::connectDeviceController()
{
}

void MainWindow::connectWarningDialogToPendingPieces(QObject *dialog, int warningType)
{
    Q_UNUSED(dialog)
    Q_UNUSED(warningType)
}

void MainWindow::fillPagesFromSelectedConfig()
{
    // Queued into the device thread: the controller may be in the middle of a step there.
    if (m_pDCDataHandle)
        QMetaObject::invokeMethod(m_pDCDataHandle, "setPageData", Qt::QueuedConnection);
}

bool MainWindow::isUpdatingFirmware() const
{
    return false;
}

// Pages told about the opened mouse.

void MainWindow::tellPagesTheMouseType(int mouseType)
{
    ui->LightPage->setMouseType(mouseType);
    ui->mBottomWidget->setMouseTitle(mouseType);
}

// Main settings page.

void MainWindow::connectMainSettingPage()
{
}

void MainWindow::showSelectedConfigNumber(int id)
{
    Q_UNUSED(id)
}

void MainWindow::forwardMouseReleaseToCPIPage(QEvent *event)
{
    Q_UNUSED(event)
}

void MainWindow::connectKeySettingDialogToDeviceController(QObject *dialog)
{
    Q_UNUSED(dialog)
}

// Support page and firmware update dialog.

void MainWindow::connectSupportPage()
{
}

void MainWindow::enableSoftwareCheckButton()
{
}

void MainWindow::runFirmwareUpdateDialog(bool isChangeable, bool isLocalUpdateState, int mouseType,
                                         bool isUpdateNow)
{
    qDebug() << "firmware update dialog not available" << isChangeable << isLocalUpdateState << mouseType
             << isUpdateNow;
}

// Personal centre and account dialog.

void MainWindow::connectPersonalCentre()
{
}

void MainWindow::showLoginOnPersonalCentre(const QString &name)
{
    Q_UNUSED(name)
}

void MainWindow::clearPersonalCentrePasswords()
{
}

void MainWindow::runUserDialog()
{
}
