#pragma once

#include "share/GSMDialogBase.h"

#include <QObject>

class QLabel;
class QLineEdit;

// What the configuration and macro share dialogs have in common: the item's name shown but
// not editable, a description to enter, and OK handing the completed item to its store.
class GSMDialogNamedShare : public GSMDialogBase
{
    Q_OBJECT
public:
    void updateUI() override;

protected:
    struct Form {
        QLabel *txtDevice;
        QLineEdit *txtTitle;
        QLineEdit *txtDescription;
    };
    GSMDialogNamedShare(QWidget *parent, int shareType, bool logRefusal);
    void bindForm(const Form &form) { m_form = form; }
    // Hands the completed item to the store that publishes it.
    virtual void upload(const TransferModel &item) = 0;

private slots:
    void on_btnCancel_clicked();
    void on_btnClose_clicked();
    void on_btnOK_clicked();

private:
    Form m_form{};
    int m_shareType;
    bool m_logRefusal;
};
