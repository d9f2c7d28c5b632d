/*
 * Drives the whole macro editor through its buttons, its tile menu and synthetic input, then
 * checks both what it shows and what it writes to the macro file. init makes a fresh application
 * directory fixture, picks an Osprey mouse, and shows and activates a new editor. cleanup destroys
 * the editor before the fixture. load writes bytes to m_path and hands that path to
 * initWidgetByPath. Most tests then compare the tiles, in the short text form from the support
 * header, with the events and fields read back from the file. Recording tests click the record
 * button and wait until isAcceptingInput is true before sending any input.
 */
#include "MacroTestSupport.h"
#include "stores/StoreFixture.h"

#include "macro/KMacroEditMenu.h"
#include "macro/KMacroEditWidget.h"
#include "macro/KMacroEditWidgetItem.h"
#include "profile/MouseType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

// Keysyms of X11.
constexpr quint32 XkA = 0x61, XkB = 0x62, XkControlR = 0xFFE4, XkShiftL = 0xFFE1;

} // namespace

class TestKMacroEditWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void convertsFileEventsBothWays_data();
    void convertsFileEventsBothWays();
    void badFilesLoadWithoutChangingThem_data();
    void badFilesLoadWithoutChangingThem();
    void recorderTakesKeysWithSidesAndMeasuredPauses();
    void recorderTakesTheKeyByItsPlace();
    void recorderSkips_data();
    void recorderSkips();
    void recorderTakesMouseButtonsOnly();
    void recordingStopsAndSavesAtTheEventLimit();
    void insertedKeyWaitsForPressAndRelease();
    void deleteLowersTheCountOnlyWhenATileWent_data();
    void deleteLowersTheCountOnlyWhenATileWent();
    void cancelBringsBackWhatTheFileHolds();
    void saveOnAFullDiskKeepsTheOldFileAndSaysSo();
    void cleanSavesNoEventsAndKeepsTheLength();
    void repeatCountStopsAtItsLimits_data();
    void repeatCountStopsAtItsLimits();
    void modeButtonsWriteTheMacroType_data();
    void modeButtonsWriteTheMacroType();
    void wheelScrollsOnlyBeyondSevenRows_data();
    void wheelScrollsOnlyBeyondSevenRows();
    void menuOpensTowardTheGrid_data();
    void menuOpensTowardTheGrid();
    void corvoMenuOffersNoCursorPosition();
    void captionSizesHoldInTheEditor();

private:
    // These helpers look up children of the editor by object name, however deep in its layout they
    // sit.
    QPushButton *button(const char *name) const { return m_editor->findChild<QPushButton *>(name); }
    QLineEdit *repeatField() const { return m_editor->findChild<QLineEdit *>("lineEdit_CycleNum"); }
    QWidget *editArea() const { return m_editor->findChild<QWidget *>("mEditWidget"); }
    void load(const QByteArray &bytes);
    // Right-clicks at (5, 5) inside the tile at that index. The tests use this to select a tile
    // and open the tile menu.
    void rightClickTile(int index);
    QStringList tiles() const { return tileTexts(m_editor->itemsData()); }

    // cleanup resets the editor before the fixture, so the editor goes while the application
    // directory still exists.
    std::unique_ptr<AppDirFixture> m_app;
    std::unique_ptr<KMacroEditWidget> m_editor;
    QString m_path;
};

void TestKMacroEditWidget::init()
{
    m_app = std::make_unique<AppDirFixture>();
    // Every test starts with an Osprey mouse. A test that needs another type sets it before load,
    // because the type decides whether cursor positions are kept.
    MouseConfigControl::instance()->setMouseType(MouseType_Osprey);
    m_path = getMacroFilesPath(QStringLiteral("默认文件夹")) + QStringLiteral("/m.json");
    m_editor = std::make_unique<KMacroEditWidget>();
    m_editor->show();
    QApplication::setActiveWindow(m_editor.get());
    // The editor is the active window, so key events sent to the focus widget and the focus moves
    // inside it behave as they would for a user.
    QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
}

void TestKMacroEditWidget::cleanup()
{
    m_editor.reset();
    m_app.reset();
}

