/*
 * Tests the comparison between the record read from a connected mouse and the configuration file
 * selected for its model. Most cases store a file through JsonHandle, set the store's model and
 * selection as the device controller would, apply one named change to the mouse or file copy and
 * ask MouseFileComparison. The checks then cover both the answer and what the call did to the
 * mouse record: on a match the mouse takes the file's levels and keeps its gear, on a mismatch its
 * gear is reset and its level values stay. Other cases cover the logged byte differences, having
 * nothing to compare with, and a file made on another model.
 */
#include "common/VirtualBench.h"
#include "TranslatorTestSupport.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "device/common/MouseFileComparison.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/ProfileTypeConverter.h"
#include "profile/stores/MouseConfigControl.h"

#include <QtTest>

#include <functional>
#include <type_traits>

// The holder deletes the variant it made through the base class.
static_assert(std::has_virtual_destructor<CompareFileAndMouseData>::value,
              "comparison variants are deleted through the base class");

namespace {

using Change = std::function<void(MouseCommonStruct &mouse, MouseCommonStruct &file)>;

// How a mouse and the selected file can part, each by one field.
const QMap<QString, Change> &changes()
{
    // Each entry gets the mouse record m and the file record f, both copies of one record, and
    // changes one thing; the key is the change name used in eachFieldDecides_data.
    static const QMap<QString, Change> table{
        {"nothing", [](MouseCommonStruct &, MouseCommonStruct &) {}},
        {"report rate", [](MouseCommonStruct &m, MouseCommonStruct &) { m.reportRate = Hz500; }},
        {"level count", [](MouseCommonStruct &m, MouseCommonStruct &) { m.dpi.number -= 1; }},
        {"level value", [](MouseCommonStruct &m, MouseCommonStruct &) { m.dpi.value[1] += 100; }},
        // The mouse shows a level it does not use as 0; the file keeps the value, flag off.
        {"third level off",
         [](MouseCommonStruct &m, MouseCommonStruct &f) {
             // Both sides now agree that level 2 is unused, so this pair is expected to compare
             // equal on every model.
             f.dpi.enable[2] = 0;
             m.dpi.value[2] = 0;
         }},
        {"third level off in file only", [](MouseCommonStruct &, MouseCommonStruct &f) { f.dpi.enable[2] = 0; }},
        {"logo colour", [](MouseCommonStruct &m, MouseCommonStruct &) { m.logoLight.green ^= 0x40; }},
        {"logo mode", [](MouseCommonStruct &m, MouseCommonStruct &) { m.logoLight.mode = 3; }},
        {"wheel zone", [](MouseCommonStruct &m, MouseCommonStruct &) { m.wheelLight.blue ^= 0x40; }},
        {"breathing, brightness",
         [](MouseCommonStruct &m, MouseCommonStruct &f) {
             // The mode is set on both sides, so only the brightness differs, not the mode itself.
             m.logoLight.mode = f.logoLight.mode = BreathMode;
             m.logoLight.brightness += 1;
         }},
        {"breathing, speed",
         [](MouseCommonStruct &m, MouseCommonStruct &f) {
             m.logoLight.mode = f.logoLight.mode = BreathMode;
             m.logoLight.speed += 1;
         }},
        {"steady, brightness",
         [](MouseCommonStruct &m, MouseCommonStruct &f) {
             m.logoLight.mode = f.logoLight.mode = ContinueLight;
             m.logoLight.brightness += 1;
         }},
        {"steady, speed",
         [](MouseCommonStruct &m, MouseCommonStruct &f) {
             m.logoLight.mode = f.logoLight.mode = ContinueLight;
             m.logoLight.speed += 1;
         }},
        {"mode 3, brightness and speed",
         [](MouseCommonStruct &m, MouseCommonStruct &f) {
             // Mode 3 is neither breathing nor steady; on the Corvo models neither field is then
             // compared.
             m.logoLight.mode = f.logoLight.mode = 3;
             m.logoLight.brightness += 1;
             m.logoLight.speed += 1;
         }},
        {"list macro", [](MouseCommonStruct &m, MouseCommonStruct &) { m.yaQiang.number = 2; }},
        {"picture number", [](MouseCommonStruct &m, MouseCommonStruct &) { m.oled.number = 3; }},
        {"OLED mode", [](MouseCommonStruct &m, MouseCommonStruct &) { m.oled.mode = CloseOLEDScreen; }},
        {"button kind", [](MouseCommonStruct &m, MouseCommonStruct &) { m.buttons.entry[3] = {6, 0, 0, 0}; }},
        {"button extra value", [](MouseCommonStruct &m, MouseCommonStruct &) { m.buttons.entry[2].extra = 0x0102; }},
    };
    // Built once on first use and shared by every data row.
    return table;
}

// Put on the mouse record after its change, so the test can tell whether the comparison left the
// gear alone or reset it.
constexpr int MouseGear = 6;

class TestMouseFileComparison : public QObject
{
    Q_OBJECT

private:
    // The store's model and selection as the device controller leaves them after opening.
    void select(int type, int id)
    {
        // Both must be set before compareMouseAndFile, which finds the file by this model and id.
        MouseConfigControl::instance()->setMouseType(MouseType(type));
        MouseConfigControl::instance()->setSelectConfigId(id);
    }
    // Stored twice so the file has its level array and keeps the flags as given.
    void storeFile(const MouseCommonStruct &record, int type, int id)
    {
        QVERIFY(JsonHandle::setMouseCommonStruct(record, type, id));
        QVERIFY(JsonHandle::setMouseCommonStruct(record, type, id));
    }

private slots:
    void initTestCase() { quietDebugLog(); }

