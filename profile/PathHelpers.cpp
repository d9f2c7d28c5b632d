/*
 * Builds every path of the program's folder tree from the application directory and a mouse type's
 * model word, and creates folders where a caller needs them. It also walks configuration folders
 * in number order. At start-up it clears leftovers of interrupted saves, gives nameless
 * configurations a name and installs missing factory files. prepareLocalFoldersAtStartup removes
 * stale saves before repairing names, and installMissingFactoryConfigs runs after it. Repairs hold
 * the JsonHandle file mutex, so they do not interleave with a store of the same file.
 */
#include "profile/PathHelpers.h"

#include "platform/AppDir.h"
#include "profile/DebugLog.h"
#include "profile/FactoryConfig.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/SystemIniPath.h"

#include <QDirIterator>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

const QString ConfigFilesName = QStringLiteral("ConfigFiles");
const QString MouseFileName = QStringLiteral("MouseFile");
const QString OriginalFileName = QStringLiteral("OriginalFile");
const QString LocalFileName = QStringLiteral("AFile");
const QString ConfigJsonFolder = QStringLiteral("AFile/ConfigJsonFile");
const QString PictureFolder = QStringLiteral("AFile/PictureFile");
const QString RecoverFileName = QStringLiteral("RecoverFile");
const QString PictureFileName = QStringLiteral("PictureFile");
const QString MacroFilesFolder = QStringLiteral("ConfigFiles/MacroFiles");
const QString DefaultMacroFolder = QStringLiteral("默认文件夹");
const QString PictureName = QStringLiteral("drawImage.BMP");

// Adds sub only when it is non-empty, so a caller passing an empty sub gets the base without a
// trailing slash.
QString join(const QString &base, const QString &sub)
{
    return sub.isEmpty() ? base : base + QLatin1Char('/') + sub;
}

// Number after "Config" in a base name, for the repair log only.
int configIdOfBaseName(const QString &baseName)
{
    if (!baseName.contains(QLatin1String("Config")))
        return -1;
    // Skips the six letters of "Config", so "Config12" gives 12; text that is not a number gives 0
    // through toInt.
    return baseName.mid(6).toInt();
}

} // namespace

QString getAppDirPath()
{
    return AppDir::path();
}

QString getConfigFilesPath()
{
    return getAppDirPath() + QLatin1Char('/') + ConfigFilesName;
}

QString getMouseFolderPath(int type, const QString &sub)
{
    // Example: type 0 with sub "AFile" gives <app>/ConfigFiles/MouseFile/osprey/AFile, because
    // unknown types take the word "osprey".
    return join(getConfigFilesPath() + QLatin1Char('/') + MouseFileName + QLatin1Char('/')
                    + getMouseModelName(type),
                sub);
}

QString currentConfigMouseLocalFilePath(int type)
{
    const QString path = getMouseFolderPath(type) + QLatin1Char('/') + LocalFileName;
    debugLog(QStringLiteral("currentConfigMouseLocalFilePath ") + path);
    return path;
}

QString getConfigFileName(int id)
{
    return QStringLiteral("Config") + QString::number(id) + QStringLiteral(".json");
}

QString configJsonFilePath(int id, int type, const QString &sub)
{
    return getMouseFolderPath(type, sub) + QStringLiteral("/Config") + QString::number(id)
           + QStringLiteral(".json");
}

QString currentConfigJsonFilePath(int type, int id)
{
    // Id 0 maps to OriginalFile/Config0.json and, for example, id 5 to
    // AFile/ConfigJsonFile/Config5.json. The folder is made first so a caller can write the file
    // at once.
    const QString folder = getMouseFolderPath(type, id == 0 ? OriginalFileName : ConfigJsonFolder);
    makeDirPath(folder);
    const QString path = folder + QLatin1Char('/') + getConfigFileName(id);
    debugLog(QStringLiteral("currentConfigJsonFilePath ") + path);
    return path;
}

QString getPictureFolderPath(int type, const QString &sub)
{
    return join(getMouseFolderPath(type, PictureFolder), sub);
}

QString currentPicturePath(int type, const QString &sub)
{
    const QString folder = getPictureFolderPath(type, sub);
    makeDirPath(folder);
    debugLog(QStringLiteral("currentPicturePath ") + folder);
    // The folder, not the file, is logged and created; the picture of every configuration carries
    // the same file name.
    return folder + QLatin1Char('/') + PictureName;
}

QString currentDefaultPicturePath(int type)
{
    // Factory pictures lie under RecoverFile/PictureFile/<model word>, outside the MouseFile tree,
    // and no folder is made for them.
    const QString path = getConfigFilesPath() + QLatin1Char('/') + RecoverFileName
                         + QLatin1Char('/') + PictureFileName + QLatin1Char('/')
                         + getMouseModelName(type) + QLatin1Char('/') + PictureName;
    debugLog(QStringLiteral("currentDefaultPicturePath ") + path);
    return path;
}

QString getMacroFilesPath(const QString &folder)
{
    return join(getAppDirPath() + QLatin1Char('/') + MacroFilesFolder, folder);
}

QString getLanguageQmFilePath(const QString &language)
{
    debugLog(QStringLiteral("getLanguageQmFilePath ") + language);
    return getAppDirPath() + QStringLiteral("/Language/translate_LyraDriver_") + language
           + QStringLiteral(".qm");
}

QString getDeviceName(int type)
{
    return getMouseModelName(type);
}