void TestKMacroEditWidget::load(const QByteArray &bytes)
{
    // The file is written before the editor loads it. Each test therefore starts from known bytes
    // and can compare the file afterwards.
    QVERIFY(writeRaw(m_path, bytes));
    m_editor->initWidgetByPath(m_path);
}

void TestKMacroEditWidget::rightClickTile(int index)
{
    QWidget *tile = m_editor->itemWidgets().at(index);
    QTest::mouseClick(tile, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
}

// ---- file conversion -------------------------------------------------------------------------

void TestKMacroEditWidget::convertsFileEventsBothWays_data()
{
    // A file event whose TimeLapse is above 1 is shown as its tile followed by a delay tile of
    // that length; 0 and 1 give no delay. A save folds each delay into the TimeLapse of the event
    // before it, and an event with no delay after it saves with TimeLapse 1. For example, K65d
    // D150 K65u saves as k65d/150 followed by k65u.
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<QStringList>("fileEvents");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("saved");

    const int osprey = MouseType_Osprey, plover = MouseType_Plover;
    QTest::newRow("press A 150 release A 300 press B 80 release B")
        << osprey << QStringList{"k65d/150", "k65u/300", "k66d/80", "k66u"}
        << QStringList{"K65d", "D150", "K65u", "D300", "K66d", "D80", "K66u"}
        << QStringList{"k65d/150", "k65u/300", "k66d/80", "k66u"};
    QTest::newRow("TimeLapse 0 and 1 give no delay, 2 gives 2 ms")
        << osprey << QStringList{"k65d/0", "k65u/1", "k66d/2", "k66u"}
        << QStringList{"K65d", "K65u", "K66d", "D2", "K66u"}
        << QStringList{"k65d", "k65u", "k66d/2", "k66u"};
    // Key events with value 1, 2 or 4 become mouse tiles, while 8 stays a key tile.
    QTest::newRow("mouse buttons 1, 2, 4; other values are keys")
        << osprey << QStringList{"k1d", "k2u", "k4d", "k8d"}
        << QStringList{"M1d", "M2u", "M4d", "K8d"} << QStringList{"k1d", "k2u", "k4d", "k8d"};
    QTest::newRow("cursor positions kept for other mice")
        << osprey << QStringList{"c10,-20/50", "k65d"} << QStringList{"C10,-20", "D50", "K65d"}
        << QStringList{"c10,-20/50", "k65d"};
    // Mouse types 2 to 6 play no cursor positions: the next save drops them, and their
    // pause joins the event before.
    QTest::newRow("cursor positions dropped for Corvo mice")
        << plover << QStringList{"k65d/100", "c10,20/50", "k65u"}
        << QStringList{"K65d", "D100", "D50", "K65u"} << QStringList{"k65d/150", "k65u"};
    // An event with an unknown ValueType leaves only its pause. The save adds that pause to the
    // key before it: t9/40 after k65d gives k65d/40.
    QTest::newRow("unknown event shows only its pause")
        << osprey << QStringList{"k65d", "t9/40", "k65u"} << QStringList{"K65d", "D40", "K65u"}
        << QStringList{"k65d/40", "k65u"};
    // A delay with no event before it has nothing to fold into, so the save drops it.
    QTest::newRow("a pause before the first event is not saved")
        << osprey << QStringList{"t9/30", "k65d"} << QStringList{"D30", "K65d"}
        << QStringList{"k65d"};
    // Both int-max pauses fold into k65d, but the sum stays at 2147483647 and does not wrap.
    QTest::newRow("pauses beyond an int stop at its limit")
        << osprey << QStringList{"k65d/2147483647", "t9/2147483647"}
        << QStringList{"K65d", "D2147483647", "D2147483647"} << QStringList{"k65d/2147483647"};
}

void TestKMacroEditWidget::convertsFileEventsBothWays()
{
    QFETCH(int, mouseType);
    QFETCH(QStringList, fileEvents);
    MouseConfigControl::instance()->setMouseType(MouseType(mouseType));

    load(macroFileBytes("m", fileEvents));
    QTEST(tiles(), "shown");
    // currentEventCount counts every tile, delays included.
    QCOMPARE(m_editor->currentEventCount(), m_editor->itemsData().size());

    QTest::mouseClick(button("mCycleNum"), Qt::LeftButton); // any mode change saves
    QTEST(savedEvents(m_path), "saved");
    // MacroLength counts tiles, not saved events. The first row writes 7 for its four events.
    QCOMPARE(readMacroObject(m_path).value("MacroLength").toInt(), m_editor->itemsData().size());
    QCOMPARE(readMacroObject(m_path).value("Name").toString(), QString("m"));
}

void TestKMacroEditWidget::badFilesLoadWithoutChangingThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tileCount");

    QStringList many;
    for (int i = 0; i < 1500; ++i)
        many << "k65d/20" << "k65u";
    QTest::newRow("not JSON") << QByteArray("{\"Name\": \"m\", \"Macro\": [") << 0;
    QTest::newRow("no Name, no Macro") << QByteArray("{\"RepeatTimes\": 3}") << 0;
    QTest::newRow("Macro not an array") << QByteArray("{\"Name\":\"m\",\"Macro\":\"x\"}") << 0;
    QTest::newRow("negative numbers") << macroFileBytes("m", {"k-5d/-7", "c-99999,5"}) << 2;
    QTest::newRow("thousands of events") << macroFileBytes("m", many) << 4500;
}

