// Macro library operations on disk: new macro, new folder, rename, move, delete, share.
#include "macro/KMacroTreeWidgetControl.h"

#include "macro/KMacroTreeWidgetItem.h"
#include "macro/MacroNameRules.h"
#include "profile/FileHelpers.h"
#include "profile/stores/MouseMacroControl.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTreeWidget>

namespace {

constexpr int MaxNewMacroNumber = 198;
constexpr int MaxNewFolderNumber = 998;
constexpr int MaxFreeNameNumber = 9998;

const QString NewMacroName = QStringLiteral("新建宏");
const QString NewFolderName = QStringLiteral("新文件夹");

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A moved file that meets a file of the same name takes the first free name "m0.json" to
// "m9998.json" (the part of its name before ".json", a number, ".json"). Empty when all are
// taken: the move is then refused rather than replacing anything. `planned` holds the
// names other files of the same move will take.
bool isTaken(const QString &path, const QStringList &planned)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink() || planned.contains(path);
}

QString freeDestination(const QString &destination, const QStringList &planned = QStringList())
{
    if (!isTaken(destination, planned))
        return destination;
    const int slash = destination.lastIndexOf(QLatin1Char('/'));
    const QString folder = destination.left(slash + 1);
    const QString fileName = destination.mid(slash + 1);
    const int dot = fileName.indexOf(QLatin1String(".json"));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    for (int i = 0; i <= MaxFreeNameNumber; ++i) {
        const QString candidate = folder + stem + QString::number(i) + QStringLiteral(".json");
        if (!isTaken(candidate, planned))
            return candidate;
    }
    return QString();
}

// Copies planned file pairs; on the first failure removes what was copied and says so.
bool copyAll(const QList<QPair<QString, QString>> &copies)
{
    QStringList done;
    for (const auto &copy : copies) {
        if (!copyFileToDir(QFileInfo(copy.first), QFileInfo(copy.second), false)) {
            qDebug() << "error: 复制失败" << copy.first << copy.second;
            for (const QString &file : qAsConst(done))
                removeFileIfExists(QFileInfo(file));
            return false;
        }
        done << copy.second;
    }
    return true;
}

} // namespace

// ---- moving --------------------------------------------------------------------------------

void KMacroTreeWidgetControl::onMoveMenutriggered(KMacroActionMoveFolderData data)
{
    if (contextMenu)
        contextMenu->close();
    if (contextPath.isEmpty())
        return;
    const QString source = contextPath;
    if (data.path == source) {
        qDebug() << "warning: 路径相同" << data.path << source;
        return;
    }
    if (data.path.startsWith(source + QLatin1Char('/'))) {
        qDebug() << "error: 父文件夹不允许复制到子文件夹中";
        return;
    }
    const QString destination = data.path + QLatin1Char('/') + lastComponent(source);
    if (QFileInfo(source).isDir()) {
        if (destination == source)
            return;
        moveFolder(source, destination);
    } else {
        if (destination == source) {
            qDebug() << "文件相同";
            return;
        }
        moveFile(source, destination);
    }
    emptyEditorIfShownFileGone();
    reloadWidgetView(rootPath, QString());
}

bool KMacroTreeWidgetControl::moveFile(const QString &source, const QString &destination)
{
    const QString target = freeDestination(destination);
    if (target.isEmpty()) {
        qDebug() << "error: 文件名获取失败" << destination;
        return false;
    }
    if (!copyAll({{source, target}}))
        return false;
    return removeFileIfExists(QFileInfo(source));
}

bool KMacroTreeWidgetControl::moveFolder(const QString &source, const QString &destination)
{
    // A folder of the same name at the target is merged into: files that meet one of the same
    // name take a free name, as moved files do. Everything is planned before anything is
    // written, and the source goes only after every file arrived.
    QStringList folders{destination};
    foreachDirectory(
        QDir(source),
        [&](const QDir &dir, bool &) {
            folders << destination + dir.absolutePath().mid(source.size());
        },
        true);
    QList<QPair<QString, QString>> copies;
    QStringList planned;
    bool complete = true;
    foreachFile(
        QDir(source),
        [&](const QFileInfo &file, bool &goOn) {
            const QString target =
                freeDestination(destination + file.absoluteFilePath().mid(source.size()), planned);
            if (target.isEmpty()) {
                qDebug() << "error: 文件名获取失败" << file.absoluteFilePath();
                complete = false;
                goOn = false;
                return;
            }
            planned << target;
            copies << qMakePair(file.absoluteFilePath(), target);
        },
        true);
    if (!complete)
        return false;
    for (const QString &folder : qAsConst(folders)) {
        if (!makeDirPath(folder) || !isDirExists(folder)) {
            qDebug() << "error: 创建文件夹失败" << folder;
            return false;
        }
    }
    if (!copyAll(copies))
        return false;
    return removeDirectory(source);
}

// ---- new macros and folders ----------------------------------------------------------------

