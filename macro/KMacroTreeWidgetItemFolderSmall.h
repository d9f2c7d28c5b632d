#pragma once

#include "macro/KMacroTreeWidgetItem.h"

namespace Ui {
class KMacroTreeWidgetItemFolderSmall;
}

// A compact row with no behaviour; no control asks for it.
class KMacroTreeWidgetItemFolderSmall : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFolderSmall(QWidget *parent = nullptr);
    ~KMacroTreeWidgetItemFolderSmall() override;

public slots:
    void refreshText() override {}

protected:
    KMacroTreeWidgetItemType rowType() const override { return FolderSmall; }

private:
    Ui::KMacroTreeWidgetItemFolderSmall *ui;
};
