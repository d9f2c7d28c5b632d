/*
 * Shares a macro: the form is bound before finishSetup so that updateUI can fill it. OK stamps
 * share type 2 without logging refusals and hands the completed item to the macro store.
 */
#include "share/GSMDialogMacroShared.h"

#include "profile/stores/MouseMacroControl.h"

#include "ui_GSMDialogMacroShared.h"

GSMDialogMacroShared::GSMDialogMacroShared(TransferModel model, QWidget *parent)
    : GSMDialogNamedShare(parent, 2, false)
    , ui(new Ui::GSMDialogMacroShared)
{
    ui->setupUi(this);
    bindForm({ui->txtDevice, ui->txtTitle, ui->txtDescription});
    finishSetup(model);
}

GSMDialogMacroShared::~GSMDialogMacroShared() = default;

void GSMDialogMacroShared::upload(const TransferModel &item)
{
    MouseMacroControl::instance()->uploadSharedMacro(item);
}
