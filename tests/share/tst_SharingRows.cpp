/*
 * Tests the list rows of the sharing center. Each test builds a row widget, feeds it a
 * TransferModel through setData, and then checks the row by looking up its child labels, buttons
 * and line edit by object name. The checks cover how names and descriptions are cut, whether
 * markup is shown as plain text, which signals the buttons emit and with which item, and how the
 * image loader is reused. The rename tests also use the fixture: user configuration files on disk,
 * and the tips the fixture records while a test runs.
 */
#include "SharingFixture.h"
#include "common/TypeText.h"

#include "cloud/KWebImage.h"
#include "share/GSMListWidgetItemCommon2.h"
#include "share/GSMListWidgetItemMacro.h"
#include "share/GSMListWidgetItemOLED.h"
#include "share/GSMListWidgetItemWithText.h"
#include "share/TextElide.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Mouse type under which the rename tests write and read user configuration files.
constexpr MouseType Type = MouseType_Plover;

// Any kind other than "config" or "macro" gives an OLED row, so "oled" in the test data lands on
// the last return.
std::unique_ptr<GSMListWidgetItem> makeRow(const QString &kind)
{
    if (kind == "config")
        return std::make_unique<GSMListWidgetItemCommon2>();
    if (kind == "macro")
        return std::make_unique<GSMListWidgetItemMacro>();
    return std::make_unique<GSMListWidgetItemOLED>();
}

