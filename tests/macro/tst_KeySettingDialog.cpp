/*
 * Runs KeySettingDialog the way the main window does, through DialogRun. DialogRun builds the
 * dialog for one mouse type, button and current state, logs each signal the dialog sends as one
 * short text line, and plays steps that click its real widgets or send key events. Data-driven
 * tests compare those logs, the usage events AnalyticsProbe has queued since a mark, and widget
 * state after each list of steps. init gives every test a fresh app directory and a library of six
 * macros; hold.json and empty.json are rewritten in place with their old modification times, so
 * the tree order stays the same. currentMouseType is a global that each test sets before it builds
 * a dialog and sets back to 0.
 */
#include "MacroTestSupport.h"
#include "common/AnalyticsProbe.h"

#include "device/common/CurrentMouseType.h"
#include "macro/KMacroTreeWidget.h"
#include "macro/KMacroTreeWidgetItem.h"
#include "macro/KeySettingDialog.h"
#include "profile/ButtonDisplayNames.h"
#include "profile/MouseType.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QStackedWidget>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// One key as a native event carries it; entries that leave out the fourth field get a scanCode of
// 0 through aggregate initialization.
struct KeyStroke
{
    int qtKey;
    quint32 keysym;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode; // 0 where the platform gives none
};

// Keys as X11 delivers them: Qt key, keysym, the keypad flag where it applies, and the scan
// code where the test needs it.
const QMap<QString, KeyStroke> &keyStrokes()
{
    // Built once on first call; each key is the text a "key" or "hold" step puts after its first
    // space.
    static const QMap<QString, KeyStroke> strokes{
        {"A", {Qt::Key_A, 0x61, Qt::NoModifier}},
        {"Shift", {Qt::Key_Shift, 0xFFE1, Qt::NoModifier}},
        {"Ctrl", {Qt::Key_Control, 0xFFE3, Qt::NoModifier}},
        {"Alt", {Qt::Key_Alt, 0xFFE9, Qt::NoModifier}},
        {"Win", {Qt::Key_Super_L, 0xFFEB, Qt::NoModifier}},
        {"RWin", {Qt::Key_Super_R, 0xFFEC, Qt::NoModifier}},
        {"Esc", {Qt::Key_Escape, 0xFF1B, Qt::NoModifier}},
        {"Enter", {Qt::Key_Return, 0xFF0D, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, 0xFF09, Qt::NoModifier}},
        {"Space", {Qt::Key_Space, 0x20, Qt::NoModifier}},
        {"KP1", {Qt::Key_1, 0xFFB1, Qt::KeypadModifier}},
        {"Eject", {Qt::Key_Eject, 0x1008FF2C, Qt::NoModifier}}, // no Windows code
        // Shift+7 on a German keyboard: Qt says "/", the key is the one of the 7.
        {"German Shift+7", {Qt::Key_Slash, 0x2F, Qt::ShiftModifier, 8 + 8}},
    };
    return strokes;
}

// Matched against the whole step text before any other kind of step, so a step listed here is
// never parsed as "key", "hold", "macro" or "row".
const QMap<QString, QString> &clickableNames()
{
    static const QMap<QString, QString> names{
        {"page 0", "ConbinationKeyButton"}, {"page 1", "MarcoEditButton"},
        {"page 2", "BasicFunctionButton"},  {"tick Ctrl", "CtrlCheckBox"},
        {"tick Alt", "AltCheckBox"},        {"tick Shift", "ShiftCheckBox"},
        {"tick Win", "WinCheckBox"},        {"tick 禁用按键", "ForbidenPressKeyCheckBox"},
        {"ok", "OKButton"},                 {"default", "BackToDefalutButton"},
        {"close", "CloseBattaryButton"},
    };
    return names;
}

} // namespace

