#pragma once

#include "share/GSMDialogOLEDShareCommon.h"

#include <memory>

namespace Ui {
class GSMDialogOLEDShared;
}

// Publishes the OLED picture of a configuration of a falcon mouse (384 by 288 preview).
class GSMDialogOLEDShared : public GSMDialogOLEDShareCommon
{
    Q_OBJECT
public:
    GSMDialogOLEDShared(TransferModel model, QWidget *parent);
    ~GSMDialogOLEDShared() override;

private:
    std::unique_ptr<Ui::GSMDialogOLEDShared> ui;
};
