#pragma once

#include "macro/KMacroTreeWidgetItem.h"

namespace Ui {
class KMacroTreeWidgetItemFile;
}

// A macro file of the library: its "Name", renamed in place, and a share button.
class KMacroTreeWidgetItemFile : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFile(QWidget *parent = nullptr);
    ~KMacroTreeWidgetItemFile() override;

public slots:
    void beginRename() override;
    void placeShareButton(int x, int y) override;
    void refreshText() override;
    void on_mShareBtn_clicked();
    void editingFinished();
    void textChange(const QString &text);

protected:
    KMacroTreeWidgetItemType rowType() const override { return File; }

private:
    Ui::KMacroTreeWidgetItemFile *ui;
};
