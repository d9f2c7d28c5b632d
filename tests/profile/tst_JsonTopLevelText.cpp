/*
 * Checks topLevelText, a quick scan that reads one top-level string key from JSON bytes without
 * running the full parser. The scan must either decline and leave its output untouched, or give
 * exactly the text JsonHandle::jsonObjectFromBytes yields for that key. Written rows cover forms
 * it answers and forms it must decline. A second test damages a real configuration file thousands
 * of times and compares every answer with the parser's.
 */
#include "common/AppDirFixture.h"
#include "common/JsonMutator.h"
#include "profile/JsonHandle.h"
#include "profile/JsonTopLevelText.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"

#include <QtTest>

// The quick look at one key must say what QJsonDocument says, or nothing: checked on written
// cases and on damaged copies of a real configuration file.

namespace {

const QString Key = QStringLiteral("configName");

// What the full parse gives: the key's text, or a null text when the bytes are no object.
QString parsedText(const QByteArray &json)
{
    // The empty default keeps a parsed object with no usable key apart from a failed parse.
    bool isObject = false;
    const QJsonObject object = JsonHandle::jsonObjectFromBytes(json, &isObject);
    return isObject ? object.value(Key).toString(QStringLiteral("")) : QString();
}

} // namespace

class TestJsonTopLevelText : public QObject
{
    Q_OBJECT

private slots:
    void answersOrLeavesItToTheParser_data();
    void answersOrLeavesItToTheParser();
    void damagedFilesGetTheParsersAnswer();
};

void TestJsonTopLevelText::answersOrLeavesItToTheParser_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("answers");

    // Answered: plain documents, whatever else they hold.
    QTest::newRow("name") << QByteArray(R"({"configName":"默认配置"})") << true;
    QTest::newRow("name after values") << QByteArray(R"({"a":[1,-2,3.25,0,-0.5],"b":{"c":[{},[]]},"d":true,"e":false,"f":null,"configName":"新配置1"})") << true;
    QTest::newRow("spaces") << QByteArray(" \r\n\t{ \"x\" : [ 1 , 2 ] , \"configName\" : \"a b\" } \n") << true;
    QTest::newRow("simple escapes") << QByteArray(R"({"configName":"q\"b\\s\/n\nt\t"})") << true;
    QTest::newRow("no name") << QByteArray(R"({"MouseType":"lark"})") << true;
    QTest::newRow("empty object") << QByteArray("{}") << true;
    // Answered with empty text, which is what the parser gives for a key whose value is not a
    // string.
    QTest::newRow("name not text") << QByteArray(R"({"configName":12})") << true;
    QTest::newRow("name as object") << QByteArray(R"({"configName":{"configName":"inner"}})") << true;
    // A nested key of the same name does not count; only the top level is read.
    QTest::newRow("name only deeper") << QByteArray(R"({"x":{"configName":"inner"}})") << true;
    QTest::newRow("four-byte character") << QByteArray("{\"configName\":\"\xF0\x9F\x90\xA6\"}") << true;

    // Left to the parser: forms it reads its own way, and everything malformed.
    QTest::newRow("unicode escape") << QByteArray(R"({"configName":"\u9ED8"})") << false;
    QTest::newRow("escaped key") << QByteArray(R"({"config\u004Eame":"x"})") << false;
    // A repeated key is declined, so the parser alone decides which value wins.
    QTest::newRow("name twice") << QByteArray(R"({"configName":"a","configName":"b"})") << false;
    QTest::newRow("exponent") << QByteArray(R"({"a":1e3,"configName":"x"})") << false;
    QTest::newRow("long number") << QByteArray(R"({"a":12345678901234567,"configName":"x"})") << false;
    QTest::newRow("leading zero") << QByteArray(R"({"a":01,"configName":"x"})") << false;
    QTest::newRow("bare minus") << QByteArray(R"({"a":-,"configName":"x"})") << false;
    QTest::newRow("trailing comma") << QByteArray(R"({"configName":"x",})") << false;
    QTest::newRow("garbage after") << QByteArray(R"({"configName":"x"}x)") << false;
    QTest::newRow("cut short") << QByteArray(R"({"configName":"x")") << false;
    QTest::newRow("array at the top") << QByteArray(R"(["configName"])") << false;
    QTest::newRow("control character") << QByteArray("{\"configName\":\"a\x01\"}") << false;
    QTest::newRow("bad escape") << QByteArray(R"({"configName":"\x"})") << false;
    QTest::newRow("invalid UTF-8") << QByteArray("{\"configName\":\"\xC3\x28\"}") << false;
    QTest::newRow("overlong UTF-8") << QByteArray("{\"configName\":\"\xC0\xAF\"}") << false;
    QTest::newRow("surrogate in UTF-8") << QByteArray("{\"configName\":\"\xED\xA0\x80\"}") << false;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"configName\":\"x\"}") << false;
    // Seventy nested arrays are declined even though the rest of the document is well formed.
    QTest::newRow("too deep") << QByteArray("{\"a\":" + QByteArray(70, '[') + QByteArray(70, ']') + ",\"configName\":\"x\"}") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not json") << QByteArray("not json") << false;
}

void TestJsonTopLevelText::answersOrLeavesItToTheParser()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, answers);
    // The sentinel shows whether a declined call wrote to the output.
    QString text = QStringLiteral("untouched");
    QCOMPARE(topLevelText(json, Key, &text), answers);
    if (answers) {
        // An answer is allowed only for bytes that the parser also reads as an object.
        QVERIFY(!parsedText(json).isNull());
        QCOMPARE(text, parsedText(json));
    } else {
        QCOMPARE(text, QStringLiteral("untouched"));
    }
}

void TestJsonTopLevelText::damagedFilesGetTheParsersAnswer()
{
    AppDirFixture dir;
    MouseCommonStruct record;
    record.dpi.number = 7;
    JsonHandle::setMouseCommonStruct(record, MouseType_Lark, 3);
    const QString path = currentConfigJsonFilePath(MouseType_Lark, 3);
    QJsonObject file = JsonHandle::readJsonObject(path);
    // The name holds a quote and a newline, so the scan must undo escapes to match the parser.
    file.insert(Key, QStringLiteral("我的 \"配置\"\n"));
    const QByteArray valid = QJsonDocument(file).toJson(QJsonDocument::Compact);
    QString text;
    // The file as the program writes it is answered without the parser.
    QVERIFY(topLevelText(valid, Key, &text));
    QCOMPARE(text, QStringLiteral("我的 \"配置\"\n"));

    JsonMutator mutator(0x70b1e);
    int answered = 0;
    for (int i = 0; i < 3000; ++i) {
        // Each round damages a fresh copy of the valid bytes; declined copies are skipped, and
        // every answered one must match the parser.
        const QByteArray damaged = mutator.mutate(valid);
        text.clear();
        if (!topLevelText(damaged, Key, &text))
            continue;
        ++answered;
        const QString parsed = parsedText(damaged);
        // On failure the first 300 bytes of the damaged copy are printed.
        QVERIFY2(!parsed.isNull() && text == parsed, damaged.left(300).constData());
    }
    // Both ways are taken.
    QVERIFY(answered > 100 && answered < 3000);
}

QTEST_GUILESS_MAIN(TestJsonTopLevelText)
#include "tst_JsonTopLevelText.moc"
