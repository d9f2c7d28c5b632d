/*
 * Tests the warning dialog the way the main window uses it: build and show it, give it a mouse pid
 * and a download address, then a warning type, and check each type's title, message, button
 * captions and positions, extra widgets and panel geometry. Clicks then check which signal the
 * dialog sends and that it is already hidden when it does, which usage event the AnalyticsProbe
 * records, and which web address reaches the desktop through UrlRecorder. EmissionProbe listens to
 * every signal WarningDialog declares. init puts the shared state back before every test (mouse
 * type global, no-longer-remind file, service settings), and cleanup destroys the dialog.
 */
#include "shell/WarningDialog.h"
#include "common/AnalyticsProbe.h"
#include "common/FileTestSupport.h"
#include "common/MarkingTranslator.h"
#include "device/common/CurrentMouseType.h"
#include "platform/ServiceSettings.h"
#include "profile/NoLongerRemind.h"
#include "profile/PathHelpers.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Expected top-left corners of OK and Cancel when two buttons are shown, and of OK when it is the
// only button. two() and one() put them into the data rows.
const QPoint kOkTwo(188, 143);
const QPoint kCancelTwo(62, 143);
const QPoint kOkOne(125, 135);
// A product id of a receiver whose mouse also has a wired mode, and one of a wired mouse.
constexpr USHORT kReceiverPid = 0x1804;
constexpr USHORT kWiredPid = 0x4117;

// Takes every address handed to the desktop, whatever its scheme.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Registers itself as the handler for each listed scheme, so QDesktopServices::openUrl lands
    // in `opened` instead of launching anything. Listing file, javascript and ftp as well means
    // that if the dialog ever opened such an address, it would show up in `opened` and the test
    // would see it.
    UrlRecorder()
    {
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Takes the handlers back, so interception lasts only for the recorder's scope inside one
    // test.
    ~UrlRecorder() override
    {
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

// Records which signals of a dialog were emitted, in order, and whether the dialog was still
// visible at that moment.
class EmissionProbe : public QObject
{
    Q_OBJECT
public:
    // Walks only the methods from methodOffset() up, that is the signals WarningDialog declares
    // itself. QDialog's inherited ones, such as finished, are left out. Each signal goes to the
    // argument-less onSignal slot; a slot may take fewer arguments than the signal.
    explicit EmissionProbe(WarningDialog *dialog) : m_dialog(dialog)
    {
        const QMetaObject &meta = WarningDialog::staticMetaObject;
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("onSignal()"));
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Signal)
                connect(dialog, meta.method(i), this, slot);
        }
    }
    QStringList emitted;
    QList<bool> visibleAtEmit;
public slots:
    void onSignal()
    {
        // senderSignalIndex() tells which signal fired. name() gives the bare method name without
        // parameters, so entries compare against strings such as "sig_QuitUser".
        emitted << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
        // Visibility at the moment of each emit lets tests prove that the dialog hides before it
        // acts.
        visibleAtEmit << m_dialog->isVisible();
    }

private:
    WarningDialog *m_dialog;
};

} // namespace

class TestWarningDialog : public QObject
{
    Q_OBJECT

private:
    // Also the local service and the application folder of the whole run.
    QScopedPointer<AnalyticsProbe> m_analytics;
    // Owned here so that each open() replaces, and so destroys, the previous dialog; cleanup()
    // resets it after every test.
    std::unique_ptr<WarningDialog> m_dialog;

    // One recorded usage event, its fields taken from the query items ec, ea, el and ev.
    struct Hit {
        QString category, action, label, value;
    };
    // Returns, in order, the events recorded after the mark. Taking the mark right before a click
    // limits the check to that click's events.
    QList<Hit> hitsSince(int mark) const
    {
        QList<Hit> hits;
        for (const QUrlQuery &q : m_analytics->eventsSince(mark))
            hits.append({AnalyticsProbe::item(q, "ec"), AnalyticsProbe::item(q, "ea"), AnalyticsProbe::item(q, "el"),
                         AnalyticsProbe::item(q, "ev")});
        return hits;
    }
    int hitMark() const { return m_analytics->mark(); }

    template <typename T>
    T *child(const char *name) const
    {
        T *widget = m_dialog->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s in the warning dialog", name);
        return widget;
    }
    QPushButton *ok() const { return child<QPushButton>("OkButton"); }
    QPushButton *cancel() const { return child<QPushButton>("Cancle_Button"); }
    QPushButton *link() const { return child<QPushButton>("WakeUpMouseFailePushButton"); }
    QPushButton *support() const { return child<QPushButton>("SupportButton"); }
    QCheckBox *remind() const { return child<QCheckBox>("NoLongerRemindCheckBox"); }
    QLabel *title() const { return child<QLabel>("Title_Label"); }
    QTextEdit *text() const { return child<QTextEdit>("WarningTextEdit"); }
    QWidget *panel() const { return child<QWidget>("WarningWidget"); }
    QWidget *progressPanel() const { return child<QWidget>("UpdateWidget"); }