// The dialog as the main window runs it, for one button of a mouse of one type. Steps drive
// the real widgets: "page 1", "tick Ctrl", "key A", "hold Shift" (with repeats), "macro b" (a
// library row), "row 静音" (a basic function), "ok", "default", "close". What it sends is logged as "key 4 65 1 21",
// "single 4 a", "list a,b" or "warning 43".
class DialogRun
{
public:
    // The global mouse type is set before the dialog is constructed, so the dialog is built for
    // that type. With a state of 0 setCurrentKeyState is never called.
    DialogRun(int mouseType, int button, int state)
    {
        currentMouseType = mouseType;
        dialog = std::make_unique<KeySettingDialog>(nullptr, KeyEnumList(button));
        if (state != 0)
            dialog->setCurrentKeyState(MouseKeyStringState(state), QStringLiteral("CTRL+X"));
        // These lambdas have no context object and capture this; they stay valid because the
        // dialog is a member and is destroyed together with this run.
        QObject::connect(dialog.get(), &KeySettingDialog::sig_ButtonChangeToKey,
                         [this](int b, uint key, uint modifier, int type) {
                             // Field order is button, key, modifier, type, as the signal passes
                             // them.
                             sent << QString("key %1 %2 %3 %4").arg(b).arg(key).arg(modifier).arg(type);
                         });
        QObject::connect(dialog.get(), &KeySettingDialog::sig_WriteSingleMacro, [this](int b, QString path) {
            // completeBaseName drops the directory and the last suffix, so ".../a.json" is logged
            // as "a".
            sent << QString("single %1 %2").arg(b).arg(QFileInfo(path).completeBaseName());
        });
        QObject::connect(dialog.get(), &KeySettingDialog::sig_WriteListMacro, [this](QStringList paths) {
            QStringList names;
            // Names keep the order of the emitted list, which the tests compare, for example "list
            // a,b".
            for (const QString &path : paths)
                names << QFileInfo(path).completeBaseName();
            sent << "list " + names.join(',');
        });
        QObject::connect(dialog.get(), &KeySettingDialog::sig_ShowWarningDialog,
                         [this](int type) { sent << QString("warning %1").arg(type); });
        // Shown without exec(), so each step runs at once on the caller's stack.
        dialog->show();
    }
    // The body runs before the member dialog is destroyed, so the global is 0 while the dialog is
    // being destroyed.
    ~DialogRun() { currentMouseType = 0; }

    // False when the window is not exposed within QtTest's default timeout.
    bool exposed() { return QTest::qWaitForWindowExposed(dialog.get()); }

    template <typename T>
    T *child(const QString &name) const
    {
        // Null when no child has that name and type.
        return dialog->findChild<T *>(name);
    }

    // Stops at the first step that fails and names it in the log; the later steps are not run.
    bool run(const QStringList &steps)
    {
        for (const QString &step : steps) {
            if (!runStep(step)) {
                qWarning() << "step failed:" << step;
                return false;
            }
        }
        return true;
    }

    // Always listed in the fixed order Ctrl, Alt, Shift, Win, whatever order the boxes were ticked
    // in, to match the "ticked" columns.
    QStringList tickedBoxes() const
    {
        QStringList ticked;
        for (const char *name : {"Ctrl", "Alt", "Shift", "Win"}) {
            if (child<QCheckBox>(QString(name) + "CheckBox")->isChecked())
                ticked << name;
        }
        return ticked;
    }

    // Public, so tests read the dialog and the log directly.
    std::unique_ptr<KeySettingDialog> dialog;
    QStringList sent;

private:
    // Returns false for unknown steps, for hidden buttons and for library or list rows that are
    // not found, so a wrong step fails the run instead of doing nothing.
    bool runStep(const QString &step)
    {
        if (clickableNames().contains(step)) {
            auto *button = child<QAbstractButton>(clickableNames().value(step));
            // Only visible buttons are clicked, as a user could, and the click goes to the
            // button's centre.
            if (!button || !button->isVisible())
                return false;
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            return true;
        }
        // The first word picks the kind of step; section(' ', 1) keeps everything after the first
        // space, so "key German Shift+7" gives the argument "German Shift+7".
        const QString what = step.section(' ', 0, 0);
        const QString argument = step.section(' ', 1);
        if (what == "key" && keyStrokes().contains(argument)) {
            // Where a real key press goes: the focus widget, or the window when none has it.
            const KeyStroke stroke = keyStrokes().value(argument);
            QWidget *target = keyTarget(dialog.get());
            // A press and a release that are not autorepeat, both with the table's scan code.
            sendKey(target, QEvent::KeyPress, stroke.qtKey, stroke.keysym, stroke.modifiers, false,
                    stroke.scanCode);
            sendKey(target, QEvent::KeyRelease, stroke.qtKey, stroke.keysym, stroke.modifiers, false,
                    stroke.scanCode);
            return true;
        }
        if (what == "hold" && keyStrokes().contains(argument)) {
            // A key held down: its press, then the presses the keyboard repeats.
            const KeyStroke stroke = keyStrokes().value(argument);
            QWidget *target = keyTarget(dialog.get());
            // One plain press, three autorepeat presses and one release; the scan code is left to
            // sendKey's default.
            sendKey(target, QEvent::KeyPress, stroke.qtKey, stroke.keysym, stroke.modifiers);
            for (int repeat = 0; repeat < 3; ++repeat)
                sendKey(target, QEvent::KeyPress, stroke.qtKey, stroke.keysym, stroke.modifiers, true);
            sendKey(target, QEvent::KeyRelease, stroke.qtKey, stroke.keysym, stroke.modifiers);
            return true;
        }
        if (what == "macro")
            return clickMacro(libraryRoot() + '/' + argument + ".json");
        if (what == "row")
            return clickRow(argument);
        return false;
    }

