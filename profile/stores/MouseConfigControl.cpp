/*
 * Keeps the numbered configuration files of the current mouse model, the selected configuration id
 * and its copy in the model's settings file, and the sharing of configurations. Creating,
 * renaming, deleting and selecting all run under one recursive file lock shared with the
 * configuration queries, so a method may call another one, or a query, while it already holds the
 * lock. Selection ends in sig_selectConfigByModel and file changes in sig_configFileChange, both
 * emitted after the lock is released. Downloads finish in onConfigDownloaded, which validates the
 * body, takes a fresh id and writes the file.
 */
#include "profile/stores/MouseConfigControl.h"

#include "platform/ServiceUrl.h"
#include "platform/ini/IniFile.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/SharedItemPublisher.h"
#include "profile/stores/StoreCommon.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QThread>

namespace {

// Passed as the sub-folder to every configuration query in this file.
const QString ConfigSub = QStringLiteral("AFile/ConfigJsonFile");
// The configuration with this name is the one selectDefaultConfig rebuilds from the factory file,
// and the one shareConfig refuses to share.
const QString DefaultConfigName = QStringLiteral("默认配置");
const QString NewConfigPrefix = QStringLiteral("新配置");
// addConfig tries the names NewConfigPrefix + "1" up to NewConfigPrefix + "199".
constexpr int MaxDefaultNameNumber = 199;

// Atomic because the device thread may read the pointer while the GUI thread sets it.
QAtomicPointer<MouseConfigControl> s_instance;

// Because the mutex is recursive, nested calls made on one thread take it again without deadlock,
// for example addConfig into createConfig, or selectConfigById into setSelectConfigId.
QRecursiveMutex &storeMutex()
{
    return JsonHandle::fileMutex();
}

} // namespace

MouseConfigControl *MouseConfigControl::instance()
{
    if (MouseConfigControl *existing = s_instance.loadAcquire())
        return existing;
    // Created on the GUI thread only: the request objects must live where their replies are
    // handled, and one creating thread needs no lock. The main window creates the store at
    // start-up, so the device thread normally finds it made.
    auto create = [] {
        // Checked again because a create queued from another thread may run after the store has
        // already been made.
        if (s_instance.loadAcquire())
            return;
        auto *store = new MouseConfigControl;
        s_instance.storeRelease(store);
        // At application teardown the pointer is swapped to null and the old store is deleted.
        qAddPostRoutine([] { delete s_instance.fetchAndStoreOrdered(nullptr); });
    };
    QCoreApplication *app = QCoreApplication::instance();
    // Off the GUI thread, the call blocks until the GUI thread has run create. Without an
    // application object, the store is made on the calling thread.
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, create, Qt::BlockingQueuedConnection);
    else
        create();
    return s_instance.loadAcquire();
}

MouseConfigControl::MouseConfigControl()
    : QObject(nullptr)
    , m_publisher(std::make_unique<SharedItemPublisher>())
{
    // The type must be registered before a TransferModel can travel through a queued signal
    // connection.
    qRegisterMetaType<TransferModel>();
    // At construction m_mouseType is still MouseType_None, so the path names that type's folder
    // until setMouseType is called.
    updateSettingPath();
    debugLog(QStringLiteral("+MouseConfigControl"));
}

MouseConfigControl::~MouseConfigControl()
{
    debugLog(QStringLiteral("-MouseConfigControl"));
}

void MouseConfigControl::setRequestTimeoutForTesting(int msec)
{
    m_publisher->setTransferTimeout(msec);
    m_downloadFile.setTransferTimeout(msec);
}

// ---- state ---------------------------------------------------------------------------------

void MouseConfigControl::setMouseType(MouseType type)
{
    QMutexLocker locker(&storeMutex());
    m_mouseType = type;
    // The settings path depends on the model, so it must be rebuilt whenever the type changes.
    updateSettingPath();
}

MouseType MouseConfigControl::getMouseType() const
{
    QMutexLocker locker(&storeMutex());
    return m_mouseType;
}

void MouseConfigControl::setMousePid(USHORT pid)
{
    QMutexLocker locker(&storeMutex());
    m_pid = pid;
}

USHORT MouseConfigControl::getMousePid() const
{
    QMutexLocker locker(&storeMutex());
    return m_pid;
}

void MouseConfigControl::setLoginState(bool loggedIn)
{
    QMutexLocker locker(&storeMutex());
    m_loggedIn = loggedIn;
}

bool MouseConfigControl::getLoginState() const
{
    QMutexLocker locker(&storeMutex());
    return m_loggedIn;
}

int MouseConfigControl::getSelectConfigId() const
{
    QMutexLocker locker(&storeMutex());
    return m_selectConfigId;
}

