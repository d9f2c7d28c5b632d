#pragma once

#include "macro/KMacroEditWidgetItem.h"

namespace Ui {
class KMacroEditWidgetItemDelay;
}

// Tile of a pause between two events, shown in the largest unit that fits and edited in
// place as a whole number of milliseconds.
class KMacroEditWidgetItemDelay : public KMacroEditWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroEditWidgetItemDelay(QWidget *parent = nullptr);
    ~KMacroEditWidgetItemDelay() override;

    static constexpr int MaxDelayMs = 864000000; // ten days

public slots:
    void refreshCaption() override;
    void beginEdit() override;
    void setSelected(bool selected) override;
    void slotEditFinish();

private:
    Ui::KMacroEditWidgetItemDelay *ui;
    bool editing = false;
};