void TestKMacroEditWidget::badFilesLoadWithoutChangingThem()
{
    QFETCH(QByteArray, bytes);
    load(bytes);
    QTEST(m_editor->itemsData().size(), "tileCount");
    // Byte-for-byte equality shows that loading by itself wrote nothing.
    QCOMPARE(readRaw(m_path), bytes);
}

// ---- recording --------------------------------------------------------------------------------

void TestKMacroEditWidget::recorderTakesKeysWithSidesAndMeasuredPauses()
{
    load(macroFileBytes("m", {}));
    // The same button starts and stops recording, and stopping saves the file.
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    QVERIFY(m_editor->isRecording());
    QTRY_VERIFY(m_editor->isAcceptingInput());

    // The second press of right Control is flagged as auto-repeat and is expected to add no tile.
    // So the seven tiles are four keys with measured delays between them, and right Control is
    // stored as 163.
    sendKey(keyTarget(m_editor.get()), QEvent::KeyPress, Qt::Key_Control, XkControlR, Qt::ControlModifier);
    sendKey(keyTarget(m_editor.get()), QEvent::KeyPress, Qt::Key_Control, XkControlR, Qt::ControlModifier, true);
    sendKey(keyTarget(m_editor.get()), QEvent::KeyRelease, Qt::Key_Control, XkControlR);
    // Tab is a key to record here, not a move to the next button.
    tapKey(keyTarget(m_editor.get()), Qt::Key_Tab, 0xFF09);
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);

    QVERIFY(!m_editor->isRecording());
    const QStringList shown = tiles();
    QCOMPARE(shown.size(), 7);
    QCOMPARE(shown.at(0), QString("K163d"));
    QCOMPARE(shown.at(2), QString("K163u"));
    QCOMPARE(shown.at(4), QString("K9d"));
    QCOMPARE(shown.at(6), QString("K9u"));
    for (int i : {1, 3, 5})
        QVERIFY2(shown.at(i).startsWith('D'), qPrintable(shown.join(' ')));
    // Four events and three measured pauses; the pauses are folded into the events.
    QCOMPARE(readMacroObject(m_path).value("MacroLength").toInt(), 7);
    // Only the event kinds are compared, because each TimeLapse holds real elapsed time.
    QStringList kinds;
    for (const QString &event : savedEvents(m_path))
        kinds << event.section('/', 0, 0);
    QCOMPARE(kinds, (QStringList{"k163d", "k163u", "k9d", "k9u"}));
}

