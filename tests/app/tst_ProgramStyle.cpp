// The program's global style sheet, as the program applies it to its window: every control it
// styles must look different when it cannot be used.

#include "app/AppResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>

using MakeControl = std::function<QWidget *(QWidget *)>;
// Registers the factory type so a test row can carry it through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(MakeControl)

class TestProgramStyle : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a factory that builds one styled control under the given parent. The checked
    // radio button and check box get their own rows so that both indicator states are tested.
    void disabledControlsLookDisabled_data()
    {
        QTest::addColumn<MakeControl>("make");
        QTest::newRow("radio button") << MakeControl([](QWidget *p) { return new QRadioButton("2mm", p); });
        QTest::newRow("checked radio button") << MakeControl([](QWidget *p) {
            auto *radio = new QRadioButton("3mm", p);
            radio->setChecked(true);
            return radio;
        });
        QTest::newRow("check box") << MakeControl([](QWidget *p) { return new QCheckBox("不再提示", p); });
        QTest::newRow("checked check box") << MakeControl([](QWidget *p) {
            auto *box = new QCheckBox("不再提示", p);
            box->setChecked(true);
            return box;
        });
        QTest::newRow("push button") << MakeControl([](QWidget *p) { return new QPushButton("确定", p); });
        QTest::newRow("line edit") << MakeControl([](QWidget *p) { return new QLineEdit("name", p); });
        QTest::newRow("spin box") << MakeControl([](QWidget *p) {
            auto *spin = new QSpinBox(p);
            spin->setValue(3);
            return spin;
        });
        QTest::newRow("combo box") << MakeControl([](QWidget *p) {
            auto *combo = new QComboBox(p);
            combo->addItem("灯光常亮");
            return combo;
        });
    }
    void disabledControlsLookDisabled()
    {
        QFETCH(MakeControl, make);
        // Called before the ":/" path below is opened, because that path is read from the
        // program's resources.
        initAppResources();
        QFile style(QStringLiteral(":/qss/qss/myStyle.qss"));
        QVERIFY(style.open(QIODevice::ReadOnly));
        QWidget window;
        // The sheet is set on the parent, so the control picks it up as it would from the
        // program's window.
        window.setStyleSheet(QString::fromUtf8(style.readAll()));
        // The control is parented to the window, which deletes it at the end of the function.
        QWidget *control = make(&window);
        // Both grabs have the same fixed size, so only a difference in pixels can make the images
        // unequal.
        control->resize(120, 24);
        window.show();
        const QImage enabled = control->grab().toImage();
        control->setEnabled(false);
        const QImage disabled = control->grab().toImage();
        // This passes if any pixel differs, whatever the kind of change.
        QVERIFY(enabled != disabled);
    }
};

// QTEST_MAIN gives the test a full widget application, which the widgets and grabs need.
QTEST_MAIN(TestProgramStyle)
#include "tst_ProgramStyle.moc"
