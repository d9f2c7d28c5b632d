#pragma once

#include "share/GSMListWidgetItemShared.h"

#include <memory>

class KWebImage;

namespace Ui {
class GSMListWidgetItemOLED;
}

// A row of a shared OLED picture: its preview picture instead of a name.
class GSMListWidgetItemOLED : public GSMListWidgetItemShared
{
    Q_OBJECT
public:
    explicit GSMListWidgetItemOLED(QWidget *parent = nullptr);
    ~GSMListWidgetItemOLED() override;

protected:
    QString shownDescription() const override;
    void updateOwnUI() override;

private:
    std::unique_ptr<Ui::GSMListWidgetItemOLED> ui;
    KWebImage *m_webImage = nullptr; // Qt child, made on the first fill and reused
};
