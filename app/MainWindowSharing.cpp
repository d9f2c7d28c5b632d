// The sharing center on the window: its page, the configuration list panel beside the bottom
// bar, and the smart-configuration panel the window only hides.

#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "share/SharingCenterStartup.h"

void MainWindow::connectSharingCenter()
{
    // Hides both panels, has the page ask for its configuration lists without the spinner,
    // and connects the bottom bar's list toggle and the list panel to the window.
    registerSharingCenter(this, ui->mBottomWidget,
                          {ui->mSharePage, ui->mSmartConfigView, ui->mTraditionConfigView});
}

void MainWindow::showSharingCenterPage(ItemType type)
{
    ui->mSharePage->showPage(type);
}

void MainWindow::showConfigListOfType(int mouseType)
{
    ui->mTraditionConfigView->updateWidgetData(mouseType, false);
}

void MainWindow::selectConfigListRow(const QString &configName)
{
    ui->mTraditionConfigView->setCurrentItemByTitle(configName);
}

void MainWindow::slot_shareWidgetStatusChange(bool status)
{
    if (status)
        ui->mTraditionConfigView->showByAnimation();
    else
        ui->mTraditionConfigView->hideByAnimation();
}