    // As the main window does it: build, show, give pid and address, then the type.
    WarningDialog *open(int type, USHORT pid = 0, const QString &downloadUrl = QString())
    {
        // Assigning a new dialog destroys the one from any earlier open() in the same test, so
        // child() always searches the dialog just built.
        m_dialog = std::make_unique<WarningDialog>();
        m_dialog->show();
        m_dialog->setMousePid(pid);
        m_dialog->setDownloadUrl(downloadUrl);
        // The type is set last, after the pid and the address. The layout it builds reads them:
        // the wake-up link, for one, appears only for a receiver pid.
        m_dialog->setWarningType(type);
        return m_dialog.get();
    }

    void setService(const char *key, const QString &value)
    {
        // Writes the key into the ini that ServiceSettings reads. sync() flushes it to disk at
        // once, so a dialog built afterwards sees the new value.
        QSettings ini(ServiceSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Service/") + QLatin1String(key), value);
        ini.sync();
    }

    // Adds a data row for a type with two buttons at the standard two-button positions.
    static void two(int type, const char *title, const char *text, const char *ok, const char *cancel,
                    const char *extra = "")
    {
        row(type, title, text, ok, kOkTwo, cancel, kCancelTwo, extra);
    }
    // Adds a data row for a type with a single OK button. The empty cancel caption means the test
    // expects Cancel to be hidden.
    static void one(int type, const char *title, const char *text, const char *ok, const char *extra = "")
    {
        row(type, title, text, ok, kOkOne, "", QPoint(), extra);
    }
    static void row(int type, const char *title, const char *text, const char *ok, QPoint okPos,
                    const char *cancel, QPoint cancelPos, const char *extra)
    {
        // Each row is named by its type number, for example "33", so a failure names the type at
        // once.
        QTest::addRow("%d", type) << type << QString::fromUtf8(title) << QString::fromUtf8(text)
                                  << QString::fromUtf8(ok) << okPos << QString::fromUtf8(cancel) << cancelPos
                                  << QString::fromLatin1(extra);
    }

private slots:
    void initTestCase()
    {
        // Created once for the whole run; it also sets the application folder that the
        // no-longer-remind file and the mouse folders resolve under.
        m_analytics.reset(new AnalyticsProbe);
        QVERIFY(m_analytics->isValid());
    }

    void cleanupTestCase()
    {
        m_dialog.reset();
        m_analytics.reset();
    }

    void init()
    {
        // The current mouse type is a global that the macro hint text reads; 0 gives the "CPI-"
        // wording, as macroSwitchHintNamesTheKeysOfTheModel shows.
        currentMouseType = 0;
        // Without the file, isNoLongerRemind() starts false, which
        // noLongerRemindIsKeptOnlyWhenTicked checks before it clicks.
        QFile::remove(getAppDirPath() + "/NoLongerRemind.ini");
        // Empty values make the dialog fall back to the ServiceSettings defaults, as the "not set"
        // rows of the address tests expect.
        setService("downloadPageUrl", QString());
        setService("supportSite", QString());
    }

    void cleanup() { m_dialog.reset(); }

    void showsEachWarningType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("titleText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("okCaption");
        QTest::addColumn<QPoint>("okPos");
        QTest::addColumn<QString>("cancelCaption");
        QTest::addColumn<QPoint>("cancelPos");
        // extra is "checkbox", "support", "instructions" or empty, and picks which additional
        // widget and layout the row expects.
        QTest::addColumn<QString>("extra");
        two(0, "恢复出厂设置", "恢复出厂设置将清空所有设置，您确定要恢复出厂设置吗？", "确定", "取消");
        // Types 1 and 52 share their texts; only type 1 adds the no-longer-remind checkbox.
        two(1, "版本更新", "当前软件不是最新版本,请到官网下载最新版本", "官网下载", "残忍拒绝", "checkbox");
        two(2, "上传全部配置", "上传会覆盖云端配置，是否确定上传？", "确定", "取消");
        two(3, "退出登录", "退出登录后参数将无法同步到个人账号，确定要退出吗？", "确定", "取消");
        two(4, "下载云端配置", "下载云端配置会覆盖当前配置，是否确定下载？", "确定", "取消");
        two(5, "恢复默认", "恢复默认将清空所有设置，您确定要恢复默认吗？", "确定", "取消");
        one(6, "提示", "请保留至少一个键为“左键”功能", "确定");
        one(7, "固件更新失败", "请重新插拔鼠标USB及重新打开鼠标底部开关后,再次进行固件更新", "确定");
        one(8, "固件更新成功", "您当前的固件已更新,请点击下方按钮启用鼠标。", "启用鼠标");
        one(9, "下载固件失败", "请检查网络后再重试", "确定");
        two(10, "请登录", "您尚未登录！", "登录", "取消");
        one(11, "固件版本", "您的固件已是最新版本", "确定");
        one(14, "您的更新频次过多", "请重启您的软件后再进行更新", "好的");
        one(15, "无法上传", "您的上传文件大于5M,请删除部分宏文件后再重新上传", "确定");
        one(16, "上传失败", "请检查网络后再重试", "确定");
        one(17, "上传成功", "您当前的配置已成功上传至云端", "确定");
        one(18, "登录超时", "您的登录已超时,请重新登录", "好的");
        one(19, "下载失败", "请检查网络后再重试,如果重试多次仍然失败,请重启驱动。", "确定");
        one(20, "下载宏文件失败", "请检查网络后再重试,如果重试多次仍然失败,请重启驱动。", "确定");
        one(22, "下载成功", "您当前的配置已成功更新", "确定");
        one(23, "下载宏文件成功", "您的宏文件已更新", "确定");
        two(24, "设备未插入", "请插入您的鼠标", "确定", "取消");
        one(25, "固件升级", "您的固件版本过旧,请进行固件升级。升级过程中请勿关闭驱动或拔插鼠标!!!", "确定");
        two(26, "固件升级", "您的固件版本过旧,请进行固件升级。升级过程中请勿关闭驱动或拔插鼠标!!!", "好的", "稍后");
        one(27, "宏长度已到上限", "您当前的宏长度已到达上限,无法继续添加", "确定");
        one(28, "修改密码成功", "您的密码已修改成功,请重新登录", "确定");
        one(29, "更改鼠标数据失败", "请您重新插拔USB", "知道了");
        one(30, "对码成功", "您已对码成功,可正常使用该鼠标", "知道了");
        one(31, "对码失败", "请重新插拔接收器,以及重启驱动后再次进行对码", "知道了");
        one(32, "与鼠标通讯失败", "您当前的鼠标可能处于休眠状态,请重新点击您的鼠标唤醒它", "我已唤醒");
        // Type 33 puts its two buttons lower than the standard pair and moves OK one pixel to the
        // right.
        row(33, "唤醒失败", "请判断当前鼠标是否处于已关闭或无电状态,否则请重新配对接收器和鼠标", "配对", QPoint(189, 163), "知道了", QPoint(62, 163), "");
        two(34, "固件更新", "您的固件版本过旧,请进行固件升级。升级过程中请勿关闭驱动或拔插鼠标!!!", "好的", "稍后");
        two(35, "固件更新", "您的固件版本过旧,请到支持界面更新您的固件!", "好的", "稍后");
        one(36, "更新成功", "恭喜您，固件更新成功,请重新插拔USB后使用", "我已唤醒");
        one(37, "宏切换", "同时按下后退键和CPI-键,即可进行宏切换!", "知道了");
        two(38, "鼠标配置与当前配置数据不一致", "您鼠标的当前配置与驱动内的所有配置不一致,是否保留当前鼠标内配置", "保留", "不保留");
        two(39, "固件更新", "请确保您选择的鼠标型号正确!", "就是它", "选错了");
        one(40, "无线模式无法更新", "您当前处于无线模式,请连接数据线后再进行固件更新!", "好的");
        // The instructions row has no title, one lower button and the larger left-aligned layout
        // checked below.
        row(41, "", "1.升级过程中不能插拔鼠标或关掉软件,升级完成后请重新插拔鼠标。2.如若更新失败,请重新插拔鼠标后再次更新。3.如若更新多次失败,请将鼠标插入至另一个USB口进行更新。4.若一直无法更新,请联系客服。", "我已阅读", QPoint(125, 215), "", QPoint(), "instructions");
        one(43, "无法设置此宏", "您选中的宏只能在按键按下时播放,当前按键不支持设置此类型的宏。", "好的");
        // Type 44 shows neither OK nor Cancel; the support button takes the place of the single
        // OK.
        row(44, "通讯失败", "您的鼠标接收器与鼠标不配对,请与客服联系进行更换！", "", QPoint(), "", QPoint(), "support");
        one(45, "注册成功", "您已成功注册,登录后即可享受云同步功能。", "好的");
        one(46, "重置密码成功", "您已成功重置密码,登录后即可继续享受云同步功能。", "好的");
        one(47, "重启驱动", "为了使您能够更好地体验Corvo鼠标驱动，请点击下方“重启驱动”的按钮。", "重启驱动");
        two(48, "升级固件", "此功能需要配合最新版的固件才能够使用,请将固件升级到最新版本！！", "升级固件", "暂不升级");
        one(49, "下载失败", "您尚未上传配置至云端，无法下载同步。", "好的");
        one(50, "设置失败", "设置失败，您选中的宏中存在内容为空的宏。", "好的");
        one(51, "设置失败", "设置失败，您选中的宏中存在内容为空的宏。", "好的");
        two(52, "版本更新", "当前软件不是最新版本,请到官网下载最新版本", "官网下载", "残忍拒绝");
        one(53, "检测软件更新", "您当前的软件已是最新版本", "确定");
        one(55, "警告", "Corvo鼠标驱动已在运行，请勿重复打开！", "确定");
        // Type 380's text holds a line break, which toPlainText() keeps.
        two(380, "固件更新", "当前固件版本过低请升级为最新版本固件。\n否则无法使用驱动。", "确定", "退出");
        // Numbers without a row of their own: an empty panel that only closes.
        for (int type : {12, 13, 21, 42, 54, 999, -1})
            two(type, "", "", "确定", "取消");
    }
    // The dialog is opened with pid 0 and no address, so only the type decides what is shown.
    void showsEachWarningType()
    {
        QFETCH(int, type);
        QFETCH(QString, titleText);
        QFETCH(QString, message);
        QFETCH(QString, okCaption);
        QFETCH(QPoint, okPos);
        QFETCH(QString, cancelCaption);
        QFETCH(QPoint, cancelPos);
        QFETCH(QString, extra);

        open(type);
        QVERIFY(panel()->isVisible());
        QVERIFY(!progressPanel()->isVisible());
        QCOMPARE(title()->text(), titleText);
        QCOMPARE(text()->toPlainText(), message);

        // An empty caption in the row means the button must be hidden; caption and position are
        // checked only when it is shown.
        QCOMPARE(ok()->isVisible(), !okCaption.isEmpty());
        if (!okCaption.isEmpty()) {
            QCOMPARE(ok()->text(), okCaption);
            QCOMPARE(ok()->pos(), okPos);
        }
        QCOMPARE(cancel()->isVisible(), !cancelCaption.isEmpty());
        if (!cancelCaption.isEmpty()) {
            QCOMPARE(cancel()->text(), cancelCaption);
            QCOMPARE(cancel()->pos(), cancelPos);
        }

        QCOMPARE(remind()->isVisible(), extra == "checkbox");
        QCOMPARE(support()->isVisible(), extra == "support");
        // The wake-up link stays hidden for every row, because open() passes pid 0 here.
        QVERIFY(!link()->isVisible());
        if (extra == "support") {
            QCOMPARE(support()->text(), QString("官方网站"));
            QCOMPARE(support()->pos(), kOkOne);
        }
        if (extra == "instructions") {
            QVERIFY(!title()->isVisible());
            // The instructions layout uses a taller, narrower panel and a larger text box than
            // every other type.
            QCOMPARE(panel()->geometry(), QRect(415, 245, 330, 300));
            QCOMPARE(text()->geometry(), QRect(25, 30, 280, 170));
            QCOMPARE(text()->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                     Qt::AlignLeft);
        } else {
            QVERIFY(title()->isVisible());
            QCOMPARE(panel()->geometry(), QRect(415, 245, 370, 240));
            QCOMPARE(text()->geometry(), QRect(55, 84, 260, 50));
        }
    }

    void macroSwitchHintNamesTheKeysOfTheModel_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("message");
        // The two texts differ only in "CPI" against "CPI-"; types 11 and 13 take the first, and
        // every other type, 0 included, takes the second.
        const QString backAndCpi = "同时按下后退键和CPI键,即可进行宏切换!";
        const QString backAndCpiMinus = "同时按下后退键和CPI-键,即可进行宏切换!";
        QTest::newRow("11") << 11 << backAndCpi;
        QTest::newRow("13") << 13 << backAndCpi;
        QTest::newRow("12") << 12 << backAndCpiMinus;
        QTest::newRow("2") << 2 << backAndCpiMinus;
        QTest::newRow("none") << 0 << backAndCpiMinus;
    }
    void macroSwitchHintNamesTheKeysOfTheModel()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, message);
        currentMouseType = mouseType;
        open(Warning_MacroSwitchHint);
        QCOMPARE(text()->toPlainText(), message);
    }

    // With a wired pid the link stays hidden. With a receiver pid, clicking it turns the open
    // dialog into the wake-up-failed warning in place, sends no signal and records exactly one
    // usage event. Cancel there then sends the same signal as the "33 cancel" row.
    void wakeUpLinkTurnsTheDialogIntoWakeUpFailed()
    {
        open(Warning_MouseCommunicationFailed, kWiredPid);
        QVERIFY(!link()->isVisible());

        open(Warning_MouseCommunicationFailed, kReceiverPid);
        QVERIFY(link()->isVisible());
        QCOMPARE(link()->pos(), QPoint(230, 210));
        // Attached after the second open(), so it watches the dialog now held in m_dialog; the
        // first dialog was already destroyed.
        EmissionProbe probe(m_dialog.get());
        const int mark = hitMark();

        QTest::mouseClick(link(), Qt::LeftButton);

        // The same dialog, still open, now asks what to do about the sleeping mouse.
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->warningType(), int(Warning_WakeUpFailed));
        QCOMPARE(title()->text(), QString("唤醒失败"));
        QVERIFY(!link()->isVisible());
        QVERIFY(cancel()->isVisible());
        QCOMPARE(cancel()->text(), QString("知道了"));
        QCOMPARE(cancel()->pos(), QPoint(62, 163));
        QCOMPARE(ok()->text(), QString("配对"));
        QCOMPARE(ok()->pos(), QPoint(189, 163));
        QVERIFY(probe.emitted.isEmpty());
        const QList<Hit> hits = hitsSince(mark);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).action, QString("唤醒失败?点我解决按钮"));
        QCOMPARE(hits.at(0).label, QString("Warning_"));
        QCOMPARE(hits.at(0).value, QString("提示"));

        QTest::mouseClick(cancel(), Qt::LeftButton);
        QCOMPARE(probe.emitted, QStringList{"sig_GetMouseProfileAgain"});
    }

    void buttonsCloseThenAct_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("okButton");
        QTest::addColumn<QString>("signal");
        // An empty signal column means the click only closes; several types share one signal, for
        // example 3 and 28 both log the user out.
        QTest::newRow("2 ok") << 2 << true << "sig_ChangeConfiFileBeforeStartToUploadFile";
        QTest::newRow("3 ok") << 3 << true << "sig_QuitUser";
        QTest::newRow("28 ok") << 28 << true << "sig_QuitUser";
        QTest::newRow("4 ok") << 4 << true << "sig_StarToDownloadFile";
        QTest::newRow("7 ok") << 7 << true << "sig_UpdateButtonEnable";
        QTest::newRow("8 ok") << 8 << true << "sig_OpenMouseAgain";
        QTest::newRow("10 ok") << 10 << true << "sig_OpenLoginDialog";
        QTest::newRow("14 ok") << 14 << true << "sig_exitSoftware";
        QTest::newRow("31 ok") << 31 << true << "sig_exitSoftware";
        QTest::newRow("25 ok") << 25 << true << "sig_ShowUpdateWidget";
        QTest::newRow("26 ok") << 26 << true << "sig_ShowUpdateWidget";
        QTest::newRow("48 ok") << 48 << true << "sig_ShowUpdateWidget";
        QTest::newRow("380 ok") << 380 << true << "sig_ShowUpdateWidget";
        QTest::newRow("32 ok") << 32 << true << "sig_GetMouseProfileAgain";
        QTest::newRow("33 ok") << 33 << true << "sig_GoToMatchCodePage";
        QTest::newRow("34 ok") << 34 << true << "sig_DownloadAndUpdateFirmwareNow";
        QTest::newRow("35 ok") << 35 << true << "sig_GoToSupportWidget";
        QTest::newRow("38 ok") << 38 << true << "sig_SaveCurrentProfileFileToConfig";
        QTest::newRow("39 ok") << 39 << true << "sig_UpdateFirmwareNow";
        QTest::newRow("41 ok") << 41 << true << "sig_UpdateFirmwareNow_Varen";
        QTest::newRow("47 ok") << 47 << true << "sig_RestartSoftware";
        QTest::newRow("33 cancel") << 33 << false << "sig_GetMouseProfileAgain";
        QTest::newRow("38 cancel") << 38 << false << "sig_ConfigRevcover";
        QTest::newRow("380 cancel") << 380 << false << "sig_exitSoftware";
        // Only closing.
        for (int type : {5, 6, 9, 11, 24, 30, 36, 37, 53, 55, 12, 21, 999})
            QTest::addRow("%d ok", type) << type << true << "";
        for (int type : {2, 3, 4, 10, 24, 26, 34, 35, 39, 48, 52, 21})
            QTest::addRow("%d cancel", type) << type << false << "";
    }
    void buttonsCloseThenAct()
    {
        QFETCH(int, type);
        QFETCH(bool, okButton);
        QFETCH(QString, signal);
        open(type);
        EmissionProbe probe(m_dialog.get());

        // OK or Cancel of the type; for one-button types only OK rows are listed, since Cancel is
        // hidden there.
        QTest::mouseClick(okButton ? ok() : cancel(), Qt::LeftButton);

        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(probe.emitted, signal.isEmpty() ? QStringList() : QStringList{signal});
        // One false per emitted signal: the dialog must already be hidden when it sends its
        // answer.
        QCOMPARE(probe.visibleAtEmit, signal.isEmpty() ? QList<bool>() : QList<bool>{false});
    }

    // A warning is answered with its buttons or closed by the program; Escape used to close it
    // with no answer, so "保留"/"不保留" was never chosen and the pages stayed empty.
    void escapeLeavesTheWarningOpen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("progress");
        QTest::newRow("38 settings differ") << 38 << false;
        QTest::newRow("33 wake the mouse") << 33 << false;
        QTest::newRow("31 pairing failed") << 31 << false;
        QTest::newRow("13 updating") << 13 << true;
    }
    void escapeLeavesTheWarningOpen()
    {
        QFETCH(int, type);
        QFETCH(bool, progress);
        m_dialog = std::make_unique<WarningDialog>();
        m_dialog->show();
        // Type 13 goes through the progress layout, which has no buttons at all, so Escape is its
        // only key path to closing.
        if (progress)
            m_dialog->showProgressLayout(type);
        else
            m_dialog->setWarningType(type);
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        EmissionProbe probe(m_dialog.get());
        // The finished spy catches QDialog's own close result, which EmissionProbe leaves out.
        QSignalSpy finished(m_dialog.get(), &QDialog::finished);

        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_dialog.get(), Qt::Key_Escape);

        QVERIFY(m_dialog->isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(probe.emitted, QStringList());
        // Closed by the program, it still closes.
        m_dialog->close();
        QVERIFY(!m_dialog->isVisible());
    }

    void firmwareUpdateRequestsCarryTheCurrentMouse_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("isLocalUpdateState");
        QTest::addColumn<bool>("isUpdateNow");
        // Second and fourth arguments depend on the type: 380 alone sends false for the
        // local-update flag.
        QTest::newRow("25") << 25 << true << true;
        QTest::newRow("26") << 26 << true << false;
        QTest::newRow("48") << 48 << true << false;
        QTest::newRow("380") << 380 << false << true;
    }
    void firmwareUpdateRequestsCarryTheCurrentMouse()
    {
        QFETCH(int, type);
        QFETCH(bool, isLocalUpdateState);
        QFETCH(bool, isUpdateNow);
        // A nonzero mouse type, so the third argument of sig_ShowUpdateWidget is seen to come from
        // the global and not from a default.
        currentMouseType = 9;
        open(type);
        QSignalSpy spy(m_dialog.get(), &WarningDialog::sig_ShowUpdateWidget);
        QTest::mouseClick(ok(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), (QList<QVariant>{false, isLocalUpdateState, 9, isUpdateNow}));
    }

    void everyClickSendsAUsageEvent_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("okButton");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("label");
        // The action is the clicked caption with "按钮" added; the label is "Warning_" plus the
        // title, so types with an empty title, 41 and 999, give a bare "Warning_".
        QTest::newRow("1 ok") << 1 << true << "官网下载按钮" << "Warning_版本更新";
        QTest::newRow("1 cancel") << 1 << false << "残忍拒绝按钮" << "Warning_版本更新";
        QTest::newRow("38 cancel") << 38 << false << "不保留按钮" << "Warning_鼠标配置与当前配置数据不一致";
        QTest::newRow("6 ok") << 6 << true << "确定按钮" << "Warning_提示";
        QTest::newRow("41 ok") << 41 << true << "我已阅读按钮" << "Warning_";
        QTest::newRow("unknown cancel") << 999 << false << "取消按钮" << "Warning_";
    }
    void everyClickSendsAUsageEvent()
    {
        QFETCH(int, type);
        QFETCH(bool, okButton);
        QFETCH(QString, action);
        QFETCH(QString, label);
        // Type 1's OK opens a web address; the recorder keeps it from reaching a real browser.
        UrlRecorder urls;
        open(type);
        const int mark = hitMark();
        QTest::mouseClick(okButton ? ok() : cancel(), Qt::LeftButton);
        const QList<Hit> hits = hitsSince(mark);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).category, QString("UI事件"));
        QCOMPARE(hits.at(0).action, action);
        QCOMPARE(hits.at(0).label, label);
        QCOMPARE(hits.at(0).value, QString("提示"));
    }

    // Factory reset for mouse type 2: a factory Config0.json is written under the OriginalFile
    // folder first. OK then makes the store send sig_selectConfigByModel once, with a model named
    // "默认配置" and true, and the new configuration file must exist at the path built from that
    // model's localId. Here `type` is the mouse type, not a warning type.
    void factoryResetRecreatesTheDefaultConfiguration()
    {
        const int type = 2;
        const QString factory = getMouseFolderPath(type, "OriginalFile") + "/Config0.json";
        QVERIFY(writeRaw(factory, QJsonDocument(QJsonObject{{"MouseDataOfGamingModeV3", QJsonObject{{"ReportRate", 1}}}})
                                      .toJson(QJsonDocument::Compact)));
        MouseConfigControl *store = MouseConfigControl::instance();
        store->setMouseType(MouseType(type));
        QSignalSpy selected(store, &MouseConfigControl::sig_selectConfigByModel);

        open(Warning_FactoryReset);
        QTest::mouseClick(ok(), Qt::LeftButton);

        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<TransferModel>().configName, QString("默认配置"));
        QCOMPARE(selected.at(0).at(1).toBool(), true);
        QVERIFY(QFile::exists(configJsonFilePath(selected.at(0).at(0).value<TransferModel>().localId, type,
                                                 "AFile/ConfigJsonFile")));
    }

    void newVersionOpensOnlyAWebAddress_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("downloadUrl");
        QTest::addColumn<QString>("downloadPage");
        QTest::addColumn<QString>("opened");
        const QString page = "https://download.corvo.test/latest";
        // Only http and https download addresses are opened as given. Empty, file, javascript, ftp
        // and relative ones fall back to the configured download page, and with no page set the
        // ServiceSettings default is opened.
        QTest::newRow("1 service address") << 1 << "https://files.corvo.test/CorvoDriver-2.0.zip" << page
                                           << "https://files.corvo.test/CorvoDriver-2.0.zip";
        QTest::newRow("52 plain http") << 52 << "http://files.corvo.test/a.zip" << page << "http://files.corvo.test/a.zip";
        QTest::newRow("1 no address") << 1 << "" << page << page;
        QTest::newRow("52 no address") << 52 << "" << page << page;
        QTest::newRow("1 local file") << 1 << "file:///etc/passwd" << page << page;
        QTest::newRow("52 script") << 52 << "javascript:alert(1)" << page << page;
        QTest::newRow("1 ftp") << 1 << "ftp://files.corvo.test/a.zip" << page << page;
        QTest::newRow("52 relative") << 52 << "CorvoDriver.zip" << page << page;
        QTest::newRow("1 no page set") << 1 << "" << "" << ServiceSettings::defaultDownloadPageUrl();
    }
    void newVersionOpensOnlyAWebAddress()
    {
        QFETCH(int, type);
        QFETCH(QString, downloadUrl);
        QFETCH(QString, downloadPage);
        QFETCH(QString, opened);
        setService("downloadPageUrl", downloadPage);
        UrlRecorder urls;
        open(type, 0, downloadUrl);
        QTest::mouseClick(ok(), Qt::LeftButton);
        // Exactly one address per click, so opening the download address and the page together
        // would fail.
        QCOMPARE(urls.opened, QStringList{opened});
    }

    void noLongerRemindIsKeptOnlyWhenTicked_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("okButton");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<int>("urlsOpened");
        // The tick is kept whether the user answers OK or Cancel; only OK opens an address. Type
        // 52 shows no checkbox, so nothing is remembered for it.
        QTest::newRow("1 ticked ok") << 1 << true << true << true << 1;
        QTest::newRow("1 ticked cancel") << 1 << true << false << true << 0;
        QTest::newRow("1 not ticked ok") << 1 << false << true << false << 1;
        QTest::newRow("1 not ticked cancel") << 1 << false << false << false << 0;
        QTest::newRow("52 ok") << 52 << false << true << false << 1;
    }
    void noLongerRemindIsKeptOnlyWhenTicked()
    {
        QFETCH(int, type);
        QFETCH(bool, tick);
        QFETCH(bool, okButton);
        QFETCH(bool, remembered);
        QFETCH(int, urlsOpened);
        UrlRecorder urls;
        open(type);
        QCOMPARE(remind()->isVisible(), type == 1);
        if (tick)
            QTest::mouseClick(remind(), Qt::LeftButton, {}, QPoint(5, remind()->height() / 2));
        QCOMPARE(remind()->isChecked(), tick);
        // Ticking alone stores nothing; the choice is written only when a button is clicked.
        QVERIFY(!isNoLongerRemind());

        QTest::mouseClick(okButton ? ok() : cancel(), Qt::LeftButton);

        QCOMPARE(isNoLongerRemind(), remembered);
        QCOMPARE(urls.opened.size(), urlsOpened);
    }

    void supportButtonOpensTheSupportSiteAndStays_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opened");
        QTest::newRow("bare host") << "help.corvo.test" << "https://help.corvo.test";
        QTest::newRow("web address") << "http://help.corvo.test/faq" << "http://help.corvo.test/faq";
        QTest::newRow("not a web address") << "file:///etc/passwd"
                                           << "https://" + ServiceSettings::defaultSupportSite();
        QTest::newRow("not set") << "" << "https://" + ServiceSettings::defaultSupportSite();
    }
    void supportButtonOpensTheSupportSiteAndStays()
    {
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        setService("supportSite", setting);
        UrlRecorder urls;
        // The label checked below is "Warning_" plus the title of the type 44 row, the one that
        // carries the support button.
        open(Warning_ReceiverMismatch);
        EmissionProbe probe(m_dialog.get());
        const int mark = hitMark();

        // The support button opens the site but neither closes the dialog nor sends a signal.
        QTest::mouseClick(support(), Qt::LeftButton);

        QCOMPARE(urls.opened, QStringList{opened});
        QVERIFY(m_dialog->isVisible());
        QVERIFY(probe.emitted.isEmpty());
        const QList<Hit> hits = hitsSince(mark);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).action, QString("官方网站按钮"));
        QCOMPARE(hits.at(0).label, QString("Warning_通讯失败"));
    }

    void serverMessagesShowWithOneButton_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("titleText");
        QTest::addColumn<QString>("shown");
        // setWarningMessage shows a message from the server with a single OK. The rows pair a type
        // with the title it gets: for 16 and 54 the English network error text is replaced by a
        // local one, while the type 17 row, in other capitals, keeps its text as is and gets an
        // empty title.
        QTest::newRow("9") << 9 << "固件服务繁忙" << "检查固件更新" << "固件服务繁忙";
        QTest::newRow("16") << 16 << "Network Error, please try again later" << "上传失败" << "网络异常";
        QTest::newRow("19") << 19 << "文件不存在" << "下载失败" << "文件不存在";
        QTest::newRow("54") << 54 << "Network Error, please try again later" << "检查软件更新" << "网络异常";
        QTest::newRow("other type") << 17 << "network error, please try again later" << ""
                                    << "network error, please try again later";
    }
    void serverMessagesShowWithOneButton()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QString, titleText);
        QFETCH(QString, shown);
        m_dialog = std::make_unique<WarningDialog>();
        m_dialog->show();
        EmissionProbe probe(m_dialog.get());
        m_dialog->setWarningMessage(type, message);

        QVERIFY(panel()->isVisible());
        QCOMPARE(title()->text(), titleText);
        QCOMPARE(text()->toPlainText(), shown);
        QVERIFY(!cancel()->isVisible());
        QVERIFY(ok()->isVisible());
        QCOMPARE(ok()->text(), QString("确定"));
        QCOMPARE(ok()->pos(), kOkOne);

        const int mark = hitMark();
        QTest::mouseClick(ok(), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(probe.emitted.isEmpty());
        // hitsSince() is called twice on the same mark, and both calls return the same single
        // event.
        QCOMPARE(hitsSince(mark).size(), 1);
        // The label follows whatever title was shown, so for type 17 it is "Warning_" alone.
        QCOMPARE(hitsSince(mark).at(0).label, "Warning_" + titleText);
    }

    void progressVariantsShowOnlyTheBusyBar_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("status");
        // Only type 13 turns on word wrap for its long status; type 42 shows the busy bar with no
        // status text.
        QTest::newRow("12") << 12 << "下载进行中,请稍后";
        QTest::newRow("13") << 13 << "更新进行中，请稍后。升级过程中请不要插拔鼠标,不要移动 鼠标。";
        QTest::newRow("42") << 42 << "";
    }
    void progressVariantsShowOnlyTheBusyBar()
    {
        QFETCH(int, type);
        QFETCH(QString, status);
        m_dialog = std::make_unique<WarningDialog>();
        m_dialog->show();
        m_dialog->showProgressLayout(type);

        QVERIFY(!panel()->isVisible());
        QVERIFY(progressPanel()->isVisible());
        QCOMPARE(progressPanel()->geometry(), QRect(375, 344, 450, 101));
        QCOMPARE(child<QLabel>("updatingLabel")->text(), status);
        QCOMPARE(child<QLabel>("updatingLabel")->wordWrap(), type == 13);
        auto *bar = child<QProgressBar>("progressBar");
        // A maximum of 0 makes QProgressBar a busy indicator without a percentage.
        QCOMPARE(bar->maximum(), 0);
        QVERIFY(bar->isVisible());
        // Nothing to click: it closes from outside only.
        for (QPushButton *button : m_dialog->findChildren<QPushButton *>())
            QVERIFY2(!button->isVisible(), qPrintable(button->objectName()));
    }

    void longCaptionsAreCutWithTheWholeTextAsToolTip()
    {
        const QString marker = "A much longer text in another language: ";
        // A translator for the WarningDialog context that, judging by the expectations below,
        // returns each source text with the marker in front, so every caption grows too long for
        // its widget.
        MarkingTranslator translator("WarningDialog", marker);
        UrlRecorder urls;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        open(Warning_NewSoftwareVersion);
        // Removed right after open(): the checks that follow prove the texts were translated when
        // the type was set and are not read again later.
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(ok()->toolTip(), marker + "官网下载");
        // The caption is cut and ends with an ellipsis, U+2026, so that it fits the button's
        // width; the tooltip keeps the whole translated text.
        QVERIFY(ok()->text().endsWith(QChar(0x2026)));
        QVERIFY(ok()->fontMetrics().horizontalAdvance(ok()->text()) <= ok()->width());
        QCOMPARE(title()->toolTip(), marker + "版本更新");

        // The usage event names what the user was shown in full, not the cut caption.
        const int mark = hitMark();
        QTest::mouseClick(ok(), Qt::LeftButton);
        QCOMPARE(hitsSince(mark).at(0).action, marker + "官网下载按钮");
        QCOMPARE(hitsSince(mark).at(0).label, "Warning_" + marker + "版本更新");
    }
};

QTEST_MAIN(TestWarningDialog)
#include "tst_WarningDialog.moc"
