/*
 * Builds the shared-macro detail dialog from its form, binding its six fields before finishSetup
 * fills them. The description wraps and sits top-left, and download hands the held item to the
 * macro store.
 */
#include "share/GSMDialogMacroInfo.h"

#include "profile/stores/MouseMacroControl.h"

#include "ui_GSMDialogMacroInfo.h"

GSMDialogMacroInfo::GSMDialogMacroInfo(TransferModel model, QWidget *parent)
    : GSMDialogSharedInfo(parent)
    , ui(new Ui::GSMDialogMacroInfo)
{
    ui->setupUi(this);
    ui->txtDescription->setWordWrap(true);
    ui->txtDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bindForm({ui->txtTitle, ui->txtUserName, ui->txtDescription, ui->txtDevice, ui->txtCreateDate,
              ui->txtDownloadCout});
    finishSetup(model);
}

GSMDialogMacroInfo::~GSMDialogMacroInfo() = default;

void GSMDialogMacroInfo::download()
{
    MouseMacroControl::instance()->downloadSharedMacro(m_model);
}
