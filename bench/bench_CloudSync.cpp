// Figures for the personal centre: upload and download of a configuration root just under the
// 5 MiB upload limit against the local service, wall time and the longest stall of the GUI
// thread's event loop meanwhile. The service runs in a thread of its own, as a remote one
// would take none of this program's time. Runs offscreen in a temporary application directory.
#include "BenchSupport.h"
#include "cloud/CloudSyncWidget.h"
#include "common/CloudServiceState.h"
#include "common/TestHttpServer.h"
#include "device/common/CurrentMouseType.h"
#include "platform/TokenProtection.h"
#include "profile/OperateToken.h"
#include "profile/PathHelpers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QTimer>

namespace {

constexpr qint64 RootBytes = 5242880 - 4096; // just under the limit
constexpr int Falcon = 9;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A macro-like JSON file of about `size` bytes whose event values vary, so it compresses as
// real macros do rather than to nothing.
QByteArray jsonFile(const QString &name, int size)
{
    QJsonArray events;
    QByteArray out;
    auto *random = QRandomGenerator::global();
    do {
        for (int i = 0; i < 32; ++i) {
            events.append(QJsonObject{{"ValueType", 3}, {"KeyValue", int(random->bounded(8, 255))},
                                      {"TimeLapse", int(random->bounded(1, 2000))}, {"CoordinateX", -1},
                                      {"CoordinateY", -1}, {"State", i % 2}});
        }
        out = QJsonDocument(QJsonObject{{"Name", name}, {"Macro", events}}).toJson(QJsonDocument::Compact);
    } while (out.size() < size);
    return out.left(size);
}

// Longest time between two turns of the GUI thread's event loop while it lives.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = qMax(m_longest, m_since.nsecsElapsed());
            m_since.restart();
        });
        m_since.start();
        m_timer.start();
    }
    double longestMs() const { return qMax(m_longest, m_since.nsecsElapsed()) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

void runMeasured(const char *what, const std::function<void()> &sequence)
{
    StallMeter meter;
    QElapsedTimer wall;
    wall.start();
    sequence();
    std::printf("%-52s %9.1f ms wall  %7.1f ms longest GUI stall\n", what, wall.nsecsElapsed() / 1e6,
                meter.longestMs());
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const BenchAppDir dir;
    if (!dir.isValid())
        return 1;
    TokenProtection::setKeyDirectoryForTesting(dir.filePath("key"));
    currentMouseType = Falcon;

    QThread serviceThread;
    serviceThread.start();
    QObject anchor;
    anchor.moveToThread(&serviceThread);
    TestHttpServer *server = nullptr;
    CloudServiceState *service = nullptr;
    QString token;
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            server = new TestHttpServer;
            server->start();
            service = new CloudServiceState(*server);
            service->addAccount("me@example.com", "secretPw1", "me");
            token = service->issueToken("me@example.com");
        },
        Qt::BlockingQueuedConnection);
    QDir().mkpath(dir.filePath("system"));
    {
        QSettings ini(dir.filePath("system/service.ini"), QSettings::IniFormat);
        ini.setValue("Service/cloudBaseUrl", server->baseUrl());
        ini.setValue("Service/analyticsCollectUrl", server->baseUrl() + "/collect");
    }
    OperateToken().SetToken(token);

    // A fifth of the root in configurations, the rest in macros.
    const QString configs = getMouseFolderPath(Falcon, "AFile/ConfigJsonFile");
    qint64 written = 0;
    for (int i = 1; written < RootBytes / 5; ++i) {
        const QByteArray bytes = jsonFile(QString("配置%1").arg(i), 20000);
        writeBytes(configs + QString("/Config%1.json").arg(i), bytes);
        written += bytes.size();
    }
    for (int i = 0; written < RootBytes; ++i) {
        const int size = int(qMin<qint64>(8000, RootBytes - written));
        const QByteArray bytes = jsonFile(QString("宏%1").arg(i), size);
        writeBytes(getMacroFilesPath(QString("文件夹%1/宏%2.json").arg(i / 50).arg(i)), bytes);
        written += bytes.size();
    }

    CloudSyncWidget page;
    std::printf("configuration root: %lld bytes\n", qlonglong(page.dirFileSize(getConfigFilesPath())));
    int warning = -1;
    QObject::connect(&page, &CloudSyncWidget::sig_ShowWarningDialogOnCloudSyncWidget, [&](int type) { warning = type; });
    QObject::connect(&page, &CloudSyncWidget::sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget,
                     [&](int type, const QString &) { warning = type; });

    runMeasured("upload: zip, send and register both archives", [&] { page.slot_startToUploadConfigFiles(); });
    if (warning != 17) {
        std::fprintf(stderr, "upload ended with warning %d\n", warning);
        return 1;
    }
    runMeasured("download: fetch, unpack and copy both archives", [&] { page.slot_startToDownLoadFiles(); });
    if (warning != 22) {
        std::fprintf(stderr, "download ended with warning %d\n", warning);
        return 1;
    }

    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            delete service;
            delete server;
        },
        Qt::BlockingQueuedConnection);
    serviceThread.quit();
    serviceThread.wait();
    return 0;
}
