#pragma once

#include "common/FileTestSupport.h"
#include "common/ModalDialogs.h"
#include "common/PictureTestSupport.h"
#include "common/ServiceFixture.h"
#include "profile/PathHelpers.h"
#include "profile/stores/StoreCommon.h"
#include "share/GSMWidgetTips.h"
#include "share/GSMWidgetTipsCtl.h"
#include "share/SharingCenterSeam.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Catches every tip the stores show, with its icon and duration.
class TipsSpy
{
public:
    TipsSpy() { GSMWidgetTipsCtl::instance().setTipsWidget(&m_widget); }
    ~TipsSpy() { GSMWidgetTipsCtl::instance().setTipsWidget(nullptr); }
    TipsSpy(const TipsSpy &) = delete;
    TipsSpy &operator=(const TipsSpy &) = delete;

    QStringList texts() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(0).toString();
        return list;
    }
    // "text/type/msec" of every tip, e.g. "添加成功/0/2000".
    QStringList shown() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(0).toString() + "/" + QString::number(call.at(1).value<GSMDialogTipsType>()) + "/"
                        + QString::number(call.at(2).toInt());
        return list;
    }
    int count() const { return m_spy.count(); }
    bool wait(int timeoutMs = 5000) { return m_spy.count() > 0 || m_spy.wait(timeoutMs); }
    void clear() { m_spy.clear(); }

private:
    GSMWidgetTips m_widget;
    QSignalSpy m_spy{&m_widget, &GSMWidgetTips::sigShowTips};
};

inline QString userConfigPath(int type, int id)
{
    return configJsonFilePath(id, type, QStringLiteral("AFile/ConfigJsonFile"));
}

inline QString factoryConfigPath(int type)
{
    return getMouseFolderPath(type, QStringLiteral("OriginalFile")) + QStringLiteral("/Config0.json");
}

inline QByteArray configBytes(const QString &name, int reportRate = 2)
{
    QJsonObject object{{"MouseDataOfGamingModeV3", QJsonObject{{"ReportRate", reportRate}}}};
    if (!name.isNull())
        object.insert("configName", name);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline bool writeUserConfig(int type, int id, const QString &name)
{
    return writeRaw(userConfigPath(type, id), configBytes(name));
}

inline QString nameInFile(const QString &path)
{
    return QJsonDocument::fromJson(readRaw(path)).object().value("configName").toString();
}

// Every file below `root` with its bytes, skipping the service settings and token key, which
// the fixture itself owns.
inline QMap<QString, QByteArray> snapshotFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith("system/") || relative.startsWith("userconfig/"))
            continue;
        files.insert(relative, readRaw(path));
    }
    return files;
}

// The fixture of every store test program: one application folder and local service for the
// whole program (the stores' request objects read the stored token from the folder they were
// made in), the picture cache of the temporary location kept inside the test too, and per
// case a clean state and a spy on the tips.
class StoreFixture
{
public:
    // What the program installs at start-up, or only the notice sink, to see the stores
    // without a sharing seam.
    enum class Seams { AsTheApplication, NoticesOnly };

    explicit StoreFixture(Seams seams = Seams::AsTheApplication)
    {
        installSharingCenterSeams();
        if (seams == Seams::NoticesOnly)
            SharingSeam::install(nullptr);
        if (!m_tmp.isValid())
            return;
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        m_fx = std::make_unique<ServiceFixture>();
    }
    StoreFixture(const StoreFixture &) = delete;
    StoreFixture &operator=(const StoreFixture &) = delete;

    bool isValid() const { return m_fx && m_fx->isValid(); }
    AppDirFixture &appDir() { return m_fx->appDir(); }
    TestHttpServer &server() { return m_fx->server(); }

    // Before each case. What one case leaves must not reach the next: stored files, cached
    // pictures and requests go; download counts are answered. Tips are caught from here on.
    void startCase()
    {
        // A download count left on its way by the previous case would land in this one.
        QTRY_VERIFY_WITH_TIMEOUT(!downloadCountInFlight(), 10000);
        QDir(m_tmp.path() + "/" + QCoreApplication::applicationName()).removeRecursively();
        QDir(appDir().filePath("ConfigFiles")).removeRecursively();
        QDir(appDir().filePath("saveas")).removeRecursively();
        server().clear();
        server().setReply("/v1/config/share/download/count",
                          TestHttpServer::Reply::json(R"({"code":0,"msg":"ok"})"));
        m_tips = std::make_unique<TipsSpy>();
        m_modal = std::make_unique<ModalDialogs>();
    }
    // After each case.
    void endCase()
    {
        m_modal.reset();
        m_tips.reset();
    }

    TipsSpy &tips() { return *m_tips; }
    // Answers the sharing-center dialogs the stores open; one nobody expects is closed at once
    // and written down.
    ModalDialogs &modal() { return *m_modal; }

private:
    QTemporaryDir m_tmp;
    std::unique_ptr<ServiceFixture> m_fx;
    std::unique_ptr<TipsSpy> m_tips;
    std::unique_ptr<ModalDialogs> m_modal;
};
