#pragma once

#include "share/GSMDialogSharedInfo.h"

#include <memory>

namespace Ui {
class GSMDialogMacroInfo;
}

// The details of a shared macro, with its download.
class GSMDialogMacroInfo : public GSMDialogSharedInfo
{
    Q_OBJECT
public:
    GSMDialogMacroInfo(TransferModel model, QWidget *parent);
    ~GSMDialogMacroInfo() override;

protected:
    void download() override;

private:
    std::unique_ptr<Ui::GSMDialogMacroInfo> ui;
};
