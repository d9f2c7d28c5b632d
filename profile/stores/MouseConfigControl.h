#pragma once

#include "platform/WinTypes.h"
#include "profile/MouseType.h"
#include "profile/TransferModel.h"
#include "profile/stores/SharingSeam.h"

#include <QObject>
#include <QString>

#include <memory>

class SharedItemPublisher;

// The numbered configurations of the connected mouse model: ids and default names, the
// default configuration, the selection kept in the model's "MouseSetting.ini", and sharing
// configurations through the cloud service.
//
// Threads: the GUI thread and the device thread both call the store. Its state and every configuration file it reads or writes are guarded by one recursive lock,
// JsonHandle::fileMutex(), the lock every configuration file operation already takes; with a
// single lock no lock order can be inverted. Signals are emitted after the lock is released.
// Request callbacks arrive on the GUI thread, where the store was created.
//
// The cloud requests and the sharing-center dialogs are reached through the sharing seam
// (SharingSeam), the tips through the notice sink (NoticeSink); the application installs
// both at start-up. Without a seam every sharing call fails as a failed request does.
class MouseConfigControl : public QObject
{
    Q_OBJECT

public:
    static MouseConfigControl *instance();
    ~MouseConfigControl() override;

    void setMouseType(MouseType type);
    MouseType getMouseType() const;
    void setMousePid(USHORT pid);
    USHORT getMousePid() const;
    void setLoginState(bool loggedIn);
    bool getLoginState() const;
    int getSelectConfigId() const;
    void setSelectConfigId(int id);
    int getSelectConfigIdFromIni() const;

    void updateSettingPath();
    TransferModel addConfig();
    TransferModel createConfig(const QString &name, bool showTip);
    bool renameConfig(int id, const QString &name);
    bool deleteConfig(int id, bool force);
    bool deleteConfigByName(const QString &name, bool force);
    void selectConfigById(int id, bool writeToMouse);
    void selectConfigFromIni(bool fallbackToDefault, bool writeToMouse);
    void selectDefaultConfig();
    void downloadSharedConfig(TransferModel item, const QString &newName);
    void uploadSharedConfig(TransferModel item);

    // Sharing-center dialogs; each returns whether a dialog was shown.
    bool shareConfig(TransferModel item);
    bool shareSmartConfig(TransferModel item);
    bool showSmartConfigInfo(TransferModel item);
    bool showSharedConfigInfo(TransferModel item);

    // Test-only: time after which a silent service counts as a failed request.
    void setRequestTimeoutForTesting(int msec);

signals:
    void sig_configFileChange();
    void sig_selectConfigByModel(TransferModel model, bool writeToMouse);
    void sig_jumpToLogin();

private:
    MouseConfigControl();

    void onConfigDownloaded(bool ok, const QString &message, const TransferModel &item,
                            const QByteArray &data, const QString &newName);

    MouseType m_mouseType = MouseType_None;
    int m_selectConfigId = -1;
    USHORT m_pid = 0;
    std::unique_ptr<SharedItemPublisher> m_publisher;
    SeamRequest<SharedFileDownload> m_downloadFile{&SharingSeam::createDownload, "configuration download"};
    QString m_settingsPath; // the model's "MouseSetting.ini"
    bool m_loggedIn = false;
};
