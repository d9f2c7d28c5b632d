#pragma once

#include "macro/KMacroTreeWidgetControl.h"

#include <QStringList>

// The macro picker of the key-setting dialog: the library as a tree of tick boxes, with no
// context menu, keeping at most maxChecked macros ticked (with 1 it behaves like radio
// buttons).
class KMacroTreeWidgetWithoutShareControl : public KMacroTreeWidgetControl
{
    Q_OBJECT

public:
    // The owner is not made the Qt parent: the creator keeps and frees the control.
    KMacroTreeWidgetWithoutShareControl(QObject *owner, int maxChecked);

    // Paths of the ticked macros, top to bottom (parents before children).
    QStringList getCheckedFilePaths() const;

protected slots:
    int getKMacroTreeWidgetItemType() override;
    void connectRightButtonMenu() override;
    void setItemBeChecked(KMacroTreeWidget *tree, QTreeWidgetItem *item, int column) override;

private:
    int maxChecked;
};
