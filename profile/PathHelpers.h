#pragma once

#include "profile/FileHelpers.h"

#include <QFileInfo>
#include <QString>

// The folder tree under the application directory. Every stored path is built here and
// nowhere else; the root always comes from AppDir::path(). Components are joined with "/".
// An empty sub-folder argument adds nothing.

QString getAppDirPath();
QString getConfigFilesPath();
// ConfigFiles/MouseFile/<model word>[/sub]
QString getMouseFolderPath(int type, const QString &sub = QString());
QString currentConfigMouseLocalFilePath(int type);
QString getConfigFileName(int id);
// Builds the path only; creates nothing.
QString configJsonFilePath(int id, int type, const QString &sub);
// Id 0 is the factory file in OriginalFile, any other id a user file in AFile/ConfigJsonFile.
// Creates the containing folder when it is missing.
QString currentConfigJsonFilePath(int type, int id);
QString getPictureFolderPath(int type, const QString &sub = QString());
// Creates the picture folder of configuration `sub`.
QString currentPicturePath(int type, const QString &sub);
QString currentDefaultPicturePath(int type);
QString getMacroFilesPath(const QString &folder = QString());
QString getLanguageQmFilePath(const QString &language);
QString getDeviceName(int type);

// The "*.json" files directly in one model sub-folder, "Config<N>.json" by N, then any others
// by name; a missing folder yields no call.
void foreachConfigFolderByType(int type, const FileVisitor &callback, const QString &sub);

// Gives a configuration file without "configName" its base name as name. Anything that is
// not a JSON object is left as it is. False only when a repaired file could not be written.
bool ensureConfigName(const QFileInfo &file);
// Repairs every file of the type's AFile/ConfigJsonFile folder; false when a write failed.
bool checkConfigNamesOfMouseType(int type);
// Removes what saves killed half-way left beside configurations, pictures and settings
// files and macros (see removeStaleSaveTemporaries). Start-up only, before any save of the
// run.
bool removeStaleSavesAtStartup();
// Start-up: leftovers of interrupted saves are removed, the default macro folder exists,
// configuration names of types 0 to 12 are repaired and missing factory configurations are
// written (installMissingFactoryConfigs). False when the folder could not be made, a leftover
// could not be removed or a repair or factory file could not be written.
bool checkLocalFilesAtStartup();
// The same but for the factory configurations, which the program writes while its window is
// built (nothing of the window reads them).
bool prepareLocalFoldersAtStartup();
