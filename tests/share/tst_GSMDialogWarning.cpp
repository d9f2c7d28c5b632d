/*
 * Tests the singleton confirmation dialog. Each test answers the dialog through a `ModalDialogs`
 * helper, which is armed with `expect` before `showDialog` is called. By the time `showDialog`
 * returns, the dialog has been answered and hidden. The cases check four things: which callback
 * runs and that it sees the dialog still open; that a second question drops the first one's
 * callbacks; that a question asked from inside a callback is refused; and that the singleton is
 * destroyed while the application object still exists. The last case reruns this same program as a
 * child process in a special mode.
 */
#include "common/ModalDialogs.h"

#include "share/GSMDialogWarning.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

// Both helpers read the labels by object name; the labels keep their text after the dialog closes.
QString shownTitle(GSMDialogWarning *d) { return d->findChild<QLabel *>("mTitle")->text(); }
QString shownContent(GSMDialogWarning *d) { return d->findChild<QLabel *>("mContent")->text(); }
void click(GSMDialogWarning *d, const char *button)
{
    QTest::mouseClick(d->findChild<QPushButton *>(button), Qt::LeftButton);
}

} // namespace

// The application's one confirmation dialog.
class TestGSMDialogWarning : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh answerer, so expectations left by one test cannot answer another
    // test's dialog.
    void init() { m_modal = std::make_unique<ModalDialogs>(); }
    void cleanup() { m_modal.reset(); }

    void buttonsRunTheirCallbackWhileTheDialogIsOpen_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("ran");
        QTest::newRow("ok") << "mOkBtn" << "ok(open)";
        QTest::newRow("cancel") << "mCancelBtn" << "cancel(open)";
        // Escape closes the dialog without running either callback, so the log stays empty.
        QTest::newRow("escape runs none") << "escape" << "";
    }
    void buttonsRunTheirCallbackWhileTheDialogIsOpen()
    {
        QFETCH(QString, answer);
        QFETCH(QString, ran);
        GSMDialogWarning *dialog = GSMDialogWarning::instance();
        QString log;
        // Records whether the dialog was visible at the moment a callback ran, so "ok(open)"
        // proves the callback runs before the dialog hides.
        const auto state = [dialog] { return dialog->isVisible() ? "(open)" : "(closed)"; };
        m_modal->expect<GSMDialogWarning>([&](GSMDialogWarning *d) {
            if (answer == "escape")
                QTest::keyClick(d, Qt::Key_Escape);
            else
                click(d, answer.toLatin1().constData());
        });
        QVERIFY(dialog->showDialog("提示", "确定删除此配置?", [&] { log += QString("ok") + state(); },
                                   [&] { log += QString("cancel") + state(); }));
        QCOMPARE(log, ran);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(shownTitle(dialog), QString("提示"));
        QCOMPARE(shownContent(dialog), QString("确定删除此配置?"));
    }

    void aSecondQuestionForgetsTheFirst()
    {
        GSMDialogWarning *dialog = GSMDialogWarning::instance();
        int firstOk = 0;
        m_modal->expect<GSMDialogWarning>([](GSMDialogWarning *d) { QTest::keyClick(d, Qt::Key_Escape); });
        dialog->showDialog("第一", "一", [&] { ++firstOk; }, nullptr);
        QString seen;
        m_modal->expect<GSMDialogWarning>([&](GSMDialogWarning *d) {
            seen = shownTitle(d) + "|" + shownContent(d);
            click(d, "mOkBtn");
        });
        const QString text(30, 'x');
        // The second question passes null callbacks. Pressing OK must run nothing, and in
        // particular not the first question's OK callback, so `firstOk` stays 0.
        dialog->showDialog(GSMDialogWarningModel{"第二", text, nullptr, nullptr}); // empty callbacks
        // Thirty characters of content come back as 25, a line break, then 5: the shown content is
        // broken every 25 characters.
        QCOMPARE(seen, "第二|" + QString(25, 'x') + "\n" + QString(5, 'x'));
        QCOMPARE(firstOk, 0);
    }

    // Asking again from inside a callback would run the open dialog's loop twice.
    void aQuestionFromACallbackIsRefused()
    {
        GSMDialogWarning *dialog = GSMDialogWarning::instance();
        bool nestedShown = true;
        m_modal->expect<GSMDialogWarning>([](GSMDialogWarning *d) { click(d, "mOkBtn"); });
        // Inside the OK callback the dialog is still open, so the nested `showDialog` must return
        // false without showing anything. The log of shown dialogs therefore holds one entry, and
        // the content still reads "外".
        dialog->showDialog("提示", "外", [&] { nestedShown = dialog->showDialog("提示", "内", nullptr, nullptr); },
                           nullptr);
        QVERIFY(!nestedShown);
        QCOMPARE(m_modal->shown().size(), 1);
        QCOMPARE(shownContent(dialog), QString("外"));
        // Once closed it asks again.
        m_modal->expect<GSMDialogWarning>([](GSMDialogWarning *d) { click(d, "mCancelBtn"); });
        QVERIFY(dialog->showDialog("提示", "再", nullptr, nullptr));
    }

    // A program that asked a question ends cleanly: the dialog goes before the application.
    void theDialogIsReleasedBeforeTheApplication()
    {
        // Starts this same executable with `GSM_WARNING_EXIT_CHILD` set. `main` then runs one
        // question and returns, and the child's output is checked.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GSM_WARNING_EXIT_CHILD", "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("released with the application\n"));
    }

private:
    std::unique_ptr<ModalDialogs> m_modal;
};

int main(int argc, char **argv)
{
    // Child mode: the `destroyed` handler prints only if `QApplication::instance()` is still
    // non-null when the singleton dies. If the dialog outlived the application object, nothing
    // would be printed and the parent's output comparison would fail.
    if (qEnvironmentVariableIsSet("GSM_WARNING_EXIT_CHILD")) {
        QApplication app(argc, argv);
        QObject::connect(GSMDialogWarning::instance(), &QObject::destroyed, [] {
            if (QApplication::instance())
                fputs("released with the application\n", stdout);
        });
        ModalDialogs modal;
        modal.expect<GSMDialogWarning>([](GSMDialogWarning *d) { click(d, "mOkBtn"); });
        GSMDialogWarning::instance()->showDialog("提示", "退出", nullptr, nullptr);
        // Returning here destroys `modal` and then `app`, so the singleton must be released during
        // or before that teardown for the line to appear.
        return 0;
    }
    QApplication app(argc, argv);
    TestGSMDialogWarning test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GSMDialogWarning.moc"
