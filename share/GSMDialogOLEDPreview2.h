#pragma once

#include "share/GSMDialogOLEDPreviewCommon.h"

#include <memory>

namespace Ui {
class GSMDialogOLEDPreview2;
}

// Preview of a shared OLED picture in the size of the pictures of every other model (384 by 96).
class GSMDialogOLEDPreview2 : public GSMDialogOLEDPreviewCommon
{
    Q_OBJECT
public:
    GSMDialogOLEDPreview2(TransferModel model, QWidget *parent);
    ~GSMDialogOLEDPreview2() override;

private:
    std::unique_ptr<Ui::GSMDialogOLEDPreview2> ui;
};
