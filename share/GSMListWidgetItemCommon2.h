/*
 * Declares the shared-configuration row, which supplies only its cut description and its name; the
 * base fills the shared columns and reports the buttons.
 */
#pragma once

#include "share/GSMListWidgetItemShared.h"

#include <memory>

namespace Ui {
class GSMListWidgetItemCommon2;
}

// A row of a shared configuration.
class GSMListWidgetItemCommon2 : public GSMListWidgetItemShared
{
    Q_OBJECT
public:
    explicit GSMListWidgetItemCommon2(QWidget *parent = nullptr);
    ~GSMListWidgetItemCommon2() override;

protected:
    QString shownDescription() const override;
    void updateOwnUI() override;

private:
    std::unique_ptr<Ui::GSMListWidgetItemCommon2> ui;
};
