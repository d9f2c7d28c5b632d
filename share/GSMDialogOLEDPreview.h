#pragma once

#include "share/GSMDialogOLEDPreviewCommon.h"

#include <memory>

namespace Ui {
class GSMDialogOLEDPreview;
}

// Preview of a shared OLED picture in the size of a falcon mouse's picture (384 by 288).
class GSMDialogOLEDPreview : public GSMDialogOLEDPreviewCommon
{
    Q_OBJECT
public:
    GSMDialogOLEDPreview(TransferModel model, QWidget *parent);
    ~GSMDialogOLEDPreview() override;

private:
    std::unique_ptr<Ui::GSMDialogOLEDPreview> ui;
};
