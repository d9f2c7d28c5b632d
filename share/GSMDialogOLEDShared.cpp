#include "share/GSMDialogOLEDShared.h"

#include "ui_GSMDialogOLEDShared.h"

// Builds the 384 by 288 share dialog, binding its form before finishSetup; refused descriptions
// are not logged.
GSMDialogOLEDShared::GSMDialogOLEDShared(TransferModel model, QWidget *parent)
    : GSMDialogOLEDShareCommon(parent, false)
    , ui(new Ui::GSMDialogOLEDShared)
{
    ui->setupUi(this);
    bindForm({ui->txtDevice, ui->imgOLED, ui->mDescription});
    finishSetup(model);
}

GSMDialogOLEDShared::~GSMDialogOLEDShared() = default;
