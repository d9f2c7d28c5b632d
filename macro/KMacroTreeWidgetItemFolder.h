#pragma once

#include "macro/KMacroTreeWidgetItem.h"

namespace Ui {
class KMacroTreeWidgetItemFolder;
}

// A folder of the library: a folder picture (its own for "默认文件夹") and its name, renamed
// in place.
class KMacroTreeWidgetItemFolder : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFolder(QWidget *parent = nullptr);
    ~KMacroTreeWidgetItemFolder() override;

public slots:
    void beginRename() override;
    void refreshText() override;
    void editingFinished();
    void textChange(const QString &text);

protected:
    KMacroTreeWidgetItemType rowType() const override { return Folder; }

private:
    Ui::KMacroTreeWidgetItemFolder *ui;
};
