#pragma once

#include "share/GSMDialogBase.h"

#include <QObject>

#include <functional>
#include <memory>

namespace Ui {
class GSMDialogWarningDriverType;
}

// Asked before an item made for another mouse model is downloaded; OK runs the download the
// asker handed in.
class GSMDialogWarningDriverType : public GSMDialogBase
{
    Q_OBJECT
public:
    using Continuation = std::function<void(TransferModel)>;

    GSMDialogWarningDriverType(TransferModel model, Continuation continuation, QWidget *parent);
    ~GSMDialogWarningDriverType() override;

    // The form shows no field of the item.
    void updateUI() override {}

private slots:
    void on_mOkBtn_clicked();
    void on_mCancelBtn_clicked();

private:
    std::unique_ptr<Ui::GSMDialogWarningDriverType> ui;
    Continuation m_continuation;
};
