#pragma once

#include "profile/TransferModel.h"

#include <QWidget>

// Base of the rows of the sharing-center lists and of the own configuration list: holds the
// item it shows and reports its buttons with a copy of it.
class GSMListWidgetItem : public QWidget
{
    Q_OBJECT
public:
    explicit GSMListWidgetItem(QWidget *parent = nullptr);

    void setData(TransferModel model);
    const TransferModel &data() const { return m_model; }

    // Fills the row's widgets from the held item.
    virtual void updateUI() = 0;

signals:
    void sig_clickBtn1(TransferModel model);
    void sig_clickBtn2(TransferModel model);
    void sig_clickBtn3(TransferModel model);
    void sig_clickBtn4(TransferModel model);

protected:
    TransferModel m_model;
};
