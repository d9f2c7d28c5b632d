/*
 * Exposes getters and setters for the twelve PATH entries to callers that use Qt's meta-object
 * system; each call goes straight to disk through the OperateIni member.
 */
#pragma once

#include "profile/OperateIni.h"

#include <QObject>

// Launch targets of the middle button and the two wheel-slider buttons, group PATH of
// "system/system.ini". Getters reopen the file so they see what another process wrote.
class OpConfPath : public QObject
{
    Q_OBJECT
public:
    // Takes the system ini path at once, so getters and setters work without any later set-up
    // call.
    explicit OpConfPath(QObject *parent = nullptr);

    Q_INVOKABLE QString GetMidWebUrl();
    Q_INVOKABLE QString GetMidFilePath();
    Q_INVOKABLE QString GetMidFloderPath();
    Q_INVOKABLE QString GetMidAppPath();
    Q_INVOKABLE void SetMidWebUrl(const QString &url);
    Q_INVOKABLE void SetMidFilePath(const QString &fPath);
    Q_INVOKABLE void SetMidFolderPath(const QString &path);
    Q_INVOKABLE void SetMidAppPath(const QString &app_path);
    Q_INVOKABLE QString GetSliderUpWebUrl();
    Q_INVOKABLE QString GetSliderUpFilePath();
    Q_INVOKABLE QString GetSliderUpFloderPath();
    Q_INVOKABLE QString GetSliderUpAppPath();
    Q_INVOKABLE void SetSliderUpWebUrl(const QString &url);
    Q_INVOKABLE void SetSliderUpFilePath(const QString &fPath);
    Q_INVOKABLE void SetSliderUpFolderPath(const QString &path);
    Q_INVOKABLE void SetSliderUpAppPath(const QString &app_path);
    Q_INVOKABLE QString GetSliderDownWebUrl();
    Q_INVOKABLE QString GetSliderDownFilePath();
    Q_INVOKABLE QString GetSliderDownFloderPath();
    Q_INVOKABLE QString GetSliderDownAppPath();
    Q_INVOKABLE void SetSliderDownWebUrl(const QString &url);
    Q_INVOKABLE void SetSliderDownFilePath(const QString &fPath);
    Q_INVOKABLE void SetSliderDownFolderPath(const QString &path);
    Q_INVOKABLE void SetSliderDownAppPath(const QString &app_path);
    Q_INVOKABLE void SetDefault();

private:
    void openSystemIni();
    // Takes the ini path again, then reads the key.
    QString freshValue(const char *key);
    // Writes the key through the path already held.
    void store(const char *key, const QString &text);

    // Holds only the file path; no values are cached, so every call reads or writes the file.
    OperateIni m_ini;
};
