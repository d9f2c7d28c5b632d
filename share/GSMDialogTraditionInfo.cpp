/*
 * Shows a shared configuration's details. The labels reach the base through the Form, which is
 * filled by position, so the list must keep title, user, description, device, date and download
 * count in that order; download hands the item to downloadSharedConfigOrAskName.
 */
#include "share/GSMDialogTraditionInfo.h"

#include "profile/DebugLog.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"
#include "share/GSMDialogConfigDownload.h"

#include "ui_GSMDialogTraditionInfo.h"

GSMDialogTraditionInfo::GSMDialogTraditionInfo(TransferModel model, QWidget *parent)
    : GSMDialogSharedInfo(parent)
    , ui(new Ui::GSMDialogTraditionInfo)
{
    ui->setupUi(this);
    ui->txtDescription->setWordWrap(true);
    bindForm({ui->txtTitle, ui->txtUserName, ui->txtDescription, ui->txtDevice, ui->txtCreateDate,
              ui->txtDownloadCout});
    finishSetup(model);
}

GSMDialogTraditionInfo::~GSMDialogTraditionInfo() = default;

void GSMDialogTraditionInfo::download()
{
    downloadSharedConfigOrAskName(m_model, this);
}
