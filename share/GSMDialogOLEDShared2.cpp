#include "share/GSMDialogOLEDShared2.h"

#include "ui_GSMDialogOLEDShared2.h"

// Builds the second OLED share dialog, binding its form before finishSetup; unlike the first, it
// logs a refused description.
GSMDialogOLEDShared2::GSMDialogOLEDShared2(TransferModel model, QWidget *parent)
    : GSMDialogOLEDShareCommon(parent, true)
    , ui(new Ui::GSMDialogOLEDShared2)
{
    ui->setupUi(this);
    bindForm({ui->txtDevice, ui->imgOLED, ui->mDescription});
    finishSetup(model);
}

GSMDialogOLEDShared2::~GSMDialogOLEDShared2() = default;
