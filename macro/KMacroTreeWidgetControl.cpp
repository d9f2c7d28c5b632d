// Macro library tree: binding, rebuilding, rows, clicks and the context menu. The operations
// on disk are in KMacroTreeWidgetControlOps.cpp.
#include "macro/KMacroTreeWidgetControl.h"

#include "macro/KMacroActionMoveFolder.h"
#include "macro/KMacroMenuMoveFolder.h"
#include "macro/KMacroTreeWidget.h"
#include "macro/KMacroTreeWidgetItem.h"
#include "macro/MacroNameRules.h"
#include "macro/MacroRegistration.h"
#include "macro/MacroResources.h"
#include "profile/FileHelpers.h"
#include "profile/PathHelpers.h"

#include <QAction>
#include <QDebug>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

// reloadWidgetView creates this folder if it is missing and adds it first. The context menu offers
// no rename, delete or move for it.
const QString KMacroTreeWidgetControl::DefaultFolderName = QStringLiteral("默认文件夹");

namespace {

constexpr int ShareButtonRight = 330;
// Share buttons of nested macros move left by this much per folder level. For example, depth 2
// gives x = 330 − 40 = 290.
constexpr int ShareButtonIndent = 20;
constexpr int ShareButtonTop = 8;

} // namespace

KMacroTreeWidgetControl::KMacroTreeWidgetControl(QObject *parent)
    : QObject(parent), rootPath(getMacroFilesPath())
{
    // Runs once for each control constructed.
    registerMacroLibrary();
    qDebug() << "+ KMacroTreeWidgetControl";
}

KMacroTreeWidgetControl::~KMacroTreeWidgetControl()
{
    qDebug() << "- KMacroTreeWidgetControl";
    // The move menu and the actions have no parent and are freed here; contextMenu is owned by the
    // tree. If createMenus never ran, these are null and the deletes do nothing.
    delete moveMenu;
    delete renameAction;
    delete newMacroAction;
    delete newFolderAction;
    delete deleteAction;
}

QMenu *KMacroTreeWidgetControl::rightButtonMenu() const
{
    return contextMenu;
}

QString KMacroTreeWidgetControl::defaultFolderPath() const
{
    return rootPath + QLatin1Char('/') + DefaultFolderName;
}

void KMacroTreeWidgetControl::setTreeWidget(QTreeWidget *newTree, bool reload)
{
    tree = newTree;
    setupTreeWidget();
    // With reload false, the tree stays empty until reloadWidgetView is called.
    if (reload)
        reloadWidgetView(QString(), QString());
}

void KMacroTreeWidgetControl::setupTreeWidget()
{
    if (!tree)
        return;
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    tree->setColumnCount(1);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QTreeWidget::itemClicked, this, &KMacroTreeWidgetControl::onSelectItem);
    connectRightButtonMenu();
    // Expanded folders are remembered by path, so a rebuild, which recreates every item, can
    // reopen them. Items missing from itemsByPath give an empty path and are ignored.
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const QString path = itemsByPath.key(item);
        if (!path.isEmpty() && !expandedFolders.contains(path))
            expandedFolders.append(path);
    });
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        // An empty or unknown path makes removeOne change nothing.
        expandedFolders.removeOne(itemsByPath.key(item));
    });
}

void KMacroTreeWidgetControl::connectRightButtonMenu()
{
    connect(tree, &QWidget::customContextMenuRequested, this, &KMacroTreeWidgetControl::onRightClicked);
}

int KMacroTreeWidgetControl::getKMacroTreeWidgetItemType()
{
    // Row type that onAddItem passes to createItemWidget for macro files.
    return File;
}

// Does nothing here; onSelectItem calls it after every click on a file.
void KMacroTreeWidgetControl::setItemBeChecked(KMacroTreeWidget *, QTreeWidgetItem *, int)
{
}

// ---- rebuilding ----------------------------------------------------------------------------