    // Walks every tree item through the iterator, including children, and matches on the path of
    // the row widget; returns false when no row has that path.
    bool clickMacro(const QString &path)
    {
        auto *tree = child<KMacroTreeWidget>("treeWidget_Macro");
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // Items without a KMacroTreeWidgetItem as their widget are skipped.
            auto *row = qobject_cast<KMacroTreeWidgetItem *>(tree->itemWidget(*it, 0));
            if (!row || row->data().path != path)
                continue;
            tree->scrollToItem(*it);
            // Over the box and the start of the name, where the row lets clicks through.
            const QRect rect = tree->visualItemRect(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(rect.left() + 8, rect.center().y()));
            return true;
        }
        return false;
    }

    // Needs exactly one item whose text matches exactly, so a missing name and a name listed twice
    // both fail.
    bool clickRow(const QString &text)
    {
        auto *list = child<QListWidget>("BasicFuctionListWidget");
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        if (found.size() != 1)
            return false;
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(found.first()).center());
        return true;
    }
};

// Each slot builds its own DialogRun or dialog; init provides the library and the analytics probe
// that the checks read.
class TestKeySettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okPaths_data();
    void okPaths();
    void keyCapture_data();
    void keyCapture();
    void basicFunctionsOfTheButton_data();
    void basicFunctionsOfTheButton();
    void currentKeyState_data();
    void currentKeyState();
    void pageButtonsShowThePageShown_data();
    void pageButtonsShowThePageShown();
    void veilsTheMainWindowUntilClosed_data();
    void veilsTheMainWindowUntilClosed();

private:
    // The usage events queued since `mark`: "ui <action>" on the dialog's screen, and
    // "op <action> / <label>" with the button's name taken off again.
    QStringList eventsSince(int mark, int mouseType, int button) const;

    std::unique_ptr<AppDirFixture> m_app;
    std::unique_ptr<AnalyticsProbe> m_analytics;
};

void TestKeySettingDialog::init()
{
    m_app = std::make_unique<AppDirFixture>();
    m_analytics = std::make_unique<AnalyticsProbe>();
    // If the probe cannot be set up, every test fails here rather than comparing empty event
    // lists.
    QVERIFY(m_analytics->isValid());
    QVERIFY(buildLibrary({"a.json=A", "b.json=B", "c.json=C", "d.json=D", "hold.json=Hold", "empty.json=Empty"}));
    // Written in place, keeping the times that give the tree its order.
    const QString hold = libraryRoot() + "/hold.json";
    const QString empty = libraryRoot() + "/empty.json";
    // Read before the rewrite, at one-second precision, and put back afterwards.
    const qint64 holdTime = QFileInfo(hold).lastModified().toSecsSinceEpoch();
    const qint64 emptyTime = QFileInfo(empty).lastModified().toSecsSinceEpoch();
    // hold.json gets two events and a MacroType of 4; empty.json gets no events at all.
    QVERIFY(writeRaw(hold, macroFileBytes("Hold", {"k65d", "k65u"}, QJsonObject{{"MacroType", 4}})));
    QVERIFY(writeRaw(empty, macroFileBytes("Empty", {})));
    QVERIFY(setModificationTime(hold, holdTime));
    QVERIFY(setModificationTime(empty, emptyTime));
}

void TestKeySettingDialog::cleanup()
{
    m_analytics.reset();
    m_app.reset();
}

QStringList TestKeySettingDialog::eventsSince(int mark, int mouseType, int button) const
{
    // Each queued hit becomes one comparable line. UI hits get markers when their screen ("ev") or
    // label ("el") differs from the expected one, so a mismatch shows up in the comparison.
    const QString buttonName = getMouseButtonName(mouseType, button);
    QStringList events;
    for (const QUrlQuery &hit : m_analytics->eventsSince(mark)) {
        const QString category = AnalyticsProbe::item(hit, "ec");
        const QString action = AnalyticsProbe::item(hit, "ea");
        if (category == "UI事件") {
            events << "ui " + action + (AnalyticsProbe::item(hit, "ev") == "改键页面" ? "" : " (other screen)")
                          + (AnalyticsProbe::item(hit, "el") == "Mouse" ? "" : " (other label)");
        } else {
            const QString suffix = '_' + buttonName;
            // Operation actions must end in "_" plus the button's name; the suffix is removed, and
            // an action without it is marked " (no button)".
            const QString bare = action.endsWith(suffix) ? action.chopped(suffix.size()) : action + " (no button)";
            // Drops the action plus one separator character from the label: for an action "X", the
            // label "X_CTRL" gives "CTRL".
            const QString label = AnalyticsProbe::item(hit, "el").mid(action.size() + 1);
            events << "op " + bare + " / " + label;
        }
    }
    return events;
}

