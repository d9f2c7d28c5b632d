#pragma once

#include "share/GSMDialogOLEDShareCommon.h"

#include <memory>

namespace Ui {
class GSMDialogOLEDShared2;
}

// Publishes the OLED picture of a configuration of any other model (384 by 96 preview).
class GSMDialogOLEDShared2 : public GSMDialogOLEDShareCommon
{
    Q_OBJECT
public:
    GSMDialogOLEDShared2(TransferModel model, QWidget *parent);
    ~GSMDialogOLEDShared2() override;

private:
    std::unique_ptr<Ui::GSMDialogOLEDShared2> ui;
};
