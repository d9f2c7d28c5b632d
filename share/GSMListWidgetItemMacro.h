/*
 * Declares the shared-macro row, which supplies only its description, cut by pixel width, and its
 * name; the base does the rest.
 */
#pragma once

#include "share/GSMListWidgetItemShared.h"

#include <memory>

namespace Ui {
class GSMListWidgetItemMacro;
}

// A row of a shared macro.
class GSMListWidgetItemMacro : public GSMListWidgetItemShared
{
    Q_OBJECT
public:
    explicit GSMListWidgetItemMacro(QWidget *parent = nullptr);
    ~GSMListWidgetItemMacro() override;

protected:
    QString shownDescription() const override;
    void updateOwnUI() override;

private:
    std::unique_ptr<Ui::GSMListWidgetItemMacro> ui;
};
