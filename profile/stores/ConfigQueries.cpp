/*
 * Answers questions about the configuration JSON files in a mouse type's folder: free ids, names,
 * ids by name and whether files exist. It also reads and writes one such file. Lookups walk the
 * folder with walkConfigFiles and read each file's configName; files are named "Config<id>.json".
 */
#include "profile/stores/ConfigQueries.h"

#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/stores/StoreCommon.h"

namespace {

const QString ConfigSub = QStringLiteral("AFile/ConfigJsonFile");
const QString KeyConfigName = QStringLiteral("configName");

// Walks the files of the sub-folder until `visit` returns false.
template <typename Visit>
void walkConfigFiles(int type, const QString &sub, Visit visit)
{
    foreachConfigFolderByType(
        type, [&](const QFileInfo &file, bool &goOn) { goOn = visit(file); }, sub);
}

} // namespace

int getNextConfigId(int type)
{
    // Returns the lowest free id from 1 to MaxConfigId, so with Config1 and Config3 present it
    // gives 2. It returns -1 when every id is taken.
    for (int id = 1; id <= MaxConfigId; ++id) {
        if (!QFileInfo(configJsonFilePath(id, type, ConfigSub)).isFile())
            return id;
    }
    return -1;
}

QStringList getConfigNameList(int type)
{
    QStringList names;
    walkConfigFiles(type, ConfigSub, [&](const QFileInfo &file) {
        // A file without a configName adds an empty string, so the list keeps one entry per file.
        names.append(readConfigJsonObject(file.absoluteFilePath()).value(KeyConfigName).toString());
        return true;
    });
    return names;
}

QString getConfigNameFromFile(const QString &path)
{
    return readJsonFileText(path, KeyConfigName);
}

QString getConfigNameById(int id, int type, const QString &sub)
{
    const QString path = configJsonFilePath(id, type, sub);
    if (!QFileInfo(path).isFile())
        return QString();
    return getConfigNameFromFile(path);
}

int getConfigIdByName(int type, const QString &sub, const QString &name)
{
    int found = -1;
    walkConfigFiles(type, sub, [&](const QFileInfo &file) {
        const QString fileName =
            readConfigJsonObject(file.absoluteFilePath()).value(KeyConfigName).toString();
        // An empty name never matches, and the first file with the name ends the walk.
        if (fileName.isEmpty() || fileName != name)
            return true;
        found = getConfigIdFromFileName(file.baseName());
        return false;
    });
    return found;
}

int getConfigIdFromFileName(const QString &baseName)
{
    if (!baseName.contains(QLatin1String("Config"))) {
        debugLog(QStringLiteral("文件名不包含Config ") + baseName);
        return -1;
    }
    // Takes what follows the first six characters, so "Config12" gives 12, and a remainder that is
    // not a number gives 0.
    return baseName.mid(6).toInt();
}

bool isConfigNameExists(const QString &name, int type, const QString &sub)
{
    if (name.isEmpty())
        return false;
    bool found = false;
    walkConfigFiles(type, sub, [&](const QFileInfo &file) {
        found = readConfigJsonObject(file.absoluteFilePath()).value(KeyConfigName).toString() == name;
        // The walk stops at the first match, so found stays true only when a file matched.
        return !found;
    });
    return found;
}

bool isConfigFileExists(int type, const QString &baseName, const QString &sub)
{
    return QFileInfo(getMouseFolderPath(type, sub) + QLatin1Char('/') + baseName
                     + QStringLiteral(".json"))
        .isFile();
}

bool isConfigIdFileExists(int id, int type, const QString &sub)
{
    // A negative id never names a file.
    if (id < 0)
        return false;
    return isConfigFileExists(type, QStringLiteral("Config") + QString::number(id), sub);
}

QJsonObject readConfigJsonObject(const QString &path)
{
    // The file reader leaves an empty file behind for a missing path; a question must not.
    if (!QFileInfo(path).isFile())
        return QJsonObject();
    return JsonHandle::readJsonObject(path);
}

bool writeConfigJsonObject(int id, const QJsonObject &object, int type)
{
    const QString path = configJsonFilePath(id, type, ConfigSub);
    // Creates the folder first, so the first write for a type does not fail on a missing
    // directory.
    if (!makeDirPath(QFileInfo(path).absolutePath()))
        return false;
    return JsonHandle::writeJsonObject(path, object);
}