void TestKeySettingDialog::okPaths_data()
{
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("button");
    // Passed to MouseKeyStringState; 0 leaves the dialog as it was constructed.
    QTest::addColumn<int>("state"); // what the button does now
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("events");

    // Aliases for the three mouse types the rows use.
    const int corvo = MouseType_Plover, varen = MouseType_Osprey, tovik = MouseType_Falcon;
    using L = QStringList;

    // Key page.
    QTest::newRow("only Ctrl ticked") << corvo << 4 << 0 << L{"tick Ctrl", "ok"} << L{"key 4 0 1 21"}
                                      << L{"ui 改键_普通按键按钮", "op 改键_普通按键 / CTRL"};
    QTest::newRow("key typed with Ctrl and Alt")
        << corvo << 4 << 0 << L{"key A", "tick Ctrl", "tick Alt", "ok"} << L{"key 4 65 5 21"}
        << L{"ui 改键_普通按键按钮", "op 改键_普通按键 / CTRL + ALT+A"};
    QTest::newRow("key of a German keyboard by its place")
        << corvo << 4 << 0 << L{"key German Shift+7", "ok"} << L{"key 4 55 0 21"}
        << L{"ui 改键_普通按键按钮", "op 改键_普通按键 / 7"};
    QTest::newRow("typed key kept across pages") << corvo << 4 << 0 << L{"key A", "page 2", "page 1", "page 0", "ok"}
                                                 << L{"key 4 65 0 21"}
                                                 << L{"ui 改键_普通按键按钮", "op 改键_普通按键 / A"};
    QTest::newRow("ticks kept across pages") << corvo << 4 << 0 << L{"tick Win", "page 1", "page 0", "ok"}
                                             << L{"key 4 0 8 21"} << L{"ui 改键_普通按键按钮", "op 改键_普通按键 / WIN"};
    // OK with nothing chosen sends nothing and logs nothing, yet okPaths still expects the dialog
    // to close.
    QTest::newRow("nothing chosen on an assigned button") << corvo << 4 << 2 << L{"ok"} << L{} << L{};
    QTest::newRow("disabled button unticked gets its default") << corvo << 4 << 5 << L{"tick 禁用按键", "ok"}
                                                               << L{"key 4 0 0 24"}
                                                               << L{"ui 恢复默认按钮", "op 改键_恢复默认 / "};
    QTest::newRow("disabled button confirmed stays disabled") << corvo << 4 << 5 << L{"ok"} << L{"key 4 0 0 0"}
                                                              << L{"ui 禁用按键按钮", "op 改键禁用按键 / "};
    QTest::newRow("禁用按键 wins over the page shown")
        << corvo << 4 << 0 << L{"page 2", "row 锁定电脑", "tick 禁用按键", "ok"} << L{"key 4 0 0 0"}
        << L{"ui 禁用按键按钮", "op 改键禁用按键 / "};

    // Macro page.
    QTest::newRow("one macro on a side button") << corvo << 4 << 0 << L{"page 1", "macro a", "ok"} << L{"single 4 a"}
                                                << L{"ui 改键_宏按钮", "op 改键_宏 / 单宏"};
    QTest::newRow("one tick at a time on a side button") << tovik << 4 << 0 << L{"page 1", "macro a", "macro c", "ok"}
                                                         << L{"single 4 c"} << L{"ui 改键_宏按钮", "op 改键_宏 / 单宏"};
    QTest::newRow("ticked macro kept across pages") << corvo << 4 << 0
                                                    << L{"page 1", "macro b", "page 2", "page 0", "page 1", "ok"}
                                                    << L{"single 4 b"} << L{"ui 改键_宏按钮", "op 改键_宏 / 单宏"};
    QTest::newRow("no macro ticked") << corvo << 4 << 3 << L{"page 1", "ok"} << L{} << L{};
    QTest::newRow("macro without events") << corvo << 4 << 0 << L{"page 1", "macro empty", "ok"} << L{"warning 50"}
                                          << L{"ui 改键_宏按钮"};
    QTest::newRow("held macro on a wheel notch") << corvo << 8 << 0 << L{"page 1", "macro hold", "ok"}
                                                 << L{"warning 43"} << L{"ui 改键_宏按钮"};
    QTest::newRow("held macro on DPI button of the Varen family") << varen << 10 << 0 << L{"page 1", "macro hold", "ok"}
                                                                  << L{"single 10 hold"}
                                                                  << L{"ui 改键_宏按钮", "op 改键_宏 / 单宏"};
    QTest::newRow("held macro on DPI button of the Tovik family") << tovik << 10 << 0 << L{"page 1", "macro hold", "ok"}
                                                                  << L{"warning 43"} << L{"ui 改键_宏按钮"};
    QTest::newRow("held macro on DPI- of the Corvo family") << corvo << 11 << 0 << L{"page 1", "macro hold", "ok"}
                                                            << L{"warning 43"} << L{"ui 改键_宏按钮"};
    QTest::newRow("held macro on a side button") << corvo << 5 << 0 << L{"page 1", "macro hold", "ok"}
                                                 << L{"single 5 hold"} << L{"ui 改键_宏按钮", "op 改键_宏 / 单宏"};
    // Ticked as b then a, but sent as a,b, the order of the rows in the tree.
    QTest::newRow("Tovik left button: list in tree order") << tovik << 1 << 0 << L{"page 1", "macro b", "macro a", "ok"}
                                                           << L{"list a,b"}
                                                           << L{"ui 改键_宏按钮", "op 改键_宏 / 压枪宏"};
    // With four ticked, this type keeps the last three, while the Varen row below keeps all four.
    QTest::newRow("Tovik left button keeps three")
        << tovik << 1 << 0 << L{"page 1", "macro a", "macro b", "macro c", "macro d", "ok"} << L{"list b,c,d"}
        << L{"ui 改键_宏按钮", "op 改键_宏 / 压枪宏"};
    QTest::newRow("Varen left button takes four")
        << varen << 1 << 0 << L{"page 1", "macro a", "macro b", "macro c", "macro d", "ok"} << L{"list a,b,c,d"}
        << L{"ui 改键_宏按钮", "op 改键_宏 / 压枪宏"};
    // Ticking b twice unticks it, which leaves only a, so a single macro is written instead of a
    // list.
    QTest::newRow("Tovik left button with one macro left") << tovik << 1 << 0
                                                           << L{"page 1", "macro a", "macro b", "macro b", "ok"}
                                                           << L{"single 1 a"} << L{"ui 改键_宏按钮", "op 改键_宏 / 单宏"};
    // Here a second tick replaces the first, so only b is sent.
    QTest::newRow("Corvo left button takes one") << corvo << 1 << 0 << L{"page 1", "macro a", "macro b", "ok"}
                                                 << L{"single 1 b"} << L{"ui 改键_宏按钮", "op 改键_宏 / 单宏"};
    // One macro without events in the list gives a different warning from a single empty macro.
    QTest::newRow("list holding a macro without events") << tovik << 1 << 0 << L{"page 1", "macro a", "macro empty", "ok"}
                                                         << L{"warning 51"} << L{"ui 改键_宏按钮"};

    // Basic functions.
    QTest::newRow("锁定电脑") << corvo << 4 << 0 << L{"page 2", "row 锁定电脑", "ok"} << L{"key 4 76 8 22"}
                          << L{"ui 改键_基本功能按钮", "op 改键_基本功能 / "};
    QTest::newRow("鼠标右键") << corvo << 4 << 0 << L{"page 2", "row 鼠标右键", "ok"} << L{"key 4 241 0 3"}
                          << L{"ui 改键_基本功能按钮", "op 改键_基本功能 / 鼠标右键"};
    QTest::newRow("鼠标中键") << tovik << 6 << 0 << L{"page 2", "row 鼠标中键", "ok"} << L{"key 6 242 0 2"}
                          << L{"ui 改键_基本功能按钮", "op 改键_基本功能 / 鼠标中键"};
    QTest::newRow("播放器") << corvo << 4 << 0 << L{"page 2", "row 播放器", "ok"} << L{"key 4 131 1 46"}
                         << L{"ui 改键_基本功能按钮", "op 改键_基本功能 / 播放器"};
    QTest::newRow("模式切换键 of the Varen family") << varen << 9 << 0 << L{"page 2", "row 模式切换键", "ok"}
                                                 << L{"key 9 0 0 14"}
                                                 << L{"ui 改键_基本功能按钮", "op 改键_基本功能 / 模式切换键"};
    QTest::newRow("chosen function kept across pages") << corvo << 4 << 0
                                                       << L{"page 2", "row 静音", "page 1", "page 2", "ok"}
                                                       << L{"key 4 226 0 53"}
                                                       << L{"ui 改键_基本功能按钮", "op 改键_基本功能 / 静音"};
    QTest::newRow("no function chosen") << corvo << 4 << 1 << L{"page 2", "ok"} << L{} << L{};
    QTest::newRow("no function chosen on a disabled button unticked") << corvo << 4 << 5
                                                                      << L{"page 2", "tick 禁用按键", "ok"}
                                                                      << L{"key 4 0 0 24"}
                                                                      << L{"ui 恢复默认按钮", "op 改键_恢复默认 / "};

    // "恢复默认" and the close button.
    QTest::newRow("恢复默认 on a button with its default") << corvo << 4 << 0 << L{"default"} << L{}
                                                          << L{"ui 恢复默认按钮"};
    // 恢复默认 still sends the key typed before it, even on a button that already has a key
    // combination.
    QTest::newRow("恢复默认 takes the typed key along") << corvo << 4 << 2 << L{"key A", "default"}
                                                       << L{"key 4 65 0 24"}
                                                       << L{"ui 恢复默认按钮", "op 改键_恢复默认 / "};
    QTest::newRow("close sends nothing") << corvo << 4 << 2 << L{"tick Ctrl", "page 2", "row 静音", "close"} << L{}
                                         << L{"ui 关闭按钮"};
}

