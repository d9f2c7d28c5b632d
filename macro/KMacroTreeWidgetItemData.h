#pragma once

#include <QMetaType>
#include <QString>

// Kind of a row of the macro library tree.
enum KMacroTreeWidgetItemType : int {
    Folder = 1,
    FolderSmall = 2,
    File = 3,
    FileSmall = 4,
    FileWithoutShare = 5,
};

// One row: the absolute path of its folder or file, the name it shows and its kind.
struct KMacroTreeWidgetItemData
{
    QString path;
    QString name; // the folder's name, or the macro's "Name"
    KMacroTreeWidgetItemType type = File;
};

// A target of the "移动至" menu: a folder of the library ("/" names the root).
struct KMacroActionMoveFolderData
{
    QString path;
    QString name;
};

Q_DECLARE_METATYPE(KMacroTreeWidgetItemData)
Q_DECLARE_METATYPE(KMacroActionMoveFolderData)
