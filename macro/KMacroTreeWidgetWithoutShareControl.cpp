/*
 * Picker variant of the tree control. It builds tick-box rows, connects no context menu, and on
 * each click toggles the clicked row's tick while keeping at most maxChecked rows ticked.
 * getCheckedFilePaths later collects the paths of the ticked rows in tree order.
 */
#include "macro/KMacroTreeWidgetWithoutShareControl.h"

#include "macro/KMacroTreeWidgetItemFileWithoutShare.h"

#include <QDebug>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

KMacroTreeWidgetItemFileWithoutShare *pickerRow(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Returns null for items whose widget is not a tick-box row.
    return qobject_cast<KMacroTreeWidgetItemFileWithoutShare *>(tree->itemWidget(item, 0));
}

} // namespace

KMacroTreeWidgetWithoutShareControl::KMacroTreeWidgetWithoutShareControl(QObject *owner, int limit)
    : KMacroTreeWidgetControl(nullptr), maxChecked(limit)
{
    Q_UNUSED(owner)
}

int KMacroTreeWidgetWithoutShareControl::getKMacroTreeWidgetItemType()
{
    return FileWithoutShare;
}

void KMacroTreeWidgetWithoutShareControl::connectRightButtonMenu()
{
}

void KMacroTreeWidgetWithoutShareControl::setItemBeChecked(KMacroTreeWidget *, QTreeWidgetItem *item,
                                                           int)
{
    // Ticks are counted before the toggle, and the first ticked row in tree order is remembered.
    int count = 0;
    KMacroTreeWidgetItemFileWithoutShare *firstChecked = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        KMacroTreeWidgetItemFileWithoutShare *row = pickerRow(tree, *it);
        if (row && row->isChecked()) {
            ++count;
            if (!firstChecked)
                firstChecked = row;
        }
    }
    KMacroTreeWidgetItemFileWithoutShare *clicked = pickerRow(tree, item);
    if (!clicked)
        return;
    clicked->setChecked();
    const int total = count + (clicked->isChecked() ? 1 : 0);
    qDebug() << "setItemBeChecked" << maxChecked << total;
    // With a limit of 3 and three rows ticked, ticking a fourth gives a total of 4, so the first
    // ticked row is unticked. Unticking can never exceed the limit, because count was already at
    // most maxChecked.
    if (total > maxChecked && firstChecked)
        firstChecked->setChecked();
}

QStringList KMacroTreeWidgetWithoutShareControl::getCheckedFilePaths() const
{
    QStringList paths;
    // Returns an empty list until a tree is set.
    if (!tree)
        return paths;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        KMacroTreeWidgetItemFileWithoutShare *row = pickerRow(tree, *it);
        if (row && row->isChecked())
            paths << row->path();
    }
    return paths;
}
