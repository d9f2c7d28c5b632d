/*
 * Builds the 384 by 96 preview; the form is bound before finishSetup because updateUI returns
 * early while the picture label is unbound.
 */
#include "share/GSMDialogOLEDPreview2.h"

#include "ui_GSMDialogOLEDPreview2.h"

GSMDialogOLEDPreview2::GSMDialogOLEDPreview2(TransferModel model, QWidget *parent)
    : GSMDialogOLEDPreviewCommon(parent)
    , ui(new Ui::GSMDialogOLEDPreview2)
{
    ui->setupUi(this);
    bindForm({ui->mDriver, ui->mUserName, ui->mDate, ui->mDownloadCount, ui->mDetail, ui->mImage,
              ui->mDownloadBtn, ui->mSaveBtn});
    finishSetup(model);
}

GSMDialogOLEDPreview2::~GSMDialogOLEDPreview2() = default;
