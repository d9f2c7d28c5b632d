/*
 * Tests the analytics client by running it against the fixture's local HTTP server and decoding
 * the form-encoded bodies posted to /collect. A client queues each hit with the standard fields
 * first and the hit's own fields after. A timer then sends the queue one request at a time: each
 * test lowers the send interval only after queuing, so nothing leaves before the checks are in
 * place. The tests cover the identity file, the properties, the order and encoding of fields,
 * dropping of old hits, retrying and dropping on failures, queuing from other threads, and the
 * adaptor that forwards to the singleton.
 */
#include "shell/analytics/GAnalytics.h"
#include "shell/analytics/GAnalyticsPrivate.h"
#include "shell/analytics/GoogleAnalyticsAdaptor.h"
#include "common/LogCapture.h"
#include "common/ServiceTestCase.h"
#include "profile/OperateToken.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <thread>

using Reply = TestHttpServer::Reply;
using Items = QList<QPair<QString, QString>>;

namespace {

// Splits a form body on '&' and on the first '=' of each pair, then percent-decodes both halves as
// UTF-8. '+' is not turned into a space here, which is why the event test separately requires that
// no '+' appears in the body.
Items formItems(const QByteArray &body)
{
    Items items;
    for (const QByteArray &pair : body.split('&')) {
        const int eq = pair.indexOf('=');
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(eq))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1)))});
    }
    return items;
}

QStringList keys(const Items &items)
{
    QStringList k;
    for (const auto &i : items)
        k << i.first;
    return k;
}

// The "<absent>" default tells a missing key apart from a key sent with an empty value, such as
// "vp".
QString value(const Items &items, const QString &key, const QString &absent = "<absent>")
{
    for (const auto &i : items) {
        if (i.first == key)
            return i.second;
    }
    return absent;
}

} // namespace