void MouseConfigControl::setSelectConfigId(int id)
{
    QMutexLocker locker(&storeMutex());
    m_selectConfigId = id;
    // The id in memory changes even when the ini write fails; only a log line records that
    // failure.
    if (!IniFile::setValue(m_settingsPath, QStringLiteral("selectConfigId"), id))
        debugLog(QStringLiteral("error : selectConfigId 写入失败 ") + m_settingsPath);
}

int MouseConfigControl::getSelectConfigIdFromIni() const
{
    QMutexLocker locker(&storeMutex());
    // Gives -1 when the key is missing. selectConfigFromIni reads the same key with a default of
    // 0, and both values fail its id > 0 test.
    return IniFile::value(m_settingsPath, QStringLiteral("selectConfigId"), -1).toInt();
}

void MouseConfigControl::updateSettingPath()
{
    QMutexLocker locker(&storeMutex());
    const QString path = getMouseFolderPath(m_mouseType) + QStringLiteral("/MouseSetting.ini");
    debugLog(QStringLiteral("settingUpdataPath:") + path);
    // The folder is created first so that the ini file can be written. The path is stored even if
    // writing "init" fails.
    makeDirPath(getMouseFolderPath(m_mouseType));
    if (!IniFile::setValue(path, QStringLiteral("init"), true))
        debugLog(QStringLiteral("error : init 写入失败 ") + path);
    m_settingsPath = path;
}

// ---- configurations ------------------------------------------------------------------------

TransferModel MouseConfigControl::addConfig()
{
    QMutexLocker locker(&storeMutex());
    const QStringList names = getConfigNameList(m_mouseType);
    // For example, when "…1" and "…2" are taken, the loop stops at n = 3 and creates "…3".
    for (int n = 1; n <= MaxDefaultNameNumber; ++n) {
        const QString name = NewConfigPrefix + QString::number(n);
        if (!names.contains(name))
            return createConfig(name, true);
    }
    showStoreFailTip(QStringLiteral("文件达到上限"));
    return TransferModel();
}

TransferModel MouseConfigControl::createConfig(const QString &name, bool showTip)
{
    QMutexLocker locker(&storeMutex());
    TransferModel model;
    model.configName = name;
    // -1 means nothing was created. Callers such as selectDefaultConfig check localId < 0.
    model.localId = -1;

    // Every new configuration starts as a copy of the model's factory Config0.json.
    const QString factoryPath = getMouseFolderPath(m_mouseType, QStringLiteral("OriginalFile"))
                                + QStringLiteral("/Config0.json");
    if (!QFileInfo(factoryPath).isFile()) {
        debugLog(QStringLiteral("未发现默认的配置 ") + name);
        showStoreFailTip(QStringLiteral("默认文件缺失"));
        return model;
    }
    QJsonObject object = readConfigJsonObject(factoryPath);
    const int id = getNextConfigId(m_mouseType);
    if (id < 0) {
        debugLog(QStringLiteral("id申请失败 ") + name + QLatin1Char(' ') + QString::number(id));
        showStoreFailTip(QStringLiteral("id申请失败"));
        return model;
    }
    object.insert(QStringLiteral("configName"), name);
    // A configuration whose file is not on disk does not exist: no id, no success tip.
    if (!writeConfigJsonObject(id, object, m_mouseType)) {
        debugLog(QStringLiteral("文件写入失败 ") + name);
        showStoreFailTip(QStringLiteral("文件写入失败"));
        return model;
    }
    // The id is set only after the file is on disk.
    model.localId = id;
    debugLog(QStringLiteral("添加新配置成功, id: ") + QString::number(id));
    if (showTip)
        showStoreSuccessTip(QStringLiteral("添加成功"));
    return model;
}

bool MouseConfigControl::renameConfig(int id, const QString &name)
{
    QMutexLocker locker(&storeMutex());
    const QString path = configJsonFilePath(id, m_mouseType, ConfigSub);
    // Renaming must not conjure up a configuration that holds nothing but a name.
    if (!QFileInfo(path).isFile()) {
        debugLog(QStringLiteral("error : 未找到配置文件 ") + path);
        return false;
    }
    QJsonObject object = readConfigJsonObject(path);
    object.insert(QStringLiteral("configName"), name);
    if (!writeConfigJsonObject(id, object, m_mouseType)) {
        debugLog(QStringLiteral("文件写入失败 ") + path);
        return false;
    }
    // Read while the lock is still held. The lock is then dropped so that the signal raised by
    // selectConfigById is emitted outside it.
    const bool selected = id == m_selectConfigId;
    locker.unlock();
    if (selected)
        selectConfigById(id, false);
    return true;
}

