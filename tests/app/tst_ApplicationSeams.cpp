// What the lower layers reach through seams, before and after the application installs them
// at start-up.
#include "app/ApplicationSeams.h"
#include "shell/analytics/GAnalytics.h"
#include "shell/analytics/GAnalyticsPrivate.h"
#include "common/LogCapture.h"
#include "common/ServiceFixture.h"
#include "profile/NoticeSink.h"
#include "profile/UsageEventSink.h"
#include "profile/stores/SharingSeam.h"
#include "share/GSMWidgetTipsCtl.h"
#include "share/SharingCenterSeam.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

// The test functions share one fixture and run in the order they are declared; the first check
// needs nothing installed yet, so it relies on running before any test calls
// installApplicationSeams.
class TestApplicationSeams : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The analytics client reads its collector address and identity from here.
        m_fx = std::make_unique<ServiceFixture>();
        QVERIFY(m_fx->isValid());
        // The XDG config folder is pointed into the fixture's own directory, so the configuration
        // read and written at start-up stays there rather than in the user's home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_fx->appDir().filePath("xdg")));
    }
    void cleanupTestCase() { m_fx.reset(); }

    void beforeStartUpEveryCallFailsAndIsLogged()
    {
        // Each failing call must log its reason exactly once while the capture is alive.
        LogCapture log;
        QVERIFY(!UsageEventSink::operationEvent("设备插入", "有线plover"));
        QVERIFY(!NoticeSink::show("添加成功", GSMDialogTipsSuccess, 2000));
        QVERIFY(!SharingSeam::openDialog(SharingDialog::MacroInfo, TransferModel()));
        QCOMPARE(log.matching("no usage event sink installed").size(), 1);
        QCOMPARE(log.matching("no notice sink installed").size(), 1);
        QCOMPARE(log.matching("no sharing service installed").size(), 1);
    }

    void startUpInstallsTheSharingCenterAndTheAnalyticsClient()
    {
        // Every test that needs the seams installs them itself, so each still passes when run on
        // its own.
        installApplicationSeams();
        // The notice sink is the tips widget singleton, compared by address.
        QCOMPARE(NoticeSink::installed(), static_cast<NoticeSink *>(&GSMWidgetTipsCtl::instance()));
        QVERIFY(dynamic_cast<SharingCenterSeam *>(SharingSeam::installed()));
        QVERIFY(UsageEventSink::installed());
        // The client is made on the GUI thread, whichever thread sends the first event.
        QCOMPARE(GAnalytics::instance()->thread(), QCoreApplication::instance()->thread());
    }

    void usageEventsOfTheDeviceThreadReachTheAnalyticsQueue()
    {
        installApplicationSeams();
        // sent is written on the device thread and read only after wait() returns, which orders
        // the two accesses; the 30 s limit fails the test instead of hanging it.
        bool sent = false;
        std::unique_ptr<QThread> device(QThread::create(
            [&sent] { sent = UsageEventSink::operationEvent(QStringLiteral("设备插入"), QStringLiteral("有线plover")); }));
        device->start();
        QVERIFY(device->wait(30000));
        QVERIFY(sent);
        const QList<QueryBuffer> hits = GAnalytics::instance()->privatePart()->queuedHits();
        QVERIFY(!hits.isEmpty());
        const QUrlQuery &hit = hits.last().postQuery;
        // The category is fixed and the label joins action and detail with an underscore: "设备插入"
        // and "有线plover" give "设备插入_有线plover".
        QCOMPARE(hit.queryItemValue("ec", QUrl::FullyDecoded), QString("操作事件"));
        QCOMPARE(hit.queryItemValue("ea", QUrl::FullyDecoded), QString("设备插入"));
        QCOMPARE(hit.queryItemValue("el", QUrl::FullyDecoded), QString("设备插入_有线plover"));
    }

    // The device thread's usage events and the window's own ones are queued at the same moment;
    // none is lost and each thread's keep their order. (Run under the thread sanitizer too.)
    void eventsOfTheDeviceAndTheGuiThreadAtOnceAreAllQueued()
    {
        installApplicationSeams();
        GAnalytics *analytics = GAnalytics::instance();
        // Earlier tests have already queued hits, so only the entries after this index are
        // counted.
        const int before = analytics->privatePart()->queueSize();
        constexpr int perThread = 200;
        // The device thread spins until go is set, so its loop and the GUI thread's loop overlap.
        std::atomic<bool> go{false};
        std::thread device([&go] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < perThread; ++i)
                UsageEventSink::operationEvent(QStringLiteral("设备插入"), QString::number(i));
        });
        go = true;
        for (int i = 0; i < perThread; ++i)
            analytics->sendEvent(QStringLiteral("Navigation"), QStringLiteral("UI事件"), QString::number(i));
        device.join();

        const QList<QueryBuffer> hits = analytics->privatePart()->queuedHits();
        // Exactly 400 new hits: none lost and none doubled.
        QCOMPARE(hits.size(), before + 2 * perThread);
        QStringList deviceLabels;
        QStringList windowLabels;
        for (int i = before; i < hits.size(); ++i) {
            const QString label = hits.at(i).postQuery.queryItemValue("el", QUrl::FullyDecoded);
            // Hits whose action is 设备插入 come from the device thread; every other hit is taken as
            // the window's.
            if (hits.at(i).postQuery.queryItemValue("ea", QUrl::FullyDecoded) == "设备插入")
                deviceLabels << label;
            else
                windowLabels << label;
        }
        QStringList expectedDevice;
        QStringList expectedWindow;
        for (int i = 0; i < perThread; ++i) {
            // Device labels get the action prefixed (i = 3 gives "设备插入_3"); window labels stay the
            // bare number.
            expectedDevice << QStringLiteral("设备插入_%1").arg(i);
            expectedWindow << QString::number(i);
        }
        // Whole lists are compared, so the order within each thread must hold, while the two
        // threads may interleave freely.
        QCOMPARE(deviceLabels, expectedDevice);
        QCOMPARE(windowLabels, expectedWindow);
    }

private:
    // Made in initTestCase and released in cleanupTestCase.
    std::unique_ptr<ServiceFixture> m_fx;
};

QTEST_MAIN(TestApplicationSeams)
#include "tst_ApplicationSeams.moc"