QString labelText(QWidget *row, const char *name)
{
    auto *label = row->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestSharingRows : public QObject
{
    Q_OBJECT

private slots:
    // The fixture must start before any test, and the run aborts if it cannot; beginTest and
    // endTest bracket each test.
    void initTestCase() { QVERIFY(m_fx.start()); }
    void init() { m_fx.beginTest(); }
    void cleanup() { m_fx.endTest(); }

    // ---- rows of shared items ------------------------------------------------------------

    void sharedRowsCutNamesAndDescriptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownDescription");
        // Fourteen copies of one Chinese character, 28 bytes at two bytes each: whole within a
        // 28-byte limit, and cut within a 20-byte one.
        const QString desc28 = QString(14, QChar(0x4E2D));
        // Nine characters take 18 bytes, past the 16-byte name limit, so eight characters are kept
        // and "..." is added; eight characters (16 bytes) in the next row stay whole.
        QTest::newRow("nine Chinese characters") << "config" << "一二三四五六七八九" << "" << "一二三四五六七八..." << "";
        QTest::newRow("eight Chinese characters") << "config" << "一二三四五六七八" << "" << "一二三四五六七八" << "";
        // Seventeen ASCII letters are 17 bytes, so 16 are kept and "..." is added, on the macro
        // row as on the configuration row.
        QTest::newRow("17 letters") << "macro" << QString(17, 'a') << "" << QString(16, 'a') + "..." << "";
        QTest::newRow("28-byte description whole") << "config" << "n" << desc28 << "n" << desc28;
        // The OLED row has no mConfigName label and a 20-byte description limit: 10 characters
        // make 20 bytes, the 11th would reach 22, so 10 are kept and "..." is added.
        QTest::newRow("OLED row cuts it after 20") << "oled" << "n" << desc28 << "<none>" << QString(10, QChar(0x4E2D)) + "...";
        // Tags must come out literally in both labels, which holds only if the labels do not
        // interpret rich text.
        QTest::newRow("markup shown as text") << "config" << "<b>x</b>" << "<i>y</i>" << "<b>x</b>" << "<i>y</i>";
    }
    void sharedRowsCutNamesAndDescriptions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, shownName);
        QFETCH(QString, shownDescription);
        auto row = makeRow(kind);
        TransferModel item;
        item.configName = name;
        item.description = description;
        item.deviceName = "FALCON";
        item.nickname = "用户";
        item.createdTime = "2024-01-02 03:04:05";
        item.downloadCount = 2826;
        // Every plain field of the item must reach its own label unchanged, and the download count
        // is shown as its decimal text.
        row->setData(item);
        QCOMPARE(labelText(row.get(), "mConfigName"), shownName);
        QCOMPARE(labelText(row.get(), "mDetail"), shownDescription);
        QCOMPARE(labelText(row.get(), "mDriver"), QString("FALCON"));
        QCOMPARE(labelText(row.get(), "mUserName"), QString("用户"));
        QCOMPARE(labelText(row.get(), "mDate"), QString("2024-01-02 03:04:05"));
        QCOMPARE(labelText(row.get(), "mDownloadCount"), QString("2826"));
        // Every label that shows text, except label_7, must use Qt::PlainText, so no text from a
        // shared item can be read as markup.
        for (QLabel *label : row->findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && label->objectName() != "label_7")
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        }
    }

    void macroRowCutsItsDescriptionByWidth()
    {
        GSMListWidgetItemMacro row;
        TransferModel item;
        // This description is much wider than the column, so it must be cut by pixel width rather
        // than by byte count.
        item.description = "这个宏在按下侧键以后连续点击左键十次然后停下等待下一次按下";
        row.setData(item);
        const QString shown = labelText(&row, "mDetail");
        // The expected text comes from the same helper, with a 207-pixel width and a 12-point
        // font, so the row must call it with exactly those arguments.
        QCOMPARE(shown, elideToWidth(item.description, 207, "...", 12, "Source Han Sans CN"));
        QVERIFY(shown.endsWith("..."));
    }

    void sharedRowsReportTheirButtonsWithTheirItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("configuration") << "config";
        QTest::newRow("macro") << "macro";
        QTest::newRow("OLED picture") << "oled";
    }
    void sharedRowsReportTheirButtonsWithTheirItem()
    {
        QFETCH(QString, kind);
        auto row = makeRow(kind);
        TransferModel item;
        item.id = 42;
        item.configName = "name";
        row->setData(item);
        // Both buttons must hand back the item passed to setData; id 42 is checked on the first
        // argument of each signal.
        QSignalSpy details(row.get(), &GSMListWidgetItem::sig_clickBtn1);
        QSignalSpy download(row.get(), &GSMListWidgetItem::sig_clickBtn2);
        QTest::mouseClick(row->findChild<QPushButton *>("mDetailBtn"), Qt::LeftButton);
        QTest::mouseClick(row->findChild<QPushButton *>("mDownloadBtn"), Qt::LeftButton);
        QCOMPARE(details.count(), 1);
        QCOMPARE(download.count(), 1);
        QCOMPARE(details.first().first().value<TransferModel>().id, 42);
        QCOMPARE(download.first().first().value<TransferModel>().id, 42);
    }

    void oledRowShowsItsPictureWithOneLoader()
    {
        GSMListWidgetItemOLED row;
        TransferModel item;
        // The fixture serves a PNG at a local URL; QTRY_VERIFY polls until the downloaded picture
        // reaches the mImage label.
        item.configImgUrl = m_fx.service->serve("thumb.png", pngBytes());
        row.setData(item);
        QLabel *image = row.findChild<QLabel *>("mImage");
        QTRY_VERIFY(!image->pixmap(Qt::ReturnByValue).isNull());
        // A second setData with the same item must reuse the existing loader rather than add
        // another KWebImage child.
        row.setData(item);
        QCOMPARE(row.findChildren<KWebImage *>().size(), 1);
    }

    // ---- rows of the own list ----------------------------------------------------------

    void defaultConfigurationRowOffersNoButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("buttons");
        // The first name is the one the row treats as the default configuration, so it gets no
        // share, edit or delete buttons; any other name, as in the second row, gets all three.
        QTest::newRow("default") << "默认配置" << false;
        QTest::newRow("other") << "新配置1" << true;
    }
    void defaultConfigurationRowOffersNoButtons()
    {
        QFETCH(QString, name);
        QFETCH(bool, buttons);
        GSMListWidgetItemWithText row;
        TransferModel item;
        item.configName = name;
        row.setData(item);
        for (const char *button : {"mSharedBtn", "mEditBtn", "mDeleteBtn"})
            QCOMPARE(!row.findChild<QPushButton *>(button)->isHidden(), buttons);
        // The title field stays disabled and without a context menu until the edit button is
        // pressed.
        QVERIFY(!row.findChild<QLineEdit *>("mTitle")->isEnabled());
        QCOMPARE(row.findChild<QLineEdit *>("mTitle")->contextMenuPolicy(), Qt::NoContextMenu);
    }

    void ownRowReportsShareAndDelete()
    {
        GSMListWidgetItemWithText row;
        TransferModel item;
        item.configName = "新配置1";
        item.localId = 4;
        row.setData(item);
        QSignalSpy share(&row, &GSMListWidgetItem::sig_clickBtn1);
        QSignalSpy remove(&row, &GSMListWidgetItem::sig_clickBtn2);
        // Share reports through sig_clickBtn1 and delete through sig_clickBtn2; the delete signal
        // carries the item's local id, 4.
        QTest::mouseClick(row.findChild<QPushButton *>("mSharedBtn"), Qt::LeftButton);
        QTest::mouseClick(row.findChild<QPushButton *>("mDeleteBtn"), Qt::LeftButton);
        QCOMPARE(share.count(), 1);
        QCOMPARE(remove.count(), 1);
        QCOMPARE(remove.first().first().value<TransferModel>().localId, 4);
    }

    void renameRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("stored");
        // Each row gives the typed name, the tip expected (empty for none) and the name expected
        // in the file of local id 3. A name made only of blanks, a name of nine Chinese
        // characters, and a name already used by local id 4 are all refused. The unchanged name is
        // accepted without a tip. Blanks around a name are kept, not trimmed.
        QTest::newRow("blanks only") << "   " << "名称不能为空" << "旧名";
        QTest::newRow("nine characters") << "一二三四五六七八九" << "名称过长" << "旧名";
        QTest::newRow("unchanged") << "旧名" << "" << "旧名";
        QTest::newRow("taken") << "别的" << "配置名称重复" << "旧名";
        QTest::newRow("blanks around kept") << " 新 名 " << "" << " 新 名 ";
        QTest::newRow("eight characters") << "一二三四五六七八" << "" << "一二三四五六七八";
    }
    void renameRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tip);
        QFETCH(QString, stored);
        // Two configuration files are written so that "别的" is a name already taken by another
        // local id.
        QVERIFY(writeUserConfig(Type, 3, "旧名"));
        QVERIFY(writeUserConfig(Type, 4, "别的"));
        GSMListWidgetItemWithText row;
        TransferModel item;
        item.configName = "旧名";
        item.localId = 3;
        row.setData(item);
        // The window is shown and exposed before any clicks so the line edit can take focus and
        // keyboard input.
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy renamed(&row, &GSMListWidgetItem::sig_clickBtn3);
        auto *field = row.findChild<QLineEdit *>("mTitle");

        // Pressing the edit button enables the field and selects the whole current name; Return
        // finishes the edit and disables the field again.
        QTest::mouseClick(row.findChild<QPushButton *>("mEditBtn"), Qt::LeftButton);
        QVERIFY(field->isEnabled());
        QCOMPARE(field->selectedText(), QString("旧名"));
        field->clear();
        typeText(field, typed);
        QTest::keyClick(field, Qt::Key_Return);

        QVERIFY(!field->isEnabled());
        // The fixture records each tip as its text followed by "/1/2000"; a rename that is
        // accepted or unchanged must show no tip at all.
        QCOMPARE(m_fx.tips->shown(), tip.isEmpty() ? QStringList() : QStringList{tip + "/1/2000"});
        QCOMPARE(nameInFile(userConfigPath(Type, 3)), stored);
        // A rename counts as changed only if the file now holds a different name. After a refused
        // or unchanged rename, the field goes back to the old name and no sig_clickBtn3 is
        // emitted.
        const bool changed = stored != "旧名";
        QCOMPARE(field->text(), changed ? typed : QString("旧名"));
        QCOMPARE(renamed.count(), changed ? 1 : 0);
        if (changed)
            QCOMPARE(renamed.first().first().value<TransferModel>().configName, typed);
        QCOMPARE(row.data().configName, stored);

        // Finishing again without the edit button changes nothing.
        field->setEnabled(true);
        field->setText("其他");
        // editingFinished is emitted by hand here, with no press of the edit button first, to
        // check that the row's rename runs only after that button was pressed.
        emit field->editingFinished();
        QCOMPARE(nameInFile(userConfigPath(Type, 3)), stored);
    }

private:
    SharingFixture m_fx;
};

QTEST_MAIN(TestSharingRows)
#include "tst_SharingRows.moc"
