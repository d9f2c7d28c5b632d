#pragma once

#include "macro/KMacroTreeWidgetItemData.h"

#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class KMacroTreeWidget;
class KMacroTreeWidgetItem;
class QAction;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// The macro library on disk (one JSON file per macro, folders under
// "ConfigFiles/MacroFiles", "默认文件夹" always first) shown in a tree, with its context
// menu: new macro, new folder, rename, move, delete, share. Every change is done on disk at
// once and followed by a full rebuild of the tree. The control does not own the tree.
class KMacroTreeWidgetControl : public QObject
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetControl(QObject *parent = nullptr);
    ~KMacroTreeWidgetControl() override;

    void setTreeWidget(QTreeWidget *tree, bool reload);

    QString libraryRoot() const { return rootPath; }
    // The tree item and row of a library path, or none.
    QTreeWidgetItem *itemOfPath(const QString &path) const { return itemsByPath.value(path); }
    KMacroTreeWidgetItem *rowOfPath(const QString &path) const { return rowsByPath.value(path); }
    // The context menu after the last right click, or none before the first.
    QMenu *rightButtonMenu() const;

    static const QString DefaultFolderName;

signals:
    // A macro file was clicked (its path), a folder was clicked or the shown file went ("").
    void sigItemClicked(QString fullPath);

public slots:
    void slotAddMacro(QString rootDirPath);
    void reloadWidgetView(QString rootPath = QString(), QString selectFile = QString());

protected slots:
    void onSelectItem(QTreeWidgetItem *item, int column);
    void onRightClicked(QPoint pos);
    void onMoveMenutriggered(KMacroActionMoveFolderData data);
    void onAddItem(QFileInfo itemInfo);
    void onShareMacro(KMacroTreeWidgetItemData data);
    void onRename(KMacroTreeWidgetItemData data);
    void onDelete(QString fullPath);
    void onMkdir(QString fullPath);
    void onAddMacro(QString fullPath);
    virtual int getKMacroTreeWidgetItemType();
    virtual void connectRightButtonMenu();
    virtual void setItemBeChecked(KMacroTreeWidget *tree, QTreeWidgetItem *item, int column);

protected:
    QTreeWidget *tree = nullptr;
    QHash<QString, QTreeWidgetItem *> itemsByPath;
    QHash<QString, KMacroTreeWidgetItem *> rowsByPath;

private:
    void setupTreeWidget();
    void createMenus();
    void buildMoveMenu(QMenu *menu, const QString &folderPath);
    void scrollToPath(const QString &path);
    void beginRenameOf(const QString &path);
    bool moveFolder(const QString &source, const QString &destination);
    bool moveFile(const QString &source, const QString &destination);
    bool remakeContextFolder(const QString &path);
    void emptyEditorIfShownFileGone();
    QString defaultFolderPath() const;
    void attachRow(QTreeWidgetItem *item, QTreeWidgetItem *parent, KMacroTreeWidgetItem *row);

    QPointer<QMenu> contextMenu;
    QMenu *moveMenu = nullptr;
    QStringList expandedFolders;
    QString contextPath;
    QString selectedFile;
    QString rootPath;
    QAction *renameAction = nullptr;
    QAction *newMacroAction = nullptr;
    QAction *newFolderAction = nullptr;
    QAction *deleteAction = nullptr;
    // While the tree is rebuilt, rows wait here and join the tree at once at the end: a view
    // lays itself out again for every row widget it is given while it shows its items.
    bool rebuilding = false;
    QList<QTreeWidgetItem *> pendingTopLevel;
    QList<QPair<QTreeWidgetItem *, KMacroTreeWidgetItem *>> pendingRows;
};
