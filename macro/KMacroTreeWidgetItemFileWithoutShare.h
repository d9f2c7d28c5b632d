#pragma once

#include "macro/KMacroTreeWidgetItem.h"

namespace Ui {
class KMacroTreeWidgetItemFileWithoutShare;
}

// A macro of the picker: a tick box with the macro's "Name". Clicks on the box and the start
// of the name pass through to the tree, whose click handling changes the tick.
class KMacroTreeWidgetItemFileWithoutShare : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFileWithoutShare(QWidget *parent = nullptr);
    ~KMacroTreeWidgetItemFileWithoutShare() override;

    bool isChecked() const;
    QString path() const { return mData.path; }

public slots:
    void refreshText() override;
    // Toggles the tick.
    void setChecked();

protected:
    KMacroTreeWidgetItemType rowType() const override { return FileWithoutShare; }

private:
    Ui::KMacroTreeWidgetItemFileWithoutShare *ui;
};