// One row of okPaths_data: build the dialog, play the steps, then compare the signal log and the
// usage events.
void TestKeySettingDialog::okPaths()
{
    QFETCH(int, mouseType);
    QFETCH(int, button);
    QFETCH(int, state);
    QFETCH(QStringList, steps);

    DialogRun run(mouseType, button, state);
    QVERIFY(run.exposed());
    // The mark is taken after exposure, so events from building and showing the dialog are left
    // out.
    const int mark = m_analytics->mark();
    QVERIFY(run.run(steps));
    QTEST(run.sent, "sent");
    // Every row ends with ok, default or close.
    QVERIFY2(!run.dialog->isVisible(), "OK, 恢复默认 and close always close the dialog");
    QTEST(eventsSince(mark, mouseType, button), "events");
}

// Key capture on page 0: what the line edit and modifier boxes show after the steps, then what OK
// sends.
void TestKeySettingDialog::keyCapture_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");      // in the line edit
    QTest::addColumn<QStringList>("ticked"); // modifier boxes
    QTest::addColumn<QStringList>("sent");   // on OK

    using L = QStringList;
    // A modifier pressed after A clears the typed key and ticks its box.
    QTest::newRow("A then Shift") << L{"key A", "key Shift"} << "" << L{"Shift"} << L{"key 4 0 2 21"};
    QTest::newRow("Ctrl then A") << L{"key Ctrl", "key A"} << "A" << L{"Ctrl"} << L{"key 4 65 1 21"};
    QTest::newRow("Escape is a key") << L{"key Esc"} << "ESC" << L{} << L{"key 4 27 0 21"};
    QTest::newRow("Enter is a key") << L{"key Enter"} << "Enter" << L{} << L{"key 4 13 0 21"};
    QTest::newRow("Tab is a key") << L{"key Tab"} << "Tab" << L{} << L{"key 4 9 0 21"};
    QTest::newRow("keypad digit") << L{"key KP1"} << "NUM 1" << L{} << L{"key 4 97 0 21"};
    QTest::newRow("left Windows key ticks Win") << L{"key Win"} << "" << L{"Win"} << L{"key 4 0 8 21"};
    QTest::newRow("right Windows key is a key") << L{"key RWin"} << "R_Win" << L{} << L{"key 4 92 0 21"};
    // The second press of a modifier unticks its box, so OK sends nothing.
    QTest::newRow("Alt twice unticks it") << L{"key Alt", "key Alt"} << "" << L{} << L{};
    QTest::newRow("keys after clicking the controls") << L{"page 1", "macro a", "page 2", "row 静音", "page 0",
                                                           "tick Alt", "tick Alt", "key Space"}
                                                      << "Space" << L{} << L{"key 4 32 0 21"};
    QTest::newRow("held Shift ticks it once") << L{"hold Shift"} << "" << L{"Shift"} << L{"key 4 0 2 21"};
    QTest::newRow("held Ctrl after A") << L{"key A", "hold Ctrl"} << "" << L{"Ctrl"} << L{"key 4 0 1 21"};
    QTest::newRow("held key stays recorded") << L{"hold A"} << "A" << L{} << L{"key 4 65 0 21"};
    // A key the table gives no Windows code clears the earlier A instead of being recorded.
    QTest::newRow("key without a Windows code records nothing") << L{"key A", "key Eject"} << "" << L{} << L{};
    // Keys sent while page 1 or 2 is shown change nothing on page 0.
    QTest::newRow("keys on other pages do nothing") << L{"page 1", "key Esc", "key A", "page 2", "key Enter", "page 0"}
                                                    << "" << L{} << L{};
}