void KMacroTreeWidgetControl::reloadWidgetView(QString newRootPath, QString selectFile)
{
    if (!tree) {
        qDebug() << "error: 未设置Widget";
        return;
    }
    // An empty root falls back to the macro files path, as on the first load from setTreeWidget.
    if (newRootPath.isEmpty())
        newRootPath = getMacroFilesPath();

    // Row widgets are children of the viewport; while it is hidden, deleting and adding them
    // does not work out the visible region against every sibling, which made a big library
    // slow to rebuild.
    QWidget *viewport = tree->viewport();
    const bool viewportShown = !viewport->isHidden();
    // The viewport's previous visibility is restored once every item and row has been placed.
    viewport->hide();

    // The maps are emptied before tree->clear deletes the items, so no stale item pointers remain.
    // contextPath is dropped for the same reason.
    contextPath.clear();
    itemsByPath.clear();
    rowsByPath.clear();
    tree->clear();
    rootPath = newRootPath;

    // While this flag is set, attachRow queues top-level items and row widgets instead of
    // inserting each one at once.
    rebuilding = true;
    const QString defaultFolder = defaultFolderPath();
    if (!isDirExists(defaultFolder))
        makeDirPath(defaultFolder);
    // Added before the scan so it becomes the first top-level item. The walk below also skips it
    // by name.
    onAddItem(QFileInfo(defaultFolder));
    // All folders are added before any file, so each macro's parent folder item is already in
    // itemsByPath.
    foreachDirectory(
        QDir(rootPath),
        [this](const QDir &dir, bool &) {
            if (dir.dirName() != DefaultFolderName)
                onAddItem(QFileInfo(dir.absolutePath()));
        },
        true);
    // Macros only: the leftover of a save that was cut off ("m.json.rMvQtC") or a file of
    // the user's is no macro.
    foreachFile(
        QDir(rootPath),
        [this](const QFileInfo &file, bool &) {
            if (file.fileName().endsWith(QLatin1String(".json")))
                onAddItem(file);
        },
        true);
    // The flag is cleared first, then top-level items go in with one call. Row widgets are set
    // only after their items are in the tree.
    rebuilding = false;
    tree->addTopLevelItems(pendingTopLevel);
    for (const auto &pending : qAsConst(pendingRows))
        tree->setItemWidget(pending.first, 0, pending.second);
    pendingTopLevel.clear();
    pendingRows.clear();
    viewport->setVisible(viewportShown);

    for (const QString &folder : qAsConst(expandedFolders)) {
        if (QTreeWidgetItem *item = itemsByPath.value(folder))
            item->setExpanded(true);
    }
    // The selected file becomes the current item, and the view scrolls to the bottom rather than
    // to that item.
    if (!selectFile.isEmpty()) {
        if (QTreeWidgetItem *item = itemsByPath.value(selectFile)) {
            tree->setCurrentItem(item);
            tree->scrollToBottom();
        }
    }
}