// Shift+7 on a German keyboard, as X11 delivers it: Qt says "/", the scan code is that of the
// 7 key. The mouse replays key positions, so the 7 key is what must be recorded.
void TestKMacroEditWidget::recorderTakesTheKeyByItsPlace()
{
    load(macroFileBytes("m", {}));
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    QTRY_VERIFY(m_editor->isAcceptingInput());

    // X11 key codes are the Linux code plus 8. With that offset these values are right Shift and
    // the 7 key.
    constexpr quint32 ScanRightShift = 54 + 8, ScanKey7 = 8 + 8;
    sendKey(keyTarget(m_editor.get()), QEvent::KeyPress, Qt::Key_Shift, 0xFFE2, Qt::ShiftModifier, false,
            ScanRightShift);
    sendKey(keyTarget(m_editor.get()), QEvent::KeyPress, Qt::Key_Slash, 0x2F, Qt::ShiftModifier, false, ScanKey7);
    sendKey(keyTarget(m_editor.get()), QEvent::KeyRelease, Qt::Key_Slash, 0x2F, Qt::ShiftModifier, false, ScanKey7);
    sendKey(keyTarget(m_editor.get()), QEvent::KeyRelease, Qt::Key_Shift, 0xFFE2, Qt::NoModifier, false,
            ScanRightShift);
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);

    QStringList kinds;
    for (const QString &event : savedEvents(m_path))
        kinds << event.section('/', 0, 0);
    // The keys are recorded by position: right Shift as 161 and the 7 key as 55, not as the slash
    // that Qt reports.
    QCOMPARE(kinds, (QStringList{"k161d", "k55d", "k55u", "k161u"}));
}

void TestKMacroEditWidget::recorderSkips_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");

    // Each row is one key the recorder must skip: auto-repeats, media and volume keys, Clear, and
    // a key with no Windows code.
    QTest::newRow("auto-repeat") << int(Qt::Key_B) << true;
    QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << false;
    QTest::newRow("volume mute") << int(Qt::Key_VolumeMute) << false;
    QTest::newRow("play/pause") << int(Qt::Key_MediaTogglePlayPause) << false;
    QTest::newRow("clear") << int(Qt::Key_Clear) << false;
    QTest::newRow("no Windows code") << int(Qt::Key_Adiaeresis) << false;
}

void TestKMacroEditWidget::recorderSkips()
{
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    load(macroFileBytes("m", {}));
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    QTRY_VERIFY(m_editor->isAcceptingInput());

    // The skipped key is sent first and then A. A file holding only k65d shows that the first key
    // added nothing.
    sendKey(keyTarget(m_editor.get()), QEvent::KeyPress, key, 0, Qt::NoModifier, autoRepeat);
    sendKey(keyTarget(m_editor.get()), QEvent::KeyPress, Qt::Key_A, XkA);
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    QCOMPARE(savedEvents(m_path), QStringList{"k65d"});
}

void TestKMacroEditWidget::recorderTakesMouseButtonsOnly()
{
    load(macroFileBytes("m", {}));
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    QTRY_VERIFY(m_editor->isAcceptingInput());

    // A middle-button press and release in the edit area records as k4d and k4u.
    QTest::mousePress(editArea(), Qt::MiddleButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseRelease(editArea(), Qt::MiddleButton, Qt::NoModifier, QPoint(300, 300));
    // The side button would read back as key 8 (Backspace): it records nothing.
    QTest::mouseClick(m_editor->itemWidgets().first(), Qt::BackButton);
    // A right press without its release records only k2d.
    QTest::mousePress(m_editor->itemWidgets().first(), Qt::RightButton);
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);

    QStringList kinds;
    for (const QString &event : savedEvents(m_path))
        kinds << event.section('/', 0, 0);
    QCOMPARE(kinds, (QStringList{"k4d", "k4u", "k2d"}));
}