void TestKeySettingDialog::keyCapture()
{
    QFETCH(QStringList, steps);

    // Always type Plover, button 4 and no state, so only the steps vary.
    DialogRun run(MouseType_Plover, 4, 0);
    QVERIFY(run.exposed());
    QVERIFY(run.run(steps));
    QVERIFY2(run.dialog->isVisible(), "no key closes the dialog");
    // Every row ends on page 0, so the line edit and the boxes are the ones in view.
    QCOMPARE(run.child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QTEST(run.child<QLineEdit>("KeyCombinationLineEdit")->text(), "shown");
    QTEST(run.tickedBoxes(), "ticked");
    QVERIFY(run.run({"ok"}));
    QTEST(run.sent, "sent");
}

// The basic-function list depends on the mouse type and the button: whether it has the sniper
// entry and which entry is last.
void TestKeySettingDialog::basicFunctionsOfTheButton_data()
{
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("sniper");
    QTest::addColumn<QString>("last");

    QTest::newRow("Corvo side button") << int(MouseType_Plover) << 4 << true << "火力键";
    QTest::newRow("Corvo wheel forward") << int(MouseType_Plover) << 8 << false << "火力键";
    QTest::newRow("Varen wheel back") << int(MouseType_Osprey) << 9 << false << "模式切换键";
    QTest::newRow("Varen left button") << int(MouseType_Crane) << 1 << true << "模式切换键";
    QTest::newRow("Tovik DPI button") << int(MouseType_Kestrel) << 10 << true << "火力键";
}

void TestKeySettingDialog::basicFunctionsOfTheButton()
{
    QFETCH(int, mouseType);
    QFETCH(int, button);

    // Never shown; the list contents are read straight after construction.
    DialogRun run(mouseType, button, 0);
    auto *list = run.child<QListWidget>("BasicFuctionListWidget");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    // The same first entry is expected in every row.
    QCOMPARE(texts.first(), QStringLiteral("关闭窗口"));
    QTEST(texts.contains("狙击键"), "sniper");
    QTEST(texts.last(), "last");
    // The title button shows the name getMouseButtonName gives for this type and button.
    QCOMPARE(run.child<QPushButton>("ShowTitleButton")->text(), getMouseButtonName(mouseType, button));
}

// What a tool tip shows: Qt takes text that looks like markup as rich text.
static QString shownToolTip(const QString &tip)
{
    // Qt treats text that passes mightBeRichText as markup, so "<b>连发</b>" is rendered and read
    // back here through QTextDocument.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

void TestKeySettingDialog::currentKeyState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("labelGeometry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("frameStyle");
    QTest::addColumn<bool>("disabledTicked");

    // The frame's style before any state is set; the "disabled" row expects it again.
    const QString line = "border-top:1px solid #68aeb4;";
    const QString picture = "border-image: url(:/pictures/pictures/%1.png);";
    QTest::newRow("function") << 1 << "静音" << QRect(242, 45, 132, 20) << "静音" << picture.arg("peizhi_c")
                              << false;
    QTest::newRow("key combination") << 2 << "CTRL + SHIFT+A" << QRect(0, 45, 186, 20) << "CTRL + SHIFT+A"
                                     << picture.arg("peizhi_a") << false;
    QTest::newRow("macro named like markup") << 3 << "<b>连发</b>" << QRect(0, 45, 428, 20) << "<b>连发</b>"
                                             << picture.arg("peizhi_b") << false;
    QTest::newRow("list macro") << 4 << "压枪 & 连发" << QRect(0, 45, 428, 20) << "压枪 & 连发"
                                << picture.arg("peizhi_b") << false;
    // The disabled state leaves the label empty and ticks the 禁用按键 box.
    QTest::newRow("disabled") << 5 << "禁用" << QRect(15, 45, 132, 20) << "" << line << true;
}

void TestKeySettingDialog::currentKeyState()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    currentMouseType = MouseType_Plover;
    // Built for RightKey and never shown; each row calls setCurrentKeyState once on a fresh
    // dialog.
    KeySettingDialog dialog(nullptr, RightKey);
    auto *label = dialog.findChild<QLabel *>("TrueMouseValueLabel");
    auto *frame = dialog.findChild<QFrame *>("frame");
    // Checked before the call, so each row also proves the style it expects was set by that call.
    QCOMPARE(frame->styleSheet(), QStringLiteral("border-top:1px solid #68aeb4;"));

    dialog.setCurrentKeyState(MouseKeyStringState(state), text);
    QTEST(label->geometry(), "labelGeometry");
    QCOMPARE(label->text(), shown);
    // Plain text keeps a name that looks like markup literal in the label.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Comparing the tooltip as Qt would render it catches a tooltip that turns the name into
    // markup.
    QCOMPARE(shownToolTip(label->toolTip()), shown);
    QTEST(frame->styleSheet(), "frameStyle");
    QTEST(dialog.findChild<QCheckBox *>("ForbidenPressKeyCheckBox")->isChecked(), "disabledTicked");
    currentMouseType = 0;
}

void TestKeySettingDialog::pageButtonsShowThePageShown_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("page");

    QTest::newRow("at construction") << QStringList{} << 0;
    QTest::newRow("macros") << QStringList{"page 1"} << 1;
    QTest::newRow("basic functions") << QStringList{"page 2"} << 2;
    QTest::newRow("back to keys") << QStringList{"page 2", "page 1", "page 0"} << 0;
}

