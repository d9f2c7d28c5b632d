#pragma once

#include "share/GSMListWidgetItem.h"

class QLabel;

// What the rows of shared configurations, macros and OLED pictures have in common: device,
// user, time and download count, and the buttons "详情" and "下载".
class GSMListWidgetItemShared : public GSMListWidgetItem
{
    Q_OBJECT
public:
    void updateUI() override;

protected:
    struct Form {
        QLabel *mDetail;
        QLabel *mDriver;
        QLabel *mUserName;
        QLabel *mDate;
        QLabel *mDownloadCount;
    };
    explicit GSMListWidgetItemShared(QWidget *parent);
    void bindForm(const Form &form);
    // The row's description as it fits its column.
    virtual QString shownDescription() const = 0;
    // What the row shows beside the shared columns (name or picture).
    virtual void updateOwnUI() = 0;

private slots:
    void on_mDetailBtn_clicked();
    void on_mDownloadBtn_clicked();

private:
    Form m_form{};
};
