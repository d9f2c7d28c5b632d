#pragma once

#include "share/GSMDialogBase.h"

#include <QObject>

class QLabel;

// What the details dialogs of a shared configuration and a shared macro have in common: the
// item in full and its download, which asks first when the item was made for another model.
class GSMDialogSharedInfo : public GSMDialogBase
{
    Q_OBJECT
public:
    void updateUI() override;

protected:
    struct Form {
        QLabel *txtTitle;
        QLabel *txtUserName;
        QLabel *txtDescription;
        QLabel *txtDevice;
        QLabel *txtCreateDate;
        QLabel *txtDownloadCout;
    };
    explicit GSMDialogSharedInfo(QWidget *parent);
    void bindForm(const Form &form) { m_form = form; }
    // Hands the held item to its store (or to the rename question first).
    virtual void download() = 0;

private slots:
    void on_btnClose_clicked();
    void on_btnDownload_clicked();

private:
    void downloadAndClose();

    Form m_form{};
};
