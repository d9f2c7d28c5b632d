#pragma once

#include "share/GSMDialogBase.h"

#include <QObject>

#include <memory>

namespace Ui {
class GSMDialogConfigDownload;
}

// Asks for a new name when a shared configuration is downloaded whose name a local
// configuration of the connected model already has.
class GSMDialogConfigDownload : public GSMDialogBase
{
    Q_OBJECT
public:
    GSMDialogConfigDownload(TransferModel model, QWidget *parent);
    ~GSMDialogConfigDownload() override;

    void updateUI() override;

private slots:
    void on_mBtnCancel_clicked();
    void on_mBtnOK_clicked();

private:
    void refuse(const QString &tips);

    std::unique_ptr<Ui::GSMDialogConfigDownload> ui;
    QString m_tips;
};

// Downloads a shared configuration, asking for a new name first when a local configuration of
// the connected model has its name. The name question runs modally with `parent` as parent
// and is released when it has closed.
void downloadSharedConfigOrAskName(const TransferModel &model, QWidget *parent);
