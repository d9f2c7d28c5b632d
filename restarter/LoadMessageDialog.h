#pragma once

#include <QDialog>

#include <memory>

class QTimer;

namespace Restarter {

namespace Ui {
class LoadMessageDialog;
}

// The dark veil with the turning picture. Unlike the main program's overlay it never stops:
// it turns until the process ends.
class LoadMessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoadMessageDialog(QWidget *parent = nullptr);
    ~LoadMessageDialog() override;

public slots:
    void slot_StartLoadingDialog();
    void slot_StopLoadingDialog();

private slots:
    void transform();

private:
    std::unique_ptr<Ui::LoadMessageDialog> ui;
    int m_count = 0;
    QTimer *m_timer = nullptr;
};

} // namespace Restarter