void KMacroTreeWidgetControl::onAddItem(QFileInfo itemInfo)
{
    const QString path = itemInfo.absoluteFilePath();
    // Example: /m/A/x.json gives /m/A. Any top-level entry gets rootPath here.
    const QString parentPath = path.left(path.lastIndexOf(QLatin1Char('/')));
    QTreeWidgetItem *item = nullptr;
    KMacroTreeWidgetItem *row = nullptr;

    if (itemInfo.isDir()) {
        if (itemInfo.fileName() == QLatin1String(".") || itemInfo.fileName() == QLatin1String("..")) {
            qDebug() << "文件夹名称" << itemInfo.fileName();
            return;
        }
        // The root itself and folders already added are skipped, so the default folder is not
        // added twice.
        if (path == rootPath || itemsByPath.contains(path))
            return;
        QTreeWidgetItem *parent = nullptr;
        // A nested folder whose parent item is missing is dropped. A top-level folder needs no
        // parent item.
        if (parentPath != rootPath) {
            parent = itemsByPath.value(parentPath);
            if (!parent)
                return;
        }
        item = new QTreeWidgetItem;
        // attachRow runs twice per item: first without a row to place the item, then with the row
        // once its size is known.
        attachRow(item, parent, nullptr);
        row = createItemWidget(Folder, {path, itemInfo.baseName(), Folder});
        // Queued: a rename rebuilds the tree, which deletes the row that asked for it.
        connect(row, &KMacroTreeWidgetItem::sig_item2, this, &KMacroTreeWidgetControl::onRename,
                Qt::QueuedConnection);
    } else if (itemInfo.isFile()) {
        item = new QTreeWidgetItem;
        attachRow(item, itemsByPath.value(parentPath), nullptr);
        const QString name = readMacroName(path);
        // A macro whose name cannot be read, or whose row is not created, keeps a bare item with
        // no row. It is still mapped by path, so lookups find it.
        if (name.isEmpty()) {
            qDebug() << "Json文件名读取失败" << path;
            itemsByPath.insert(path, item);
            return;
        }
        row = createItemWidget(getKMacroTreeWidgetItemType(), {path, name, File});
        if (!row) {
            itemsByPath.insert(path, item);
            return;
        }
        connect(row, &KMacroTreeWidgetItem::sig_item1, this, &KMacroTreeWidgetControl::onShareMacro,
                Qt::QueuedConnection);
        connect(row, &KMacroTreeWidgetItem::sig_item2, this, &KMacroTreeWidgetControl::onRename,
                Qt::QueuedConnection);
        // Depth counts the slashes after the root: root/a.json is 0, and root/F/a.json is 1, which
        // puts the share button at x = 310.
        const int depth = path.mid(rootPath.size() + 1).count(QLatin1Char('/'));
        if (depth > 0)
            row->placeShareButton(ShareButtonRight - ShareButtonIndent * depth, ShareButtonTop);
    } else {
        return;
    }
    // The item's height follows the row widget's size.
    item->setSizeHint(0, row->size());
    attachRow(item, nullptr, row);
    itemsByPath.insert(path, item);
    rowsByPath.insert(path, row);
}

// Places a new item under its parent (top level without one), or gives an item its row.
void KMacroTreeWidgetControl::attachRow(QTreeWidgetItem *item, QTreeWidgetItem *parent,
                                        KMacroTreeWidgetItem *row)
{
    if (row) {
        if (rebuilding)
            pendingRows.append(qMakePair(item, row));
        else
            tree->setItemWidget(item, 0, row);
        return;
    }
    if (parent)
        parent->addChild(item);
    else if (rebuilding)
        pendingTopLevel.append(item);
    else
        tree->addTopLevelItem(item);
}

// ---- clicks and the context menu ------------------------------------------------------------

void KMacroTreeWidgetControl::onSelectItem(QTreeWidgetItem *item, int column)
{
    // Reverse lookup by item; an item missing from the map gives an empty path.
    const QString path = itemsByPath.key(item);
    if (path.isEmpty()) {
        qDebug() << "文件名获取失败" << item;
        return;
    }
    // A click on a folder reports an empty path and leaves selectedFile unchanged.
    if (QFileInfo(path).isFile()) {
        selectedFile = path;
        emit sigItemClicked(path);
        qDebug() << " 单击Item " << column << path;
        setItemBeChecked(qobject_cast<KMacroTreeWidget *>(tree), item, column);
    } else {
        emit sigItemClicked(QString());
    }
}

void KMacroTreeWidgetControl::createMenus()
{
    // Created lazily on the first right click, with the tree bound at that time as its parent.
    contextMenu = new QMenu(tree);
    moveMenu = new QMenu(tr("移动至"));
    loadMacroTreeStyleSheet(contextMenu);
    loadMacroTreeStyleSheet(moveMenu);
    renameAction = new QAction(tr("重命名"));
    newMacroAction = new QAction(tr("新建宏"));
    newFolderAction = new QAction(tr("新建文件夹"));
    deleteAction = new QAction(tr("删除"));
    // Each action works on contextPath, which onRightClicked sets before the menu is shown.
    connect(renameAction, &QAction::triggered, this, [this] {
        qDebug() << "reNameAction item " << contextPath;
        beginRenameOf(contextPath);
    });
    connect(newMacroAction, &QAction::triggered, this, [this] {
        qDebug() << "mkMacroAction item " << contextPath;
        onAddMacro(contextPath);
    });
    connect(newFolderAction, &QAction::triggered, this, [this] {
        qDebug() << "mkDirAction item " << contextPath;
        onMkdir(contextPath);
    });
    connect(deleteAction, &QAction::triggered, this, [this] {
        qDebug() << "delete item " << contextPath;
        onDelete(contextPath);
    });
}

