#pragma once

#include "macro/KMacroTreeWidgetItem.h"

namespace Ui {
class KMacroTreeWidgetItemFileSmall;
}

// A compact row with no behaviour; no control asks for it.
class KMacroTreeWidgetItemFileSmall : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFileSmall(QWidget *parent = nullptr);
    ~KMacroTreeWidgetItemFileSmall() override;

public slots:
    void refreshText() override {}

protected:
    KMacroTreeWidgetItemType rowType() const override { return FileSmall; }

private:
    Ui::KMacroTreeWidgetItemFileSmall *ui;
};
