/*
 * Unit tests for how TransferModel converts to and from JSON. They check the defaults and what
 * toJson writes for them, and a round trip through serialized bytes that drops the local-only
 * fields localFileUrl, localId and picture. They also check the mapping between shareType text and
 * number, and that values of the wrong JSON type read back as defaults. Each test builds its
 * models and JSON objects directly, so no state is shared between tests.
 */
#include "profile/TransferModel.h"

#include <QJsonDocument>
#include <QtTest>

class TestTransferModel : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const TransferModel m;
        QCOMPARE(m.id, 0);
        QCOMPARE(m.downloadCount, 0);
        QCOMPARE(m.shareType, 0);
        QCOMPARE(m.localId, -1);
        QVERIFY(m.picture.isNull());
        QVERIFY(m.configName.isEmpty() && m.fileUrl.isEmpty() && m.localFileUrl.isEmpty());
        const QJsonObject json = m.toJson();
        // A default model still writes all 11 keys. shareType 0 is written as an empty string, not
        // as a number.
        QCOMPARE(json.size(), 11);
        QVERIFY(json.value("shareType").isString());
        QCOMPARE(json.value("shareType").toString(), QString(""));
    }

    void roundTripDropsLocalFields()
    {
        TransferModel m;
        m.id = 5;
        m.downloadCount = 77;
        m.deviceName = "falcon";
        m.shareType = 3;
        m.configName = "名";
        m.description = "desc \"quoted\"";
        m.fileUrl = "http://h/f.bmp";
        m.configImgUrl = "http://h/p.png";
        m.nickname = "nick";
        m.createdTime = "2024-01-01 00:00:00";
        m.fileMd5 = "d41d8cd98f00b204e9800998ecf8427e";
        m.localFileUrl = "/home/u/x.bmp";
        m.localId = 12;
        m.picture = QPixmap(4, 4);
        // Serializing to bytes and parsing back covers the text form, not just the in-memory
        // QJsonObject.
        const QByteArray wire = QJsonDocument(m.toJson()).toJson();
        const TransferModel back = TransferModel::fromJson(QJsonDocument::fromJson(wire).object());
        QCOMPARE(back.id, 5);
        QCOMPARE(back.downloadCount, 77);
        QCOMPARE(back.deviceName, m.deviceName);
        QCOMPARE(back.shareType, 3);
        QCOMPARE(back.configName, m.configName);
        QCOMPARE(back.description, m.description);
        QCOMPARE(back.fileUrl, m.fileUrl);
        QCOMPARE(back.configImgUrl, m.configImgUrl);
        QCOMPARE(back.nickname, m.nickname);
        QCOMPARE(back.createdTime, m.createdTime);
        QCOMPARE(back.fileMd5, m.fileMd5);
        // The three local fields never reach the JSON, so fromJson leaves them at their
        // constructor defaults: an empty path, -1 and a null pixmap.
        QVERIFY(back.localFileUrl.isEmpty());
        QCOMPARE(back.localId, -1);
        QVERIFY(back.picture.isNull());
        // On the wire, shareType 3 is written as the text "oled".
        QCOMPARE(QJsonDocument::fromJson(wire).object().value("shareType").toString(), QString("oled"));
    }

    // Text matching is case sensitive: "OLED" and any unknown text both give 0.
    void shareTypeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("config") << "config" << 1;
        QTest::newRow("macro") << "macro" << 2;
        QTest::newRow("oled") << "oled" << 3;
        QTest::newRow("upper case") << "OLED" << 0;
        QTest::newRow("other") << "picture" << 0;
    }

    void shareTypeTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QCOMPARE(TransferModel::fromJson(QJsonObject{{"shareType", text}}).shareType, type);
    }

    void wrongTypesReadAsDefaults()
    {
        // Every key holds a value of the wrong JSON type. shareType is the number 1 here, which is
        // not mapped because only its text forms are.
        const QJsonObject json{{"id", "7"}, {"downloadCount", QJsonValue()}, {"configName", 12},
                               {"fileUrl", QJsonArray{}}, {"shareType", 1}};
        const TransferModel m = TransferModel::fromJson(json);
        QCOMPARE(m.id, 0);
        QCOMPARE(m.downloadCount, 0);
        QCOMPARE(m.configName, QString());
        QCOMPARE(m.fileUrl, QString());
        QCOMPARE(m.shareType, 0);
        // An object with no keys at all also yields defaults.
        QCOMPARE(TransferModel::fromJson(QJsonObject()).id, 0);
    }
};

QTEST_MAIN(TestTransferModel)
#include "tst_TransferModel.moc"
