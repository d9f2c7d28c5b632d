#pragma once

#include "share/GSMListWidgetItem.h"

#include <memory>

namespace Ui {
class GSMListWidgetItemWithText;
}

// A row of the own configuration list: the name, renamed in place, and the buttons to share
// and delete. The factory configuration "默认配置" is shown without them.
class GSMListWidgetItemWithText : public GSMListWidgetItem
{
    Q_OBJECT
public:
    explicit GSMListWidgetItemWithText(QWidget *parent = nullptr);
    ~GSMListWidgetItemWithText() override;

    void updateUI() override;

private slots:
    void on_mSharedBtn_clicked();
    void on_mDeleteBtn_clicked();
    void on_mEditBtn_clicked();
    void on_titleTextEditFinish();
    void on_titleTextEdited(const QString &text);
    void on_returnPress();

private:
    // Puts the held name back and shows why the new one was refused.
    void refuseName(const QString &tip);

    std::unique_ptr<Ui::GSMListWidgetItemWithText> ui;
    bool m_renaming = false;
};
