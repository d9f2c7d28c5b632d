#pragma once

#include "macro/KMacroEditWidgetItem.h"

class QLabel;
class QLineEdit;

namespace Ui {
class KMacroEditWidgetItemCoordinate;
}

// Tile of a cursor position, edited in place; X and Y are centred by the width of their value.
class KMacroEditWidgetItemCoordinate : public KMacroEditWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroEditWidgetItemCoordinate(QWidget *parent = nullptr);
    ~KMacroEditWidgetItemCoordinate() override;

public slots:
    void refreshCaption() override;
    void beginEdit() override;
    void setSelected(bool selected) override;
    void slotEditFinish();
    void returnPressed();
    void textChanged(const QString &str);

private:
    void centreField(QLabel *label, QLineEdit *field, int value);

    Ui::KMacroEditWidgetItemCoordinate *ui;
};