void foreachConfigFolderByType(int type, const FileVisitor &callback, const QString &sub)
{
    const QString folder = getMouseFolderPath(type, sub);
    debugLog(QStringLiteral("foreachConfigFolderByType ") + folder);
    if (!isDirExists(folder))
        return;
    // Only configurations: anything else beside them (the leftover of an interrupted save,
    // a file of the user's) would be listed as one more configuration. In the order of their
    // numbers, "Config2" before "Config10", as the list shows them whatever order the folder
    // gives: a rename or a switch rewrites a file and must not move it in the list.
    static const QRegularExpression numbered(QStringLiteral("^Config([0-9]{1,9})\\.json$"));
    struct Entry
    {
        qint64 number; // files without a number go after the numbered ones
        QFileInfo file;
    };
    std::vector<Entry> entries;
    // The listing is left unsorted because the order is set below; symbolic links are left out.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (!name.endsWith(QLatin1String(".json")))
            continue;
        const QRegularExpressionMatch match = numbered.match(name);
        // The pattern allows at most nine digits, so toLongLong cannot overflow; names that do not
        // match, such as "backup.json", get LLONG_MAX and sort last.
        entries.push_back({match.hasMatch() ? match.captured(1).toLongLong() : LLONG_MAX, file});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.number != b.number)
            return a.number < b.number;
        // Equal numbers, as among unnumbered files or "Config02" beside "Config2", fall back to
        // the file name, so the order does not depend on the listing.
        return a.file.fileName() < b.file.fileName();
    });
    for (const Entry &entry : entries) {
        bool goOn = true;
        // The callback may clear goOn to stop the walk after this file.
        callback(entry.file, goOn);
        if (!goOn)
            return;
    }
}

bool ensureConfigName(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    debugLog(QStringLiteral("检查文件是否含有 configname ") + path);
    // Held across read and write-back so a store writing the same file is not undone.
    QMutexLocker locker(&JsonHandle::fileMutex());
    bool isObject = false;
    QJsonObject object = JsonHandle::readJsonObject(path, &isObject);
    if (!isObject) {
        debugLog(QStringLiteral("配置内容错误（不是标准的json结构）:") + path);
        // A file that is not a JSON object is left untouched and counts as no failed write.
        return true;
    }
    if (object.contains(QStringLiteral("configName")))
        return true;
    const QString baseName = file.baseName();
    // Example: Config3.json without the key gets "configName": "Config3"; baseName stops at the
    // first dot.
    object.insert(QStringLiteral("configName"), baseName);
    const bool written = JsonHandle::writeJsonObject(path, object);
    debugLog(QStringLiteral("向文件添加 config id: ")
             + QString::number(configIdOfBaseName(baseName)));
    return written;
}

bool checkConfigNamesOfMouseType(int type)
{
    bool allWritten = true;
    foreachConfigFolderByType(
        type,
        [&](const QFileInfo &file, bool &) {
            if (!ensureConfigName(file))
                allWritten = false;
        },
        ConfigJsonFolder);
    return allWritten;
}

bool removeStaleSavesAtStartup()
{
    bool allRemoved = true;
    auto clean = [&allRemoved](const QString &dir, const QString &savedName) {
        if (!removeStaleSaveTemporaries(dir, savedName))
            allRemoved = false;
    };
    // There is one entry per model folder found on disk, not per known type, so folders of types
    // 13 to 17 are cleaned too.
    const QFileInfoList models = QDir(getConfigFilesPath() + QLatin1Char('/') + MouseFileName)
                                     .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &model : models) {
        const QString folder = model.absoluteFilePath();
        // Each second argument is a regular expression for the saved file name, hence the escaped
        // dots and the escaped picture name.
        clean(folder, QStringLiteral("MouseSetting\\.ini"));
        clean(join(folder, ConfigJsonFolder), QStringLiteral("Config[0-9]+\\.json"));
        const QFileInfoList pictures = QDir(join(folder, PictureFolder))
                                           .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        // Each configuration has its own picture sub-folder, so each one is cleaned separately.
        for (const QFileInfo &picture : pictures)
            clean(picture.absoluteFilePath(), QRegularExpression::escape(PictureName));
    }
    clean(QFileInfo(systemIniPath()).absolutePath(), QStringLiteral("system\\.ini"));
    // Every folder of the macro library: a macro file is saved where it lies.
    const QString library = getMacroFilesPath();
    if (isDirExists(library)) {
        const QString macroName = QStringLiteral(".+\\.json");
        clean(library, macroName);
        QDirIterator folders(library, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                             QDirIterator::Subdirectories);
        // Subdirectories walks nested folders at any depth, so macros in deeper folders are
        // covered as well as the library root cleaned above.
        while (folders.hasNext())
            clean(folders.next(), macroName);
    }
    return allRemoved;
}

bool checkLocalFilesAtStartup()
{
    // Computed first so that installMissingFactoryConfigs runs even when preparation failed; with
    // the operands of && swapped, a failed preparation would skip it.
    const bool prepared = prepareLocalFoldersAtStartup();
    return installMissingFactoryConfigs() && prepared;
}

bool prepareLocalFoldersAtStartup()
{
    const QString macroFolder = getMacroFilesPath(DefaultMacroFolder);
    // If the folder cannot be made, the cleaning and repairs that follow still run; the result
    // only turns false.
    const bool folderMade = makeDirPath(macroFolder);
    debugLog(QStringLiteral("确认存在 宏默认文件夹 ") + macroFolder);
    // Before anything reads the folders: no save of this run has started yet.
    bool allWritten = removeStaleSavesAtStartup();
    // Types 13 to 17 are repaired when such a mouse is opened; 0, 1 and 8 share one folder.
    for (int type = 0; type <= 12; ++type) {
        // A failed type does not end the loop; the remaining types are still repaired.
        if (!checkConfigNamesOfMouseType(type))
            allWritten = false;
    }
    return folderMade && allWritten;
}