void TestKMacroEditWidget::recordingStopsAndSavesAtTheEventLimit()
{
    TipsSpy tips;
    load(macroFileBytes("m", {}));
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    QTRY_VERIFY(m_editor->isAcceptingInput());

    int sent = 0;
    // Sending stops as soon as the editor leaves recording. The 200 cap keeps the loop from
    // running on if the limit never takes effect.
    while (m_editor->isRecording() && sent < 200) {
        sendKey(keyTarget(m_editor.get()), sent % 2 ? QEvent::KeyRelease : QEvent::KeyPress,
                Qt::Key_A, XkA);
        ++sent;
    }
    // 76 events and 74 pauses between them make 150; the recording ended and was saved.
    QVERIFY(!m_editor->isRecording());
    // The limit is reached on the 76th alternating press or release of A. Every sent event was
    // saved, and MacroLength equals MaxEventCount.
    QCOMPARE(sent, 76);
    QCOMPARE(savedEvents(m_path).size(), 76);
    QCOMPARE(readMacroObject(m_path).value("MacroLength").toInt(), KMacroEditWidget::MaxEventCount);
    QVERIFY(tips.texts().contains(QStringLiteral("录制达到最大长度")));
    // Nothing more can be added.
    rightClickTile(149);
    // Expanding the menu shows its add choices, so the add buttons can be clicked.
    m_editor->tileMenu()->setExpanded(true);
    QTest::mouseClick(m_editor->tileMenu()->findChild<QPushButton *>("mAddDelay"), Qt::LeftButton);
    QCOMPARE(m_editor->itemsData().size(), 150);
}

// ---- tile menu --------------------------------------------------------------------------------

void TestKMacroEditWidget::insertedKeyWaitsForPressAndRelease()
{
    load(macroFileBytes("m", {"k65d", "k65u"}));
    // Adding a key from the menu inserts a waiting tile after tile 0. OK stays disabled until a
    // key has been both pressed and released. A tap of left Shift is stored as 160, and OK then
    // saves and leaves edit mode.
    rightClickTile(0);
    QVERIFY(m_editor->tileMenu()->isVisible());
    m_editor->tileMenu()->setExpanded(true);
    QTest::mouseClick(m_editor->tileMenu()->findChild<QPushButton *>("mAddKey"), Qt::LeftButton);
    QVERIFY(!button("mOKBtn")->isEnabled());
    QTRY_VERIFY(m_editor->isAcceptingInput());

    tapKey(keyTarget(m_editor.get()), Qt::Key_Shift, XkShiftL);
    QVERIFY(button("mOKBtn")->isEnabled());
    QTest::mouseClick(button("mOKBtn"), Qt::LeftButton);
    QCOMPARE(savedEvents(m_path), (QStringList{"k65d", "k160d", "k160u", "k65u"}));
    QCOMPARE(readMacroObject(m_path).value("MacroLength").toInt(), 4);
    QVERIFY(!m_editor->isEditMode());
}

void TestKMacroEditWidget::deleteLowersTheCountOnlyWhenATileWent_data()
{
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<int>("length");

    // Delete with nothing selected still enters edit mode but removes nothing, so the saved length
    // stays 2.
    QTest::newRow("selected tile") << true << QStringList{"k65u"} << 1;
    QTest::newRow("nothing selected") << false << QStringList{"k65d", "k65u"} << 2;
}

void TestKMacroEditWidget::deleteLowersTheCountOnlyWhenATileWent()
{
    QFETCH(bool, selectFirst);
    load(macroFileBytes("m", {"k65d", "k65u"}));
    if (selectFirst) {
        rightClickTile(0);
        QTest::mouseClick(m_editor->tileMenu()->findChild<QPushButton *>("mDelete"), Qt::LeftButton);
    } else {
        // Calling the slot by name with the delete entry's menu text imitates the menu without any
        // selected tile. The text must match what the editor compares against.
        QMetaObject::invokeMethod(m_editor.get(), "slotMenuClicked", Q_ARG(QString, "删除"));
    }
    QVERIFY(m_editor->isEditMode());
    QTest::mouseClick(button("mOKBtn"), Qt::LeftButton);
    QTEST(savedEvents(m_path), "saved");
    QTEST(readMacroObject(m_path).value("MacroLength").toInt(), "length");
}

