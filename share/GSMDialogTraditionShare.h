#pragma once

#include "share/GSMDialogNamedShare.h"

#include <memory>

namespace Ui {
class GSMDialogTraditionShare;
}

// Publishes a local configuration file to the sharing center.
class GSMDialogTraditionShare : public GSMDialogNamedShare
{
    Q_OBJECT
public:
    GSMDialogTraditionShare(TransferModel model, QWidget *parent);
    ~GSMDialogTraditionShare() override;

protected:
    void upload(const TransferModel &item) override;

private:
    std::unique_ptr<Ui::GSMDialogTraditionShare> ui;
};
