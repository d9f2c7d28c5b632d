#include "shell/SysParameterControll.h"
#include "common/ProcessTestSupport.h"
#include "platform/sysparam/SystemParameters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Runs the controller as the program does: the values land in the user's configuration folder
// and go to the desktop through its settings tool, both redirected into a temporary folder
// (a stand-in settings tool on PATH records what the desktop was told).
class TestSysParameterControll : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QByteArray m_oldPath;

    int speed()
    {
        int value = 0;
        return SysParameterControll::instance()->getSysParameter(0, &value) ? value : -100;
    }
    int wheelLines()
    {
        // Kind 1 fills 32 unsigned bits; "one screen" reads as -1 through an int.
        int value = 0;
        return SysParameterControll::instance()->getSysParameter(1, &value) ? value : -100;
    }
    QStringList desktopSpeeds() const
    {
        QFile file(m_home.filePath("desktop.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList speeds;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                speeds << QString::fromUtf8(line.split(' ').last());
        }
        return speeds;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        QVERIFY(QDir().mkpath(m_home.filePath("bin")));
        QVERIFY(writeScript(m_home.filePath("bin/gsettings"),
                            "echo \"$*\" >> '" + QFile::encodeName(m_home.filePath("desktop.txt")) + "'\n"));
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_home.filePath("bin")));
    }

    void cleanupTestCase()
    {
        qputenv("PATH", m_oldPath);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void readsTheDefaultsBeforeAnyChange()
    {
        QCOMPARE(speed(), 10);
        QCOMPARE(wheelLines(), 3);
        int value = 0;
        QCOMPARE(SysParameterControll::instance()->getSysParameter(2, &value), FALSE);
        QCOMPARE(SysParameterControll::instance()->getSysParameter(0, nullptr), FALSE);
    }

    void changesApplyInTheOrderAsked()
    {
        SysParameterControll *control = SysParameterControll::instance();
        QSignalSpy loading(control, &SysParameterControll::sig_StartLoading);

        control->setSysParameter(0, 5);
        control->setSysParameter(1, 7);
        // The second change waited for the first to be done.
        QCOMPARE(speed(), 5);
        control->setSysParameter(0, 20);
        QCOMPARE(wheelLines(), 7);
        QTRY_COMPARE(speed(), 20);
        QCOMPARE(loading.count(), 3);

        // The desktop hears of each speed after it was saved.
        QTRY_COMPARE(desktopSpeeds(), (QStringList{"-0.5", "1"}));
        QVERIFY(QFile::exists(SystemParameters::filePath()));
        QVERIFY(SystemParameters::filePath().startsWith(m_home.filePath("config")));
    }

    void wheelCanScrollAScreenPerNotch()
    {
        SysParameterControll::instance()->setSysParameter(1, -1);
        QTRY_COMPARE(wheelLines(), -1);
        UINT lines = 0;
        QVERIFY(SysParameterControll::instance()->getSysParameter(1, &lines));
        QCOMPARE(lines, 0xFFFFFFFFu);
    }

    void valuesOutsideTheRangeChangeNothing()
    {
        SysParameterControll *control = SysParameterControll::instance();
        control->setSysParameter(0, 8);
        control->setSysParameter(1, 12);
        control->setSysParameter(0, 21);
        control->setSysParameter(1, 0);
        control->setSysParameter(5, 3);
        control->setSysParameter(1, 4);
        QTRY_COMPARE(wheelLines(), 4);
        QCOMPARE(speed(), 8);
    }
};

QTEST_GUILESS_MAIN(TestSysParameterControll)
#include "tst_SysParameterControll.moc"