// A recording saved when the disk is nearly full: the new file does not fit (a file size
// limit stands in for the disk), the old one is left whole and the user is told.
void TestKMacroEditWidget::saveOnAFullDiskKeepsTheOldFileAndSaysSo()
{
    // The old file is stored as compact JSON with a repeat count. The size limit is set from this
    // compact size plus 200 bytes.
    const QByteArray old = QJsonDocument::fromJson(macroFileBytes("m", {"k65d", "k65u"}, {{"RepeatTimes", 3}}))
                               .toJson(QJsonDocument::Compact);
    load(old);
    QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    QTRY_VERIFY(m_editor->isAcceptingInput());
    // Forty alternating presses and releases of B, together with their measured delays, make a
    // file too big for that limit.
    for (int i = 0; i < 40; ++i)
        sendKey(keyTarget(m_editor.get()), i % 2 ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_B, XkB);
    // The tip spy is created just before the stopping click, which is the click that saves.
    TipsSpy tips;
    {
        // Room for the old file and a little more, not for forty events.
        FileSizeLimit nearlyFull(rlim_t(old.size() + 200));
        QVERIFY(nearlyFull.isValid());
        QTest::mouseClick(button("mStartRecodeBtn"), Qt::LeftButton);
    }
    QVERIFY(!m_editor->isRecording());
    // The file is exactly the old bytes, so the failed write left nothing partial. The only tip
    // shown is the write-failure text.
    QCOMPARE(readRaw(m_path), old);
    QCOMPARE(tips.texts(), QStringList{"文件写入失败"});
}

void TestKMacroEditWidget::cancelBringsBackWhatTheFileHolds()
{
    load(macroFileBytes("m", {"k65d/300", "k65u"}));
    // Tile 1 is the 300 ms delay tile.
    rightClickTile(1);
    QTest::mouseClick(m_editor->tileMenu()->findChild<QPushButton *>("mDelete"), Qt::LeftButton);
    QCOMPARE(tiles(), (QStringList{"K65d", "K65u"}));
    // Cancel reloads the tiles from the file, which the delete never touched, and leaves edit
    // mode.
    QTest::mouseClick(button("mCancelBtn"), Qt::LeftButton);
    QCOMPARE(tiles(), (QStringList{"K65d", "D300", "K65u"}));
    QVERIFY(!m_editor->isEditMode());
    QCOMPARE(savedEvents(m_path), (QStringList{"k65d/300", "k65u"}));
}

void TestKMacroEditWidget::cleanSavesNoEventsAndKeepsTheLength()
{
    // The length written is the count of the tiles before, not what the file said.
    load(macroFileBytes("m", {"k65d/300", "k65u"}, QJsonObject{{"MacroLength", 9}}));
    QSignalSpy saved(m_editor.get(), &KMacroEditWidget::sigEditFinish);
    QTest::mouseClick(button("mCleanBtn"), Qt::LeftButton);
    QVERIFY(savedEvents(m_path).isEmpty());
    // Three tiles were shown before cleaning: K65d, D300 and K65u. The 9 that the file held is
    // overwritten.
    QCOMPARE(readMacroObject(m_path).value("MacroLength").toInt(), 3);
    QCOMPARE(saved.count(), 1);
    // The second argument of sigEditFinish is the path of the saved file.
    QCOMPARE(saved.at(0).at(1).toString(), m_path);
    // After cleaning, the record button is offered again.
    QVERIFY(button("mStartRecodeBtn")->isVisible());
}

// ---- mode and repeat controls ---------------------------------------------------------------

void TestKMacroEditWidget::repeatCountStopsAtItsLimits_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("expected");

    // The repeat count is clamped to the range 1 to 65533. Up at the top and down at the bottom
    // leave it unchanged, and the file gets the same value.
    QTest::newRow("up") << "7" << "mCycleUp" << 8;
    QTest::newRow("up at 65533") << "65533" << "mCycleUp" << 65533;
    QTest::newRow("down") << "7" << "mCycleDown" << 6;
    QTest::newRow("down at 1") << "1" << "mCycleDown" << 1;
}

void TestKMacroEditWidget::repeatCountStopsAtItsLimits()
{
    QFETCH(QString, start);
    QFETCH(QString, buttonName);
    load(macroFileBytes("m", {"k65d"}, QJsonObject{{"RepeatTimes", start.toInt()}}));
    QCOMPARE(repeatField()->text(), start);
    QTest::mouseClick(button(qPrintable(buttonName)), Qt::LeftButton);
    QTEST(repeatField()->text().toInt(), "expected");
    // Clicking either arrow also saves the repeat count to the file.
    QTEST(readMacroObject(m_path).value("RepeatTimes").toInt(), "expected");
}

