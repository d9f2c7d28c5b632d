/*
 * Reads and writes twelve launch-target entries of the system ini, four per button: web address,
 * file, folder and application. Every getter and setter maps to a fixed index of one key table.
 * Getters go through freshValue and setters through store, and both end in the OperateIni member,
 * which touches the file on each call.
 */
#include "profile/OpConfPath.h"

#include "profile/SystemIniPath.h"

namespace {

// The keys come in groups of four: indices 0 to 3 for the middle button, 4 to 7 for slider up and
// 8 to 11 for slider down, each group ordered web, file, folder, app. Each getter and setter pair
// must use the same index.
constexpr const char *kPathKeys[] = {
    "/PATH/mid_web_url",
    "/PATH/mid_file_path",
    "/PATH/mid_folder_path",
    "/PATH/mid_app_path",
    "/PATH/slider_up_web_url",
    "/PATH/slider_up_file_path",
    "/PATH/slider_up_folder_path",
    "/PATH/slider_up_app_path",
    "/PATH/slider_down_web_url",
    "/PATH/slider_down_file_path",
    "/PATH/slider_down_folder_path",
    "/PATH/slider_down_app_path",
};

} // namespace

OpConfPath::OpConfPath(QObject *parent)
    : QObject(parent)
{
    openSystemIni();
}

void OpConfPath::openSystemIni()
{
    // Only records the current path from systemIniPath(); OperateIni opens nothing until a read or
    // write.
    m_ini.Open(systemIniPath());
}

QString OpConfPath::freshValue(const char *key)
{
    // The path is taken again before each read, so a read after systemIniPath() changes goes to
    // the new file; an absent key yields OperateIni's "NULL" text.
    openSystemIni();
    return m_ini.GetValue(QLatin1String(key));
}

void OpConfPath::store(const char *key, const QString &text)
{
    // Writes through the path last taken, without taking it afresh as reads do.
    m_ini.SetValue(QLatin1String(key), text);
}

QString OpConfPath::GetMidWebUrl() { return freshValue(kPathKeys[0]); }
QString OpConfPath::GetMidFilePath() { return freshValue(kPathKeys[1]); }
QString OpConfPath::GetMidFloderPath() { return freshValue(kPathKeys[2]); }
QString OpConfPath::GetMidAppPath() { return freshValue(kPathKeys[3]); }
void OpConfPath::SetMidWebUrl(const QString &url) { store(kPathKeys[0], url); }
void OpConfPath::SetMidFilePath(const QString &fPath) { store(kPathKeys[1], fPath); }
void OpConfPath::SetMidFolderPath(const QString &path) { store(kPathKeys[2], path); }
void OpConfPath::SetMidAppPath(const QString &app_path) { store(kPathKeys[3], app_path); }

QString OpConfPath::GetSliderUpWebUrl() { return freshValue(kPathKeys[4]); }
QString OpConfPath::GetSliderUpFilePath() { return freshValue(kPathKeys[5]); }
QString OpConfPath::GetSliderUpFloderPath() { return freshValue(kPathKeys[6]); }
QString OpConfPath::GetSliderUpAppPath() { return freshValue(kPathKeys[7]); }
void OpConfPath::SetSliderUpWebUrl(const QString &url) { store(kPathKeys[4], url); }
void OpConfPath::SetSliderUpFilePath(const QString &fPath) { store(kPathKeys[5], fPath); }
void OpConfPath::SetSliderUpFolderPath(const QString &path) { store(kPathKeys[6], path); }
void OpConfPath::SetSliderUpAppPath(const QString &app_path) { store(kPathKeys[7], app_path); }

QString OpConfPath::GetSliderDownWebUrl() { return freshValue(kPathKeys[8]); }
QString OpConfPath::GetSliderDownFilePath() { return freshValue(kPathKeys[9]); }
QString OpConfPath::GetSliderDownFloderPath() { return freshValue(kPathKeys[10]); }
QString OpConfPath::GetSliderDownAppPath() { return freshValue(kPathKeys[11]); }
void OpConfPath::SetSliderDownWebUrl(const QString &url) { store(kPathKeys[8], url); }
void OpConfPath::SetSliderDownFilePath(const QString &fPath) { store(kPathKeys[9], fPath); }
void OpConfPath::SetSliderDownFolderPath(const QString &path) { store(kPathKeys[10], path); }
void OpConfPath::SetSliderDownAppPath(const QString &app_path) { store(kPathKeys[11], app_path); }

void OpConfPath::SetDefault()
{
    // Stores the empty text under all twelve keys instead of removing them.
    for (const char *key : kPathKeys)
        store(key, QString());
}