bool MouseConfigControl::deleteConfig(int id, bool force)
{
    QMutexLocker locker(&storeMutex());
    // Only a forced delete may remove the selected configuration; selectDefaultConfig passes force
    // for that reason.
    if (id == m_selectConfigId && !force) {
        debugLog(QStringLiteral("不能删除选中的 config ") + QString::number(id));
        showStoreFailTip(QStringLiteral("不能删除选中配置"));
        return false;
    }
    if (!isConfigIdFileExists(id, m_mouseType, ConfigSub)) {
        debugLog(QStringLiteral("error : 未找到配置文件"));
        showStoreFailTip(QStringLiteral("未找到配置"));
        return false;
    }
    const QString path = configJsonFilePath(id, m_mouseType, ConfigSub);
    debugLog(QStringLiteral("待删除文件目录 ") + path);
    // Logged before the removal; the return value is the real result of QFile::remove.
    debugLog(QStringLiteral("删除配置成功 ") + QString::number(id));
    return QFile::remove(path);
}

bool MouseConfigControl::deleteConfigByName(const QString &name, bool force)
{
    QMutexLocker locker(&storeMutex());
    const int id = getConfigIdByName(m_mouseType, ConfigSub, name);
    // Only positive ids are taken as found.
    if (id > 0)
        return deleteConfig(id, force);
    debugLog(QStringLiteral("未找到ID ") + name);
    showStoreFailTip(QStringLiteral("未找到配置文件"));
    return false;
}

void MouseConfigControl::selectConfigById(int id, bool writeToMouse)
{
    debugLogFunctionState(QStringLiteral("selectConfigById"), 0);
    TransferModel model;
    {
        QMutexLocker locker(&storeMutex());
        model.localId = id;
        model.configName = getConfigNameById(id, m_mouseType, ConfigSub);
        // Also persists the id to the settings ini while the lock is held.
        setSelectConfigId(id);
    }
    emit sig_selectConfigByModel(model, writeToMouse);
}

void MouseConfigControl::selectConfigFromIni(bool fallbackToDefault, bool writeToMouse)
{
    debugLogFunctionState(QStringLiteral("selectConfigFromIni"), 0);
    QMutexLocker locker(&storeMutex());
    // Reads with a default of 0, so a missing key fails id > 0 and falls through to the fallback.
    const int id = IniFile::value(m_settingsPath, QStringLiteral("selectConfigId"), 0).toInt();
    if (id > 0) {
        const QString name = getConfigNameById(id, m_mouseType, ConfigSub);
        // The stored id must still resolve to a non-empty name that exists on disk. Otherwise a
        // stale ini entry leads to the default configuration.
        if (!name.isEmpty() && isConfigNameExists(name, m_mouseType, ConfigSub)) {
            locker.unlock();
            selectConfigById(id, writeToMouse);
            return;
        }
    }
    locker.unlock();
    if (fallbackToDefault)
        selectDefaultConfig();
}

void MouseConfigControl::selectDefaultConfig()
{
    debugLogFunctionState(QStringLiteral("selectDefaultConfig"), 0);
    int id = -1;
    {
        QMutexLocker locker(&storeMutex());
        // Resets the default: an existing default configuration is force-deleted, and the picture
        // folder of its old id is emptied by being removed and made again.
        if (isConfigNameExists(DefaultConfigName, m_mouseType, ConfigSub)) {
            const int oldId = getConfigIdByName(m_mouseType, ConfigSub, DefaultConfigName);
            const QString pictures = getPictureFolderPath(m_mouseType, QString::number(oldId));
            removeDirectory(pictures);
            makeDirPath(pictures);
            if (!deleteConfigByName(DefaultConfigName, true)) {
                debugLog(QStringLiteral("删除配置失败"));
                return;
            }
        }
        // Created without a success tip. Its id is then looked up by name, and the signal and
        // selection follow outside the lock.
        const TransferModel created = createConfig(DefaultConfigName, false);
        if (created.localId < 0) {
            debugLog(QStringLiteral("fail 默认配置生成失败"));
            return;
        }
        id = getConfigIdByName(m_mouseType, ConfigSub, DefaultConfigName);
    }
    emit sig_configFileChange();
    // Also writes the configuration into the mouse.
    selectConfigById(id, true);
}

// ---- sharing -------------------------------------------------------------------------------