void TestKMacroEditWidget::modeButtonsWriteTheMacroType_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("ticked");

    // Clicking either the icon button or its text partner ticks both. In these rows MacroType 0 is
    // repeat, 2 is toggle and 4 is hold.
    QTest::newRow("toggle") << 0 << "mKeySwitchText" << 2 << QStringList{"mKeySwitch", "mKeySwitchText"};
    QTest::newRow("hold") << 2 << "mPlay" << 4 << QStringList{"mPlay", "mPlayText"};
    QTest::newRow("repeat clicked again stays") << 0 << "mCycleNum" << 0 << QStringList{"mCycleNum", "mCycleNumText"};
    // An unknown stored type ticks nothing and is written as repeat by the next save.
    QTest::newRow("unknown type") << 7 << "mIgnoreDelay" << 0 << QStringList{"mIgnoreDelay", "mIgnoreDelayText"};
}

void TestKMacroEditWidget::modeButtonsWriteTheMacroType()
{
    QFETCH(int, stored);
    QFETCH(QString, clicked);
    QFETCH(QStringList, ticked);
    load(macroFileBytes("m", {"k65d"}, QJsonObject{{"MacroType", stored}}));
    QTest::mouseClick(button(qPrintable(clicked)), Qt::LeftButton);
    QTEST(readMacroObject(m_path).value("MacroType").toInt(), "written");
    QStringList actual;
    for (const char *name : {"mIgnoreDelay", "mIgnoreDelayText", "mCycleNum", "mCycleNumText",
                             "mKeySwitch", "mKeySwitchText", "mPlay", "mPlayText"}) {
        if (button(name)->isChecked())
            actual << name;
    }
    QCOMPARE(actual, ticked);
    // IgnoreDelayTime is written as 2 only while the ignore-delay pair is ticked, and as 0
    // otherwise.
    QCOMPARE(readMacroObject(m_path).value("IgnoreDelayTime").toInt(),
             ticked.contains("mIgnoreDelay") ? 2 : 0);
}

// ---- grid -------------------------------------------------------------------------------------

void TestKMacroEditWidget::wheelScrollsOnlyBeyondSevenRows_data()
{
    QTest::addColumn<int>("tileCount");
    QTest::addColumn<bool>("barShown");
    QTest::addColumn<int>("rowAfterWheel");

    // With 83 tiles no scroll bar shows. From 84 tiles the bar appears, but one wheel step moves
    // down a row only from 85 tiles on.
    QTest::newRow("83 tiles") << 83 << false << 0;
    QTest::newRow("84 tiles") << 84 << true << 0;
    QTest::newRow("85 tiles") << 85 << true << 1;
    QTest::newRow("200 tiles") << 200 << true << 1;
}