void TestKeySettingDialog::pageButtonsShowThePageShown()
{
    QFETCH(QStringList, steps);
    QFETCH(int, page);

    DialogRun run(MouseType_Plover, 4, 0);
    QVERIFY(run.exposed());
    QVERIFY(run.run(steps));
    // The stacked widget must show the page of the last page button clicked, starting from page 0.
    QCOMPARE(run.child<QStackedWidget>("stackedWidget")->currentIndex(), page);
    const QStringList buttons{"ConbinationKeyButton", "MarcoEditButton", "BasicFunctionButton"};
    for (int i = 0; i < buttons.size(); ++i) {
        // Only the button of the page in view gets the bright colour; the other two stay dim.
        const QString expected = i == page
            ? "QPushButton{background:transparent;color: #40c5dd;border:0px;}"
            : "QPushButton{background:transparent;color: #638c95;border:0px;}";
        QCOMPARE(run.child<QPushButton>(buttons.at(i))->styleSheet(), expected);
    }
}

void TestKeySettingDialog::veilsTheMainWindowUntilClosed_data()
{
    QTest::addColumn<QString>("closedBy");

    QTest::newRow("OK") << "OKButton";
    QTest::newRow("恢复默认") << "BackToDefalutButton";
    QTest::newRow("close button") << "CloseBattaryButton";
    // An empty name means close() is called directly, with no button clicked.
    QTest::newRow("mouse unplugged") << ""; // the main window calls close()
}

