#pragma once

#include "share/GSMDialogNamedShare.h"

#include <memory>

namespace Ui {
class GSMDialogMacroShared;
}

// Publishes a macro file of the library to the sharing center.
class GSMDialogMacroShared : public GSMDialogNamedShare
{
    Q_OBJECT
public:
    GSMDialogMacroShared(TransferModel model, QWidget *parent);
    ~GSMDialogMacroShared() override;

protected:
    void upload(const TransferModel &item) override;

private:
    std::unique_ptr<Ui::GSMDialogMacroShared> ui;
};