    void eachFieldDecides_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("equal");

        // One expected result per model, in the order of the types array below.
        struct Row { const char *change; bool plover, lark, osprey, falcon, kestrel; };
        const Row rows[] = {
            {"nothing", true, true, true, true, true},
            {"report rate", false, false, false, false, false},
            {"level count", false, false, false, false, false},
            {"level value", false, false, false, false, false},
            {"third level off", true, true, true, true, true},
            {"third level off in file only", false, false, false, false, false},
            {"logo colour", false, false, false, false, false},
            {"logo mode", false, false, false, false, false},
            // The Corvo mice have no wheel zone and no list macro.
            {"wheel zone", true, true, false, false, false},
            {"list macro", true, true, false, false, false},
            // Corvo: only what the mode uses is compared.
            {"breathing, brightness", true, true, false, false, false},
            {"breathing, speed", false, false, false, false, false},
            {"steady, brightness", false, false, false, false, false},
            {"steady, speed", true, true, false, false, false},
            {"mode 3, brightness and speed", true, true, false, false, false},
            // Only the models with stored pictures compare the picture number.
            {"picture number", true, true, true, false, false},
            {"OLED mode", false, false, false, false, false},
            {"button kind", false, false, false, false, false},
            {"button extra value", false, false, false, false, false},
        };
        // By modelManagerFamily, types 2 and 5 are Corvo, 8 is Varen, and 9 and 17 are Falcon.
        const std::pair<const char *, int> types[] = {
            {"plover", 2}, {"lark", 5}, {"osprey", 8}, {"falcon", 9}, {"kestrel", 17}};
        for (const Row &row : rows) {
            const bool expected[] = {row.plover, row.lark, row.osprey, row.falcon, row.kestrel};
            // 19 changes times 5 models make 95 rows, named like "lark: report rate".
            for (int t = 0; t < 5; ++t)
                QTest::addRow("%s: %s", types[t].first, row.change) << types[t].second << row.change << expected[t];
        }
    }

    void eachFieldDecides()
    {
        QFETCH(int, type);
        QFETCH(QString, change);
        QFETCH(bool, equal);
        AppDirFixture dir;
        // The file starts from the model's default record with both light zones set explicitly;
        // mouse is a copy, so before the change the two match.
        MouseCommonStruct file = defaultRecord(type);
        file.logoLight = makeLightZoneParameter(ContinueLight, 5, 3, 0x10, 0x20, 0x30);
        file.wheelLight = makeLightZoneParameter(BreathMode, 4, 2, 0x40, 0x50, 0x60);
        MouseCommonStruct mouse = file;
        // The change runs on both copies before the file is stored, so a change to f reaches the
        // stored file too.
        changes().value(change)(mouse, file);
        // Only the mouse gets this gear; since the "nothing" row compares equal on every model,
        // the gear is not part of the comparison.
        mouse.dpi.gear = MouseGear;
        storeFile(file, type, 3);
        select(type, 3);

        const MouseCommonStruct before = mouse;
        // compareMouseAndFile takes the mouse record by pointer and may rewrite it, which is why
        // before keeps a copy.
        QCOMPARE(MouseFileComparison(MouseType(type)).compareMouseAndFile(&mouse, MouseType(type)), equal);

        // On a match all seven levels take the file's values and flags; in "third level off" the
        // mouse's 0 at level 2 is replaced by the value the file kept.
        if (equal) {
            // The mouse record takes the file's levels, the values of disabled ones too.
            for (int i = 0; i < 7; ++i) {
                QCOMPARE(mouse.dpi.value[i], file.dpi.value[i]);
                QCOMPARE(mouse.dpi.enable[i], file.dpi.enable[i]);
            }
            QCOMPARE(int(mouse.dpi.gear), MouseGear);
        } else {
            // On a mismatch the gear becomes the smaller of the mouse's level count before the
            // call and the model's default gear: with 4 levels and a larger default, 4.
            QCOMPARE(int(mouse.dpi.gear), qMin(int(before.dpi.number), getDefaultDPIGearByMouseType(type)));
            // The level values are compared as raw bytes, so they must stay exactly as the mouse
            // reported them.
            QCOMPARE(QByteArray::fromRawData(reinterpret_cast<const char *>(mouse.dpi.value), sizeof mouse.dpi.value),
                     QByteArray::fromRawData(reinterpret_cast<const char *>(before.dpi.value), sizeof before.dpi.value));
        }
    }

