/*
 * Publishes a local configuration: the device, title and description labels go to the base through
 * bindForm, finishSetup then loads the item, and upload hands the finished item to
 * MouseConfigControl.
 */
#include "share/GSMDialogTraditionShare.h"

#include "profile/stores/MouseConfigControl.h"

#include "ui_GSMDialogTraditionShare.h"

GSMDialogTraditionShare::GSMDialogTraditionShare(TransferModel model, QWidget *parent)
    : GSMDialogNamedShare(parent, 1, true)
    , ui(new Ui::GSMDialogTraditionShare)
{
    ui->setupUi(this);
    bindForm({ui->txtDevice, ui->txtTitle, ui->txtDescription});
    finishSetup(model);
}

GSMDialogTraditionShare::~GSMDialogTraditionShare() = default;

void GSMDialogTraditionShare::upload(const TransferModel &item)
{
    MouseConfigControl::instance()->uploadSharedConfig(item);
}