class TestGAnalytics : public ServiceTestCase
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName("CorvoDriver");
        QCoreApplication::setApplicationVersion("1.0.1000");
    }

    void init()
    {
        ServiceTestCase::init();
        // Pointing XDG_CONFIG_HOME into the per-test application directory keeps the identity file
        // out of the real user configuration. By default, /collect answers 200 with an empty body.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_fx->appDir().filePath("xdg")));
        m_fx->server().setReply("/collect", Reply::raw(200, QByteArray()));
    }

    void cleanup()
    {
        qunsetenv("XDG_CONFIG_HOME");
        ServiceTestCase::cleanup();
    }

    void identityFileCreatedOnceAndReused()
    {
        const QString path = m_fx->appDir().filePath("xdg") + "/CorvoDriver/system/mouse.ini";
        QCOMPARE(GAnalytics::Private::identityFilePath(), path);
        QString cid, uid;
        {
            GAnalytics ga;
            cid = ga.privatePart()->clientID;
            uid = ga.userID();
        }
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value("GAnalytics-cid").toString(), cid);
        QCOMPARE(file.value("GAnalytics-uid").toString(), uid);
        // Both identifiers are brace-wrapped UUIDs and differ; a second client then reads the same
        // pair back instead of making new ones.
        QVERIFY(cid.startsWith('{') && !QUuid(cid).isNull());
        QVERIFY(uid.startsWith('{') && !QUuid(uid).isNull());
        QVERIFY(cid != uid);
        GAnalytics again;
        QCOMPARE(again.privatePart()->clientID, cid);
        QCOMPARE(again.userID(), uid);
    }

    void propertiesDefaultsAndNotify()
    {
        GAnalytics ga;
        QCOMPARE(ga.logLevel(), GAnalytics::Error);
        QCOMPARE(ga.sendInterval(), 30000);
        QVERIFY(!ga.isSending());
        QCOMPARE(ga.language(), QLocale::system().name().toLower().replace('_', '-'));
        QSignalSpy spy(&ga, &GAnalytics::trackingIDChanged);
        ga.setTrackingID("UA-1");
        // Setting the same tracking ID again must not signal a second time.
        ga.setTrackingID("UA-1");
        QCOMPARE(spy.count(), 1);
        QSignalSpy interval(&ga, &GAnalytics::sendIntervalChanged);
        ga.setSendInterval(5000);
        QCOMPARE(interval.count(), 1);
        QCOMPARE(ga.privatePart()->timer.interval(), 5000);
    }

    void eventHitAsReceived()
    {
        GAnalytics ga;
        ga.setTrackingID("UA-123-4");
        QElapsedTimer queued;
        queued.start();
        ga.sendEvent("主要设置", "改CPI_", "a+b &c=d 中文");
        // The default interval is 30000 ms, so lowering it to 30 ms right after queuing is what
        // makes the hit go out.
        ga.setSendInterval(30);
        QVERIFY(m_fx->server().waitForRequests(1));
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/collect"));
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(seen.header("Connection"), QByteArray("close"));
        QCOMPARE(seen.header("Content-Length").toInt(), seen.body.size());
        // The agent string is built from the application name and version set in initTestCase plus
        // the system locale name.
        QCOMPARE(seen.header("User-Agent"),
                 QString("CorvoDriver_1.0.1000/1.0.1000 (Windows; unknown; %1) GAnalytics/1.0 (Qt/5.9.6)")
                     .arg(QLocale::system().name()).toUtf8());
        // Spaces and '+' in the label must be percent-encoded, so no literal '+' may stand for a
        // space.
        QVERIFY(!seen.body.contains('+'));
        const Items items = formItems(seen.body);
        // Fields arrive in a fixed order: the nine standard ones, then the application name and
        // version, the event fields, and the queue time last.
        QCOMPARE(keys(items), QStringList({"v", "tid", "cid", "uid", "t", "ul", "ds", "vp", "sr", "an", "av", "ec",
                                           "ea", "el", "qt"}));
        QCOMPARE(value(items, "v"), QString("1"));
        QCOMPARE(value(items, "tid"), QString("UA-123-4"));
        QCOMPARE(value(items, "cid"), ga.privatePart()->clientID);
        QCOMPARE(value(items, "t"), QString("event"));
        QCOMPARE(value(items, "ds"), QString("web"));
        QCOMPARE(value(items, "vp"), QString(""));
        QCOMPARE(value(items, "an"), QString("CorvoDriver"));
        QCOMPARE(value(items, "av"), QString("1.0.1000"));
        QCOMPARE(value(items, "ec"), QString("主要设置"));
        QCOMPARE(value(items, "ea"), QString("改CPI_"));
        QCOMPARE(value(items, "el"), QString("a+b &c=d 中文"));
        // Queue time in milliseconds: a number no larger than the time since the hit was queued.
        bool isNumber = false;
        const qint64 queueTime = value(items, "qt").toLongLong(&isNumber);
        QVERIFY(isNumber);
        QVERIFY(queueTime >= 0);
        QVERIFY2(queueTime <= queued.elapsed(), qPrintable(QString::number(queueTime)));
        QTRY_COMPARE(ga.privatePart()->queueSize(), 0);
    }

    void eventItems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected"); // key=value pairs after the standard ones, "qt" left out
        // An operation event has an empty "ev". Its label joins action and label with '_', giving
        // "设备插入_L". When the third argument is given, as in the next row, it is joined to the
        // action first ("登录_x") and the label then builds on that.
        QTest::newRow("operation") << "operation" << QStringList({"an=CorvoDriver", "av=1.0.1000", "ec=操作事件",
                                                                  "ea=设备插入", "el=设备插入_L", "ev="});
        QTest::newRow("operation forhead") << "forhead" << QStringList({"an=CorvoDriver", "av=1.0.1000", "ec=操作事件",
                                                                        "ea=登录_x", "el=登录_x_成功", "ev="});
        QTest::newRow("ui") << "ui" << QStringList({"an=CorvoDriver", "av=1.0.1000", "ec=UI事件", "ea=click",
                                                    "el=btn", "ev=MainPage"});
        // Without a label or value argument, "el" and "ev" are left out rather than sent empty.
        QTest::newRow("no label, no value") << "bare" << QStringList({"an=CorvoDriver", "av=1.0.1000", "ec=c", "ea=a"});
        QTest::newRow("session") << "session" << QStringList({"an=CorvoDriver", "av=1.0.1000", "ec=Session",
                                                              "ea=Start", "sc=start"});
        // Page views put the title in "cd", "dp" and "dt", then the extra map entries in key
        // order, "b" before "z", since the map is sorted by key.
        QTest::newRow("page view") << "page" << QStringList({"cd=灯光", "an=CorvoDriver", "av=1.0.1000", "dp=灯光",
                                                             "dt=灯光", "b=2", "z=1"});
        QTest::newRow("exception") << "exception" << QStringList({"an=CorvoDriver", "av=1.0.1000", "exd=boom", "exf=1"});
    }

    void eventItems()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        GAnalytics ga;
        if (kind == "operation")
            ga.sendOperationEvent("设备插入", "L", "");
        else if (kind == "forhead")
            ga.sendOperationEvent("登录", "成功", "x");
        else if (kind == "ui")
            ga.sendUIEvent("click", "btn", "MainPage");
        else if (kind == "bare")
            ga.sendEvent("c", "a");
        else if (kind == "session")
            ga.startSession();
        else if (kind == "page")
            ga.sendPageView("灯光", QVariantMap{{"z", 1}, {"b", 2}});
        else
            ga.sendException("boom", true);
        ga.setSendInterval(20);
        QVERIFY(m_fx->server().waitForRequests(1));
        const Items items = formItems(m_fx->server().lastRequest().body);
        QStringList rest;
        // Index 9 skips the nine standard fields checked below; "qt" is skipped because its value
        // depends on timing.
        for (int i = 9; i < items.size(); ++i) {
            if (items[i].first != "qt")
                rest << items[i].first + "=" + items[i].second;
        }
        QCOMPARE(rest, expected);
        QCOMPARE(keys(items).mid(0, 9), QStringList({"v", "tid", "cid", "uid", "t", "ul", "ds", "vp", "sr"}));
    }

    void backlogDrainsInAChainWithKeepAlive()
    {
        GAnalytics ga;
        ga.sendEvent("c", "1");
        ga.sendEvent("c", "2");
        ga.sendEvent("c", "3");
        ga.setSendInterval(20);
        QVERIFY(m_fx->server().waitForRequests(3));
        const auto requests = m_fx->server().requests();
        // While more hits wait, a request asks to keep the connection alive; the last one of the
        // chain asks to close it.
        QCOMPARE(requests[0].header("Connection"), QByteArray("keep-alive"));
        QCOMPARE(requests[2].header("Connection"), QByteArray("close"));
        QStringList actions;
        for (const auto &r : requests)
            actions << value(formItems(r.body), "ea");
        QCOMPARE(actions, QStringList({"1", "2", "3"}));
    }

    void oldHitIsDroppedAndNextSentAtOnce()
    {
        GAnalytics ga;
        QUrlQuery old = ga.privatePart()->buildStandardPostQuery("event");
        old.addQueryItem("ea", "old");
        // A hit dated 11 minutes back must be dropped without ever being sent, and the fresh hit
        // behind it goes out in its place.
        ga.privatePart()->enqueQuery(old, QDateTime::currentDateTime().addSecs(-11 * 60));
        ga.sendEvent("c", "fresh");
        ga.setSendInterval(20);
        QVERIFY(m_fx->server().waitForRequests(1));
        QTest::qWait(100);
        QCOMPARE(m_fx->server().requestCount(), 1);
        QCOMPARE(value(formItems(m_fx->server().lastRequest().body), "ea"), QString("fresh"));
        QCOMPARE(ga.privatePart()->queueSize(), 0);
    }

    void slowCollectorGetsEachHitOnce()
    {
        Reply slow = Reply::raw(200, QByteArray());
        // The 400 ms reply delay spans many 20 ms ticks; the hit must not be sent again while its
        // first request is still outstanding.
        slow.delayMs = 400;
        m_fx->server().setReply("/collect", slow);
        GAnalytics ga;
        ga.sendEvent("c", "only");
        ga.setSendInterval(20); // many ticks while the reply is outstanding
        QVERIFY(m_fx->server().waitForRequests(1));
        QTRY_COMPARE_WITH_TIMEOUT(ga.privatePart()->queueSize(), 0, 5000);
        QTest::qWait(100);
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    void refusedHitIsKeptForALaterTick()
    {
        // Only the first reply is a 500. The refused hit stays queued and is sent again on a later
        // tick, where it gets the default 200, for exactly two requests.
        m_fx->server().enqueueReply(Reply::raw(500, "down"));
        GAnalytics ga;
        ga.sendEvent("c", "retry");
        ga.setSendInterval(30);
        QVERIFY(m_fx->server().waitForRequests(2));
        const auto requests = m_fx->server().requests();
        QCOMPARE(value(formItems(requests[0].body), "ea"), QString("retry"));
        QCOMPARE(value(formItems(requests[1].body), "ea"), QString("retry"));
        QTRY_COMPARE(ga.privatePart()->queueSize(), 0);
        QTest::qWait(100);
        QCOMPARE(m_fx->server().requestCount(), 2);
    }

    void networkErrorDropsTheHit()
    {
        // Qt's network layer sends a request once more after a reset, so both tries fail.
        m_fx->server().enqueueReply(Reply::reset());
        m_fx->server().enqueueReply(Reply::reset());
        GAnalytics ga;
        ga.sendEvent("c", "lost");
        ga.sendEvent("c", "kept");
        ga.setSendInterval(30);
        // Both resets are used up by "lost". It is then dropped rather than queued again, so the
        // third request carries "kept".
        QVERIFY(m_fx->server().waitForRequests(3));
        QTRY_COMPARE(ga.privatePart()->queueSize(), 0);
        QTest::qWait(100);
        const auto requests = m_fx->server().requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(value(formItems(requests[1].body), "ea"), QString("lost"));
        QCOMPARE(value(formItems(requests[2].body), "ea"), QString("kept"));
    }

    void hitsCarryNoAccountData()
    {
        {
            // The account data is stored and its object destroyed before the client is built; no
            // part of it may appear in any body, target or authorization header.
            OperateToken account;
            account.SetToken("account-token-0123456789");
            account.SetEmail("player@mail.test");
            account.SetNickName("PlayerNick");
        }
        GAnalytics ga;
        ga.sendEvent("c", "a", "l");
        ga.sendOperationEvent("登录", "成功", "");
        ga.startSession();
        ga.setSendInterval(20);
        QVERIFY(m_fx->server().waitForRequests(3));
        for (const auto &r : m_fx->server().requests()) {
            const QByteArray all = r.body + r.target;
            QVERIFY(!all.contains("account-token"));
            // "player" matches the start of the stored mail address as well.
            QVERIFY(!all.contains("player"));
            QVERIFY(!all.contains("PlayerNick"));
            QVERIFY(!r.hasHeader("Authorization"));
        }
    }

    void queueingFromAnotherThread()
    {
        GAnalytics ga;
        QThread *worker = QThread::create([&ga] {
            for (int i = 0; i < 50; ++i)
                ga.sendEvent("c", QString::number(i));
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(ga.privatePart()->queueSize(), 50);
    }

    // The window changes the client's properties while another thread's events are built from
    // them: each hit carries one whole value of each. (Run under the thread sanitizer too.)
    void propertiesChangedWhileAnotherThreadSends()
    {
        const LogCapture quiet; // at the Info level every event is logged
        GAnalytics ga;
        constexpr int count = 300;
        std::atomic<bool> go{false};
        std::thread device([&ga, &go] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < count; ++i)
                ga.sendEvent("c", QString::number(i));
        });
        // The device thread spins until this flag is set, so its sends overlap the property
        // changes below.
        go = true;
        for (int i = 0; i < count; ++i) {
            const QString n = QString::number(i % 2);
            ga.setTrackingID("UA-" + n);
            ga.setViewportSize(n + "x" + n);
            ga.setLanguage("xx-" + n);
            ga.setLogLevel(i % 2 ? GAnalytics::Info : GAnalytics::Error);
        }
        device.join();
        const QList<QueryBuffer> hits = ga.privatePart()->queuedHits();
        QCOMPARE(hits.size(), count);
        const QString language = QLocale::system().name().toLower().replace('_', '-');
        for (const QueryBuffer &hit : hits) {
            // An empty tracking ID or viewport means the hit was built before the first change;
            // any other value must be one of the two whole values set.
            QVERIFY(QStringList({"", "UA-0", "UA-1"}).contains(hit.postQuery.queryItemValue("tid")));
            QVERIFY(QStringList({"", "0x0", "1x1"}).contains(hit.postQuery.queryItemValue("vp")));
            QVERIFY(QStringList({language, "xx-0", "xx-1"}).contains(hit.postQuery.queryItemValue("ul")));
        }
    }

    void adaptorForwardsToTheSingleton()
    {
        GoogleAnalyticsAdaptor adaptor;
        // The singleton lives on across tests, so only hits queued after this count are examined.
        const int before = GAnalytics::instance()->privatePart()->queueSize();
        adaptor.sendEvent("View", "cat", "act", "lab");
        adaptor.sendScreenView("Title", "screen");
        const auto hits = GAnalytics::instance()->privatePart()->queuedHits();
        QCOMPARE(hits.size(), before + 2);
        const QUrlQuery event = hits[before].postQuery;
        QCOMPARE(event.queryItemValue("ec"), QString("cat"));
        QCOMPARE(event.queryItemValue("ea"), QString("act"));
        QCOMPARE(event.queryItemValue("el"), QString("lab"));
        const QUrlQuery page = hits[before + 1].postQuery;
        // A screen view is queued as a page view with the title in "cd".
        QCOMPARE(page.queryItemValue("t"), QString("pageview"));
        QCOMPARE(page.queryItemValue("cd"), QString("Title"));
        QCOMPARE(GAnalytics::instance(), GAnalytics::instance());
    }
};

QTEST_MAIN(TestGAnalytics)
#include "tst_GAnalytics.moc"