    void differingBytesAreLogged()
    {
        AppDirFixture dir;
        const MouseCommonStruct file = defaultRecord(5);
        MouseCommonStruct mouse = file;
        // Only button 3's extra value differs from the stored file.
        mouse.buttons.entry[2].extra = 0x0102;
        storeFile(file, 5, 1);
        select(5, 1);
        LogCapture log;
        QVERIFY(!MouseFileComparison(MouseType_Lark).compareMouseAndFile(&mouse, MouseType_Lark));
        // Button 3's extra value is bytes 16 and 17 of the OLED and button block.
        const QStringList lines = log.matching("difference");
        // One line per differing byte: 0x0102 puts its low byte 0x02 at position 16 and its high
        // byte 0x01 at 17, against 0 in the default file.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith("mouse 2 file 0 position 16"));
        QVERIFY(lines.at(1).endsWith("mouse 1 file 0 position 17"));
    }

    void nothingToCompareWith_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("stored");
        // -1 means nothing is selected, while a file exists under id 1.
        QTest::newRow("no selection") << -1 << 1;
        // Id 2 is selected, but only id 1 was stored.
        QTest::newRow("selected file missing") << 2 << 1;
        // The factory file is not among the user's configurations.
        QTest::newRow("factory file selected") << 0 << 0;
    }

    void nothingToCompareWith()
    {
        QFETCH(int, selected);
        QFETCH(int, stored);
        AppDirFixture dir;
        const MouseCommonStruct file = defaultRecord(2);
        storeFile(file, 2, stored);
        select(2, selected);
        MouseCommonStruct mouse = file;
        mouse.dpi.gear = MouseGear;
        // Computed even for -1; its existence before and after the call shows that the comparison
        // creates no file.
        const QString selectedPath = configJsonFilePath(selected, 2, "AFile/ConfigJsonFile");
        const bool selectedExisted = QFileInfo::exists(selectedPath);
        // With nothing to compare the answer is false, but unlike a real mismatch the gear stays
        // at MouseGear.
        QVERIFY(!MouseFileComparison(MouseType_Plover).compareMouseAndFile(&mouse, MouseType_Plover));
        QCOMPARE(int(mouse.dpi.gear), MouseGear);
        // Asking leaves no file behind.
        QCOMPARE(QFileInfo::exists(selectedPath), selectedExisted);
    }

    // A configuration made on another model is compared as it loads: converted, and stored
    // back under the connected model.
    void fileOfAnotherModelIsComparedConverted()
    {
        AppDirFixture dir;
        MouseCommonStruct crane = defaultRecord(MouseType_Crane);
        // A level value away from the default, so the conversion visibly changes it.
        crane.dpi.value[0] = 1130;
        storeFile(crane, MouseType_Crane, 4);
        // The Crane file's bytes are copied unchanged under the Plover path with the same id, so
        // that file still records the Crane as its model.
        QVERIFY(writeRaw(configJsonFilePath(4, MouseType_Plover, "AFile/ConfigJsonFile"),
                         readRaw(configJsonFilePath(4, MouseType_Crane, "AFile/ConfigJsonFile"))));
        select(MouseType_Plover, 4);
        MouseCommonStruct mouse = crane;
        // The mouse record is converted as the connected Plover would report it, turning 1130 into
        // 1250.
        ProfileTypeConverter().convertToMouseType(mouse, MouseType_Plover);
        QCOMPARE(int(mouse.dpi.value[0]), 1250);
        // Equal only because the comparison converts the file to the Plover before comparing.
        QVERIFY(MouseFileComparison(MouseType_Plover).compareMouseAndFile(&mouse, MouseType_Plover));
        // Afterwards the file under the Plover path records the Plover as its model.
        QCOMPARE(int(JsonHandle::getMouseCommonStruct(MouseType_Plover, 4).mouseType), int(MouseType_Plover));
    }
};

} // namespace

QTEST_MAIN(TestMouseFileComparison)
#include "tst_MouseFileComparison.moc"
