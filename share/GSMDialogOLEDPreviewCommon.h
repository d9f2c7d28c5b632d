#pragma once

#include "share/GSMDialogBase.h"

#include <QObject>

class KWebImage;
class QLabel;
class QPushButton;

// The two preview dialogs of a shared OLED picture (one per screen size) share this: the
// picture and its data, the download into the selected configuration and "另存为".
class GSMDialogOLEDPreviewCommon : public GSMDialogBase
{
    Q_OBJECT
public:
    void updateUI() override;

protected:
    struct Form {
        QLabel *mDriver;
        QLabel *mUserName;
        QLabel *mDate;
        QLabel *mDownloadCount;
        QLabel *mDetail;
        QLabel *mImage;
        QPushButton *mDownloadBtn;
        QPushButton *mSaveBtn;
    };
    explicit GSMDialogOLEDPreviewCommon(QWidget *parent);
    void bindForm(const Form &form) { m_form = form; }

private slots:
    void on_mCloseBtn_clicked();
    void on_mDownloadBtn_clicked();
    void on_mSaveBtn_clicked();

private:
    Form m_form{};
    KWebImage *m_webImage = nullptr; // Qt child, made on the first load
};