// The folder of the menu went meanwhile (deleted outside the program): make it again, so
// that the new macro or folder can go in once more.
bool KMacroTreeWidgetControl::remakeContextFolder(const QString &path)
{
    return path == contextPath && makeDirPath(path) && isDirExists(path);
}

void KMacroTreeWidgetControl::slotAddMacro(QString rootDirPath)
{
    if (rootDirPath.isEmpty())
        onAddMacro(rootPath);
    else if (isDirExists(rootDirPath))
        onAddMacro(rootDirPath);
}

void KMacroTreeWidgetControl::onAddMacro(QString fullPath)
{
    if (fullPath.isEmpty())
        fullPath = rootPath;
    if (!isDirExists(fullPath)) {
        if (remakeContextFolder(fullPath))
            onAddMacro(fullPath);
        return;
    }
    QString name;
    QString file;
    for (int n = 1; n <= MaxNewMacroNumber; ++n) {
        const QString candidate = fullPath + QLatin1Char('/') + NewMacroName + QString::number(n)
                                  + QStringLiteral(".json");
        if (!QFileInfo::exists(candidate)) {
            name = NewMacroName + QString::number(n);
            file = candidate;
            break;
        }
    }
    if (file.isEmpty()) {
        qDebug() << "error: 文件名获取失败" << fullPath;
        return;
    }
    const QJsonObject macro{{QStringLiteral("Name"), name},
                            {QStringLiteral("IgnoreDelayTime"), 0},
                            {QStringLiteral("RepeatTimes"), 1},
                            {QStringLiteral("MacroType"), 0}};
    // Written whole or not at all: an empty file would be listed as a macro that cannot be
    // read.
    if (!writeFile(QFileInfo(file), QJsonDocument(macro).toJson(QJsonDocument::Indented), true)) {
        qDebug() << "error 写入文件失败" << file;
        GSMWidgetTipsCtl::instance().showTips(tr("文件写入失败"), GSMDialogTipsFail, 2000);
        return;
    }
    reloadWidgetView(rootPath, QString());
    scrollToPath(file);
    beginRenameOf(file);
}

void KMacroTreeWidgetControl::onMkdir(QString fullPath)
{
    if (fullPath.isEmpty())
        fullPath = rootPath;
    if (!isDirExists(fullPath)) {
        if (remakeContextFolder(fullPath))
            onMkdir(fullPath);
        else
            reloadWidgetView(rootPath, QString());
        return;
    }
    QString folder;
    for (int n = 1; n <= MaxNewFolderNumber; ++n) {
        folder = fullPath + QLatin1Char('/') + NewFolderName + QString::number(n);
        if (!QFileInfo::exists(folder))
            break;
    }
    makeDirPath(folder);
    reloadWidgetView(rootPath, QString());
    scrollToPath(folder);
    beginRenameOf(folder);
}

// ---- rename, delete, share -----------------------------------------------------------------

void KMacroTreeWidgetControl::onRename(KMacroTreeWidgetItemData data)
{
    const QFileInfo info(data.path);
    QString newPath = data.path;
    if (data.type == Folder && info.isDir()) {
        if (!renameFileOrDir(data.path, data.name))
            qDebug() << "重命名失败" << data.path << data.name;
        else
            newPath = info.absolutePath() + QLatin1Char('/') + data.name;
    } else if (data.type != Folder && info.isFile()) {
        if (!writeMacroName(data.path, data.name))
            qDebug() << "重命名失败" << data.path << data.name;
    } else {
        return;
    }
    emptyEditorIfShownFileGone();
    reloadWidgetView(rootPath, QString());
    scrollToPath(newPath);
}

void KMacroTreeWidgetControl::onDelete(QString fullPath)
{
    // The root and the default folder are never offered for deletion.
    if (fullPath.isEmpty() || fullPath == rootPath || fullPath == defaultFolderPath())
        return;
    if (isDirExists(fullPath))
        removeDirectory(fullPath);
    else
        removeFileIfExists(QFileInfo(fullPath));
    emptyEditorIfShownFileGone();
    reloadWidgetView(rootPath, QString());
    if (!expandedFolders.isEmpty())
        scrollToPath(expandedFolders.last());
}

// The editor saves to the path it was given: once the file is no longer there (deleted,
// moved, or its folder deleted, renamed or moved), it empties rather than show edits that
// cannot be saved.
void KMacroTreeWidgetControl::emptyEditorIfShownFileGone()
{
    if (selectedFile.isEmpty() || QFileInfo(selectedFile).isFile())
        return;
    selectedFile.clear();
    emit sigItemClicked(QString());
}

void KMacroTreeWidgetControl::onShareMacro(KMacroTreeWidgetItemData data)
{
    qDebug() << "分享宏文件" << data.path;
    if (data.name.size() <= MaxMacroNameLength)
        MouseMacroControl::instance()->shareMacroFile(data.path);
    else
        GSMWidgetTipsCtl::instance().showTips(tr("限制最大名称8个字符"), GSMDialogTipsFail, 2000);
}
