#pragma once

#include "share/GSMDialogSharedInfo.h"

#include <memory>

namespace Ui {
class GSMDialogTraditionInfo;
}

// The details of a shared configuration, with its download.
class GSMDialogTraditionInfo : public GSMDialogSharedInfo
{
    Q_OBJECT
public:
    GSMDialogTraditionInfo(TransferModel model, QWidget *parent);
    ~GSMDialogTraditionInfo() override;

protected:
    void download() override;

private:
    std::unique_ptr<Ui::GSMDialogTraditionInfo> ui;
};