void TestKMacroEditWidget::wheelScrollsOnlyBeyondSevenRows()
{
    QFETCH(int, tileCount);
    QStringList events;
    for (int i = 0; i < tileCount; ++i)
        events << "k65d";
    load(macroFileBytes("m", events));
    QScrollBar *bar = m_editor->findChild<QScrollBar *>();
    QTEST(bar->isVisible(), "barShown");

    // One wheel notch downward (-120), sent to the editor at (300, 300) in both local and global
    // coordinates.
    QWheelEvent down(QPointF(300, 300), m_editor->mapToGlobal(QPoint(300, 300)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_editor.get(), &down);
    QTEST(m_editor->currentFirstRow(), "rowAfterWheel");
    // The first visible tile is the first of that row.
    const int first = m_editor->currentFirstRow() * KMacroEditWidget::GridColumns;
    // Whatever row comes first, its first tile is placed at the top-left of the grid, (30, 83).
    QCOMPARE(m_editor->itemWidgets().at(first)->pos(), QPoint(30, 83));
    QVERIFY(m_editor->itemWidgets().at(first)->isVisible());
}

void TestKMacroEditWidget::menuOpensTowardTheGrid_data()
{
    // Near the first columns the menu opens right of the tile, on any row above the last it opens
    // downward, and it sits at the tile's position. In column 6 it opens left: at 232 when
    // collapsed and 176 when expanded, against the tile's 290. On the last row it sits 30 px above
    // the tile's y, 157 against 187, and the delete and add rows swap vertically.
    QTest::addColumn<int>("tileCount");
    QTest::addColumn<int>("tile");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QPoint>("menuPos");
    QTest::addColumn<QPoint>("deletePos");
    QTest::addColumn<QPoint>("addPos");
    QTest::addColumn<int>("addChoicesX");

    // Tile k sits at (30 + 52 * column, 83 + 52 * row); 30 tiles fill rows 1 to 3.
    QTest::newRow("down and right") << 30 << 0 << false << QPoint(30, 83) << QPoint(4, 59) << QPoint(54, 0) << 106;
    QTest::newRow("down and right, expanded") << 30 << 1 << true << QPoint(82, 83) << QPoint(4, 59) << QPoint(54, 0) << 106;
    QTest::newRow("last row opens up") << 30 << 24 << false << QPoint(30, 157) << QPoint(4, 5) << QPoint(54, 32) << 106;
    QTest::newRow("column 6 opens left") << 30 << 5 << false << QPoint(232, 83) << QPoint(62, 59) << QPoint(4, 0) << 8;
    QTest::newRow("column 6 opens left, expanded") << 30 << 5 << true << QPoint(176, 83) << QPoint(118, 59) << QPoint(60, 0) << 8;
    QTest::newRow("last row, column 6") << 30 << 29 << true << QPoint(176, 157) << QPoint(118, 5) << QPoint(60, 32) << 8;
}

void TestKMacroEditWidget::menuOpensTowardTheGrid()
{
    QFETCH(int, tileCount);
    QFETCH(int, tile);
    QFETCH(bool, expand);
    QStringList events;
    for (int i = 0; i < tileCount; ++i)
        events << "k65d";
    load(macroFileBytes("m", events));
    rightClickTile(tile);
    KMacroEditMenu *menu = m_editor->tileMenu();
    if (expand)
        menu->setExpanded(true);
    QVERIFY(menu->isVisible());
    QTEST(menu->pos(), "menuPos");
    QTEST(menu->findChild<QWidget *>("mDelete")->pos(), "deletePos");
    QTEST(menu->findChild<QWidget *>("mAdd")->pos(), "addPos");
    QTEST(menu->findChild<QWidget *>("mAddKey")->x(), "addChoicesX");
    // The add choices are visible only while the menu is expanded.
    QCOMPARE(menu->findChild<QWidget *>("mAddKey")->isVisible(), expand);
}

void TestKMacroEditWidget::corvoMenuOffersNoCursorPosition()
{
    // With a Lark mouse the expanded menu offers a key and a delay but hides the cursor position
    // choice.
    MouseConfigControl::instance()->setMouseType(MouseType_Lark);
    load(macroFileBytes("m", {"k65d"}));
    rightClickTile(0);
    m_editor->tileMenu()->setExpanded(true);
    QVERIFY(m_editor->tileMenu()->findChild<QWidget *>("mAddKey")->isVisible());
    QVERIFY(m_editor->tileMenu()->findChild<QWidget *>("mAddDelay")->isVisible());
    QVERIFY(!m_editor->tileMenu()->findChild<QWidget *>("mAddCoordinate")->isVisible());
}

// The editor's style sheet colours the tiles but leaves each caption its size.
void TestKMacroEditWidget::captionSizesHoldInTheEditor()
{
    // Three keys whose captions differ in length keep the sizes a lone tile gives them: 20, 9 and
    // 11 px. Polishing each caption first brings in the editor's style sheet before the font is
    // read.
    load(macroFileBytes("m", {"k65d", "k108d", "k46d"}));
    QList<int> sizes;
    for (KMacroEditWidgetItem *tile : m_editor->itemWidgets()) {
        auto *caption = tile->findChild<QLabel *>("mImg");
        caption->ensurePolished();
        sizes << caption->font().pixelSize();
    }
    QCOMPARE(sizes, (QList<int>{20, 9, 11}));
}

// QTEST_MAIN creates the QApplication and runs init and cleanup around every test slot.
QTEST_MAIN(TestKMacroEditWidget)
#include "tst_KMacroEditWidget.moc"
