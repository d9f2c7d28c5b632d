/*
 * Builds the widget for one tree line. createItemWidget picks the row class from a type number,
 * and setData stores the row's data and redraws it through refreshText, which each row class
 * defines.
 */
#include "macro/KMacroTreeWidgetItem.h"

#include "macro/KMacroTreeWidgetItemFile.h"
#include "macro/KMacroTreeWidgetItemFileSmall.h"
#include "macro/KMacroTreeWidgetItemFileWithoutShare.h"
#include "macro/KMacroTreeWidgetItemFolder.h"
#include "macro/KMacroTreeWidgetItemFolderSmall.h"

#include <QDebug>

KMacroTreeWidgetItem::KMacroTreeWidgetItem(QWidget *parent) : QWidget(parent)
{
}

KMacroTreeWidgetItem::~KMacroTreeWidgetItem()
{
    qDebug() << " - KMacroTreeWidgetItem";
}

void KMacroTreeWidgetItem::setData(const QString &path, const QString &name,
                                   KMacroTreeWidgetItemType type)
{
    // The type argument is ignored, because the row's class decides its type through rowType. A
    // FileWithoutShare row given data of type File still reports FileWithoutShare from data().
    Q_UNUSED(type)
    mData.path = path;
    mData.name = name;
    mData.type = rowType();
    refreshText();
}

KMacroTreeWidgetItem *createItemWidget(int type, const KMacroTreeWidgetItemData &data)
{
    KMacroTreeWidgetItem *row = nullptr;
    switch (type) {
    case Folder:
        row = new KMacroTreeWidgetItemFolder;
        break;
    case FolderSmall:
        row = new KMacroTreeWidgetItemFolderSmall;
        break;
    case File:
        row = new KMacroTreeWidgetItemFile;
        break;
    case FileSmall:
        row = new KMacroTreeWidgetItemFileSmall;
        break;
    case FileWithoutShare:
        row = new KMacroTreeWidgetItemFileWithoutShare;
        break;
    // Type numbers outside 1 to 5 give a null row, so callers must check the result.
    default:
        return nullptr;
    }
    row->setData(data.path, data.name, data.type);
    return row;
}