// As the main window runs it: a child of the window at (0, 0), covering it, in exec().
void TestKeySettingDialog::veilsTheMainWindowUntilClosed()
{
    QFETCH(QString, closedBy);

    currentMouseType = MouseType_Plover;
    QWidget mainWindow;
    // The dialog is expected to cover exactly this rect once it is shown.
    mainWindow.resize(1200, 729);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // QPointer becomes null if the dialog is deleted first, and deleting a null pointer does
    // nothing.
    QPointer<KeySettingDialog> dialog = new KeySettingDialog(&mainWindow, BackKeyL);
    dialog->move(0, 0);

    bool shownOverWindow = false;
    bool openAfterKeys = false;
    bool closedAtOnce = false;
    // A zero timer with the dialog as context runs inside exec()'s event loop, after the dialog is
    // shown.
    QTimer::singleShot(0, dialog, [&] {
        // The dialog must be a child widget rather than a window, visible, and covering the
        // parent's rect.
        shownOverWindow = dialog->isVisible() && !dialog->isWindow() && dialog->geometry() == mainWindow.rect();
        // Escape and Enter are keys to record, not a way out.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Return);
        openAfterKeys = dialog->isVisible();
        if (closedBy.isEmpty()) {
            dialog->close();
        } else {
            auto *button = dialog->findChild<QPushButton *>(closedBy);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        }
        // Checked straight after the close request, before exec() returns.
        closedAtOnce = !dialog->isVisible();
        if (!closedAtOnce)
            dialog->done(QDialog::Rejected); // let the test end and report
    });
    // Blocks until the dialog is done, whether through the timer's actions or its fallback.
    dialog->exec();
    QVERIFY(shownOverWindow);
    QVERIFY(openAfterKeys);
    QVERIFY(closedAtOnce);
    delete dialog;
    currentMouseType = 0;
}

QTEST_MAIN(TestKeySettingDialog)
#include "tst_KeySettingDialog.moc"
