#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Questions about the configuration files of one mouse model. `sub` is the model sub-folder
// ("AFile/ConfigJsonFile" in every use). Nothing here creates a file: asking about a
// configuration that does not exist leaves nothing behind.

constexpr int MaxConfigId = 998;

int getNextConfigId(int type);
QStringList getConfigNameList(int type);
QString getConfigNameFromFile(const QString &path);
QString getConfigNameById(int id, int type, const QString &sub);
int getConfigIdByName(int type, const QString &sub, const QString &name);
int getConfigIdFromFileName(const QString &baseName);
bool isConfigNameExists(const QString &name, int type, const QString &sub);
bool isConfigFileExists(int type, const QString &baseName, const QString &sub);
bool isConfigIdFileExists(int id, int type, const QString &sub);
QJsonObject readConfigJsonObject(const QString &path);
// False when the file could not be replaced; the old file is then left as it was.
bool writeConfigJsonObject(int id, const QJsonObject &object, int type);