void KMacroTreeWidgetControl::onRightClicked(QPoint pos)
{
    QTreeWidgetItem *item = tree->itemAt(pos);
    // An item missing from the map gives an empty path and is treated like a click on empty space.
    contextPath = item ? itemsByPath.key(item) : QString();
    if (!contextMenu)
        createMenus();
    contextMenu->clear();
    // Submenus of the last build are children of the move menu.
    qDeleteAll(moveMenu->findChildren<KMacroMenuMoveFolder *>(QString(), Qt::FindDirectChildrenOnly));
    moveMenu->clear();
    // The move menu is rebuilt from disk on every right click, so it always lists the current
    // folders.
    buildMoveMenu(moveMenu, rootPath);

    // Clicking empty space targets the root. The default folder only accepts new entries. Other
    // folders get every action plus the move menu. Macro files get rename, delete and move.
    if (contextPath.isEmpty()) {
        contextPath = rootPath;
        contextMenu->addActions({newMacroAction, newFolderAction});
    } else if (contextPath == defaultFolderPath()) {
        contextMenu->addActions({newMacroAction, newFolderAction});
    } else if (QFileInfo(contextPath).isDir()) {
        contextMenu->addActions({renameAction, newMacroAction, newFolderAction, deleteAction});
        contextMenu->addMenu(moveMenu);
    } else {
        contextMenu->addActions({renameAction, deleteAction});
        contextMenu->addMenu(moveMenu);
    }
    // pos is in viewport coordinates, the same ones itemAt used above.
    contextMenu->popup(tree->viewport()->mapToGlobal(pos));
}

void KMacroTreeWidgetControl::buildMoveMenu(QMenu *menu, const QString &folderPath)
{
    const auto addTarget = [this, menu](const QString &path, const QString &name) {
        auto *action = new KMacroActionMoveFolder;
        action->setParent(menu);
        action->setData({path, name});
        connect(action, &KMacroActionMoveFolder::sigTriggered, this,
                &KMacroTreeWidgetControl::onMoveMenutriggered);
        menu->addAction(action);
    };
    // Only the top level offers the root itself, with the title "/".
    if (folderPath == rootPath)
        addTarget(rootPath, QStringLiteral("/"));
    foreachDirectory(
        QDir(folderPath),
        [&](const QDir &dir, bool &) {
            const QString path = dir.absolutePath();
            bool hasSubFolders = false;
            // Stops at the first subfolder found, because only whether one exists matters.
            foreachDirectory(dir, [&](const QDir &, bool &goOn) { hasSubFolders = true; goOn = false; }, false);
            // A folder without subfolders becomes a plain action. One with subfolders becomes a
            // submenu, where releasing on empty space picks the folder itself; it is filled by
            // recursing into the folder.
            if (!hasSubFolders) {
                addTarget(path, dir.dirName());
                return;
            }
            auto *sub = new KMacroMenuMoveFolder(menu);
            sub->setData({path, dir.dirName()});
            connect(sub, &KMacroMenuMoveFolder::sigTriggered, this,
                    &KMacroTreeWidgetControl::onMoveMenutriggered);
            menu->addMenu(sub);
            buildMoveMenu(sub, path);
        },
        false);
}

void KMacroTreeWidgetControl::scrollToPath(const QString &path)
{
    // Paths with no item do nothing.
    if (QTreeWidgetItem *item = itemsByPath.value(path))
        tree->scrollToItem(item);
}

void KMacroTreeWidgetControl::beginRenameOf(const QString &path)
{
    // Only paths with a row can be renamed, so the root and macros whose name could not be read
    // are ignored.
    if (KMacroTreeWidgetItem *row = rowsByPath.value(path))
        row->beginRename();
}
