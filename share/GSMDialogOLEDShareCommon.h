#pragma once

#include "share/GSMDialogBase.h"

#include <QObject>

class QLabel;
class QLineEdit;

// What the two OLED share dialogs have in common: the picture of the configuration, a
// description to enter and OK handing the item to the picture store. The name is the
// picture's file name, so only the description is checked; a refused one keeps the dialog
// open for correcting it.
class GSMDialogOLEDShareCommon : public GSMDialogBase
{
    Q_OBJECT
public:
    void updateUI() override;

protected:
    struct Form {
        QLabel *txtDevice;
        QLabel *imgOLED;
        QLineEdit *mDescription;
    };
    GSMDialogOLEDShareCommon(QWidget *parent, bool logRefusal);
    void bindForm(const Form &form) { m_form = form; }

private slots:
    void on_btnClose_clicked();
    void on_btnOK_clicked();

private:
    Form m_form{};
    bool m_logRefusal;
};