void MouseConfigControl::downloadSharedConfig(TransferModel item, const QString &newName)
{
    {
        QMutexLocker locker(&storeMutex());
        // The duplicate-name check applies only when the downloaded name is kept. A supplied
        // newName is not checked here.
        if (newName.isEmpty() && isConfigNameExists(item.configName, m_mouseType, ConfigSub)) {
            debugLog(QStringLiteral("文件已经存在 ") + item.configName);
            showStoreFailTip(QStringLiteral("文件已经存在"));
            return;
        }
    }
    if (!ServiceUrl::isWebUrl(item.fileUrl)) {
        debugLog(QStringLiteral("error : 下载配置失败 ") + item.fileUrl);
        showStoreFailTip(QStringLiteral("下载配置失败!"));
        return;
    }
    SharedFileDownload *request = m_downloadFile.get();
    if (!request) {
        // With no request object, the failure goes through the normal handler, so the user sees
        // the same tip as for a failed download.
        onConfigDownloaded(false, QString(), item, QByteArray(), newName);
        return;
    }
    // While a download is on its way the request object refuses a new one whole (and never
    // answers it); the running download keeps its item and name.
    request->downloadFile(
        item,
        [this](bool ok, QString message, TransferModel model, QByteArray data, QString extra) {
            onConfigDownloaded(ok, message, model, data, extra);
        },
        newName);
}

void MouseConfigControl::onConfigDownloaded(bool ok, const QString &message,
                                            const TransferModel &item, const QByteArray &data,
                                            const QString &newName)
{
    // The file is later written into the mouse: only a JSON object of a size we would
    // upload ourselves is taken.
    QJsonObject object;
    // Besides validating the body, isStorableConfigBody fills object, which the renaming branch
    // below uses.
    if (!ok || !isStorableConfigBody(data, &object)) {
        debugLog(QStringLiteral("error : 下载配置失败 ") + message);
        showStoreFailTip(QStringLiteral("下载配置失败!"));
        return;
    }
    {
        QMutexLocker locker(&storeMutex());
        const int id = getNextConfigId(m_mouseType);
        if (id <= 0) {
            debugLog(QStringLiteral("error : 获取空Id失败 ") + message);
            showStoreFailTip(QStringLiteral("获取空Id失败!"));
            return;
        }
        bool written = false;
        if (newName.isEmpty()) {
            // Without a new name, the downloaded bytes are written unchanged, so the file keeps
            // the name it arrived with.
            written = writeFile(QFileInfo(configJsonFilePath(id, m_mouseType, ConfigSub)), data, true);
        } else {
            // Named in the same write, so a failure leaves no half-renamed file behind.
            object.insert(QStringLiteral("configName"), newName);
            written = writeConfigJsonObject(id, object, m_mouseType);
            if (written)
                debugLog(QStringLiteral("修改配置名称 ") + newName);
        }
        if (!written) {
            debugLog(QStringLiteral("文件写入失败"));
            showStoreFailTip(QStringLiteral("文件写入失败"));
            return;
        }
        debugLog(QStringLiteral("配置下载成功"));
        showStoreSuccessTip(QStringLiteral("配置下载成功"));
    }
    // Emitted only after the lock is released, and only on success.
    emit sig_configFileChange();
    addSharedDownloadCount(item.id);
}

void MouseConfigControl::uploadSharedConfig(TransferModel item)
{
    QString path;
    {
        QMutexLocker locker(&storeMutex());
        // The file path comes from the item's local id.
        path = configJsonFilePath(item.localId, m_mouseType, ConfigSub);
    }
    // The third argument is 1 here; the macro store passes 2 and the picture store passes 3.
    m_publisher->publish(item, path, 1);
}

// ---- sharing-center dialogs ----------------------------------------------------------------

bool MouseConfigControl::shareConfig(TransferModel item)
{
    if (item.configName == DefaultConfigName) {
        showStoreFailTip(QStringLiteral("不能分享默认配置"));
        return false;
    }
    // Logged-out users are sent to the login view instead of seeing a dialog.
    if (!getLoginState()) {
        emit sig_jumpToLogin();
        return false;
    }
    item.deviceName = getMouseModelName(getMouseType());
    return SharingSeam::openDialog(SharingDialog::TraditionShare, item);
}

bool MouseConfigControl::shareSmartConfig(TransferModel item)
{
    // Unlike shareConfig, this path checks neither the default name nor the login state.
    item.deviceName = getMouseModelName(getMouseType());
    return SharingSeam::openDialog(SharingDialog::SmartShared, item);
}

bool MouseConfigControl::showSmartConfigInfo(TransferModel item)
{
    return SharingSeam::openDialog(SharingDialog::SmartInfo, item);
}

bool MouseConfigControl::showSharedConfigInfo(TransferModel item)
{
    return SharingSeam::openDialog(SharingDialog::TraditionInfo, item);
}
