/*
 * Builds the 384 by 288 preview, binding the form before finishSetup, because updateUI does
 * nothing while the picture label is unbound.
 */
#include "share/GSMDialogOLEDPreview.h"

#include "ui_GSMDialogOLEDPreview.h"

GSMDialogOLEDPreview::GSMDialogOLEDPreview(TransferModel model, QWidget *parent)
    : GSMDialogOLEDPreviewCommon(parent)
    , ui(new Ui::GSMDialogOLEDPreview)
{
    ui->setupUi(this);
    bindForm({ui->mDriver, ui->mUserName, ui->mDate, ui->mDownloadCount, ui->mDetail, ui->mImage,
              ui->mDownloadBtn, ui->mSaveBtn});
    finishSetup(model);
}

GSMDialogOLEDPreview::~GSMDialogOLEDPreview() = default;
