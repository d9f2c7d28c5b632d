/*
 * Asks whether to download an item meant for another model. OK hands the held item to the
 * continuation, when one was given, and then closes; cancel closes without running it.
 */
#include "share/GSMDialogWarningDriverType.h"

#include "ui_GSMDialogWarningDriverType.h"

GSMDialogWarningDriverType::GSMDialogWarningDriverType(TransferModel model, Continuation continuation,
                                                       QWidget *parent)
    : GSMDialogBase(parent)
    , ui(new Ui::GSMDialogWarningDriverType)
    , m_continuation(std::move(continuation))
{
    ui->setupUi(this);
    finishSetup(model);
}

GSMDialogWarningDriverType::~GSMDialogWarningDriverType() = default;

void GSMDialogWarningDriverType::on_mOkBtn_clicked()
{
    if (m_continuation)
        m_continuation(m_model);
    closeDialog();
}

void GSMDialogWarningDriverType::on_mCancelBtn_clicked()
{
    closeDialog();
}
