#pragma once

#include <QWidget>

namespace Ui {
class GSMBottomWidget2;
}

// Configuration part of the main window's bottom bar: the name of the selected configuration
// and the toggle that slides the list of the user's configurations in and out.
class GSMBottomWidget2 : public QWidget
{
    Q_OBJECT
public:
    explicit GSMBottomWidget2(QWidget *parent = nullptr);
    ~GSMBottomWidget2() override;

    // At most 20 bytes of local 8-bit text, then "...".
    void setConfigName(const QString &name);
    // Restyles the toggle and reports the state, also when it did not change.
    void setShareStatus(bool status);

signals:
    void sig_shareWidgetStatusChange(bool status);

private slots:
    void on_mBtn_clicked();

private:
    Ui::GSMBottomWidget2 *ui;
    bool m_shareStatus = false;
};
