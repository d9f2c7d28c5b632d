// The dialogs the stores ask for open for real, over the main window, and finish what the
// user started there.
#include "SharingFixture.h"
#include "common/TypeText.h"

#include "profile/OperateToken.h"
#include "profile/stores/MouseMacroControl.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/GSMDialogBase.h"
#include "share/GSMListWidgetItem.h"
#include "share/GSMListWidgetItemWithText.h"
#include "share/GSMViewSharedCenter.h"
#include "share/GSMViewTraditionConfig.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The same type is used for every user configuration written here.
constexpr MouseType Type = MouseType_Plover;

using StoreCall = std::function<bool(const TransferModel &)>;

// Ties the name used in the data rows to the store call it stands for.
struct Opener {
    const char *name;
    StoreCall call;
};

// Each call returns whether it opened a dialog, which is compared with whether the row names one.
QList<Opener> openers()
{
    return {
        {"shareConfig", [](const TransferModel &m) { return MouseConfigControl::instance()->shareConfig(m); }},
        {"showSharedConfigInfo",
         [](const TransferModel &m) { return MouseConfigControl::instance()->showSharedConfigInfo(m); }},
        {"showMacroShareDialog",
         [](const TransferModel &m) { return MouseMacroControl::instance()->showMacroShareDialog(m); }},
        {"showSharedMacroInfo",
         [](const TransferModel &m) { return MouseMacroControl::instance()->showSharedMacroInfo(m); }},
        {"shareOLED", [](const TransferModel &m) { return MouseOLEDControl::instance()->shareOLED(m); }},
        {"showSharedOLEDPreview",
         [](const TransferModel &m) { return MouseOLEDControl::instance()->showSharedOLEDPreview(m); }},
        {"shareSmartConfig", [](const TransferModel &m) { return MouseConfigControl::instance()->shareSmartConfig(m); }},
        {"showSmartConfigInfo",
         [](const TransferModel &m) { return MouseConfigControl::instance()->showSmartConfigInfo(m); }},
    };
}

StoreCall openerNamed(const QString &name)
{
    for (const Opener &o : openers()) {
        if (name == QLatin1String(o.name))
            return o.call;
    }
    // An unknown name ends the program, so a misspelt data row cannot pass quietly; the return
    // only satisfies the compiler.
    qFatal("no opener %s", qPrintable(name));
    return {};
}

void click(QWidget *dialog, const char *button)
{
    auto *found = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
    // If the button is missing, the helper returns with the failure recorded instead of clicking a
    // null pointer.
    QVERIFY2(found, button);
    QTest::mouseClick(found, Qt::LeftButton);
}

} // namespace

class TestSharingCenterSeam : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fx.start());
        // The token is set once for the whole program, before any share request.
        OperateToken().SetToken("tok-1");
    }
    void init()
    {
        m_fx.beginTest();
        // Logged in, with configuration 5 selected, by default; sharingNeedsALogin logs out for
        // its own rows.
        MouseConfigControl::instance()->setLoginState(true);
        MouseConfigControl::instance()->setSelectConfigId(5);
        m_main = std::make_unique<QMainWindow>();
        // A fresh main window with fixed geometry each test gives the centring checks a known
        // target.
        m_main->setGeometry(60, 40, 1200, 730);
        m_main->show();
    }
    void cleanup()
    {
        // The main window goes before endTest, taking any dialog parented to it along.
        m_main.reset();
        m_fx.endTest();
    }

    void eachStoreCallOpensItsDialogOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("shownDevice");
        // Shares carry the lower-case model word the store fills in (a macro's comes with its
        // file, from shareMacroFile); details show the item's as the service sent it.
        QTest::newRow("share a configuration") << "shareConfig" << 2 << "" << "GSMDialogTraditionShare" << "plover";
        QTest::newRow("configuration details")
            << "showSharedConfigInfo" << 2 << "PLOVER" << "GSMDialogTraditionInfo" << "PLOVER";
        QTest::newRow("share a macro") << "showMacroShareDialog" << 2 << "plover" << "GSMDialogMacroShared" << "plover";
        QTest::newRow("macro details") << "showSharedMacroInfo" << 2 << "PLOVER" << "GSMDialogMacroInfo" << "PLOVER";
        QTest::newRow("share a falcon picture") << "shareOLED" << 9 << "" << "GSMDialogOLEDShared" << "falcon";
        QTest::newRow("share another picture") << "shareOLED" << 2 << "" << "GSMDialogOLEDShared2" << "plover";
        QTest::newRow("preview, FALCON")
            << "showSharedOLEDPreview" << 2 << "FALCON" << "GSMDialogOLEDPreview" << "FALCON";
        // The word in any letter case: shared pictures carry the lower-case one.
        QTest::newRow("preview, falcon")
            << "showSharedOLEDPreview" << 9 << "falcon" << "GSMDialogOLEDPreview" << "falcon";
        QTest::newRow("preview, osprey")
            << "showSharedOLEDPreview" << 9 << "osprey" << "GSMDialogOLEDPreview2" << "osprey";
        // Per-program configurations are offered nowhere.
        QTest::newRow("share a smart configuration") << "shareSmartConfig" << 2 << "" << "" << "";
        QTest::newRow("smart configuration details") << "showSmartConfigInfo" << 2 << "" << "" << "";
    }
    void eachStoreCallOpensItsDialogOverTheMainWindow()
    {
        QFETCH(QString, call);
        QFETCH(int, type);
        QFETCH(QString, deviceName);
        QFETCH(QString, dialog);
        QFETCH(QString, shownDevice);
        // The int from the row is converted to the mouse type the store uses to choose the dialog
        // and device word.
        MouseConfigControl::instance()->setMouseType(MouseType(type));
        TransferModel item;
        item.configName = "条目";
        item.localId = 3;
        item.deviceName = deviceName;
        QPointer<QWidget> opened;
        QWidget *parent = nullptr;
        QString device;
        // The dialog is modal, so its checks run from the expectation while it is open: centred on
        // the main window and parented to it, then closed.
        m_fx.modal->expect<GSMDialogBase>([&](GSMDialogBase *d) {
            opened = d;
            parent = d->parentWidget();
            device = d->data().deviceName;
            QCOMPARE(d->geometry().center(), m_main->geometry().center());
            d->reject(); // Escape
        });
        const bool shown = openerNamed(call)(item);
        QCOMPARE(shown, !dialog.isEmpty());
        // Exactly one dialog, of the named class, must have opened.
        QCOMPARE(m_fx.modal->shown(), dialog.isEmpty() ? QStringList() : QStringList{dialog});
        if (dialog.isEmpty())
            return;
        QCOMPARE(parent, m_main.get());
        // The device word the dialog holds: the store's own for shares, the item's for details.
        QCOMPARE(device, shownDevice);
        QTRY_VERIFY(opened.isNull()); // released, also when ended by Escape
    }

    void sharingNeedsALogin_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("configuration") << "shareConfig";
        QTest::newRow("macro") << "showMacroShareDialog";
    }
    void sharingNeedsALogin()
    {
        QFETCH(QString, call);
        // Logged out, both share calls must refuse, ask once for the login page through
        // sig_jumpToLogin, and open no dialog.
        MouseConfigControl::instance()->setLoginState(false);
        QSignalSpy jump(MouseConfigControl::instance(), &MouseConfigControl::sig_jumpToLogin);
        TransferModel item;
        item.configName = "条目";
        QVERIFY(!openerNamed(call)(item));
        QCOMPARE(jump.count(), 1);
        QVERIFY(m_fx.modal->shown().isEmpty());
    }

    // The own list's share button, the share dialog, and what the service receives.
    void sharedFromTheOwnListReachesTheService()
    {
        // Two user files, ids 1 and 4; the shared one is found by name below, not by row index.
        QVERIFY(writeUserConfig(Type, 1, "默认配置"));
        QVERIFY(writeUserConfig(Type, 4, "我的配置"));
        GSMViewTraditionConfig view(m_main.get());
        view.updateWidgetData(Type);
        GSMListWidgetItemWithText *row = nullptr;
        for (int i = 0; i < view.entries().size(); ++i) {
            if (view.entries().at(i).configName == "我的配置")
                row = view.row(i);
        }
        QVERIFY(row);
        // The share dialog opens with the row's name as title; a description is typed in and the
        // form sent with btnOK.
        m_fx.modal->expect<GSMDialogBase>([](GSMDialogBase *d) {
            QCOMPARE(d->findChild<QLineEdit *>("txtTitle")->text(), QString("我的配置"));
            typeText(d->findChild<QLineEdit *>("txtDescription"), "好用");
            click(d, "btnOK");
        });
        QTest::mouseClick(row->findChild<QPushButton *>("mSharedBtn"), Qt::LeftButton);
        QCOMPARE(m_fx.modal->shown(), QStringList{"GSMDialogTraditionShare"});
        // The share request is answered later, so the success tip is polled for.
        QTRY_VERIFY(m_fx.tips->texts().contains("分享成功"));
        QJsonObject sent;
        // The body of the last POST to the share path is the one checked.
        for (const auto &r : m_fx.server().requests()) {
            if (r.method == "POST" && r.path == "/v1/config/share")
                sent = QJsonDocument::fromJson(r.body).object();
        }
        QCOMPARE(sent.value("configName").toString(), QString("我的配置"));
        QCOMPARE(sent.value("description").toString(), QString("好用"));
        // The service receives the lower-case device word, not the name the user sees.
        QCOMPARE(sent.value("deviceName").toString(), QString("plover"));
    }

    // The details button of each tab of the sharing center, through the store, to the dialog
    // that shows that row's item.
    void detailsOfARowOpenItsDialog_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("shareType");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("configuration") << int(ItemTypeConfig) << "config" << "plover" << "GSMDialogTraditionInfo";
        QTest::newRow("macro") << int(ItemTypeMacro) << "macro" << "plover" << "GSMDialogMacroInfo";
        QTest::newRow("falcon picture") << int(ItemTypeOLED) << "oled" << "falcon" << "GSMDialogOLEDPreview";
        QTest::newRow("other picture") << int(ItemTypeOLED) << "oled" << "osprey" << "GSMDialogOLEDPreview2";
    }
    void detailsOfARowOpenItsDialog()
    {
        QFETCH(int, tab);
        QFETCH(QString, shareType);
        QFETCH(QString, deviceName);
        QFETCH(QString, dialog);
        MouseConfigControl::instance()->setMouseType(MouseType_Falcon); // has a screen
        // Item 31 with download count 12; the dialog is expected to show the description 描述31 and
        // the count 12.
        m_fx.service->addItem(SharedCenterService::makeItem(31, shareType, "共享条目", deviceName, 12));
        GSMViewSharedCenter view(m_main.get());
        view.showPage(tab);
        // The list for a tab is found as mListWidget followed by the tab number minus one.
        QListWidget *list = view.findChild<QListWidget *>(QString("mListWidget%1").arg(tab - 1));
        // Polled, because the list fills only once the service has answered.
        QTRY_COMPARE(list->count(), 1);
        auto *row = qobject_cast<GSMListWidgetItem *>(list->itemWidget(list->item(0)));
        QVERIFY(row);
        QString description, count;
        m_fx.modal->expect<GSMDialogBase>([&](GSMDialogBase *d) {
            // The detail dialogs name their labels and close button in one of two ways, so each is
            // found by whichever name is present.
            const char *detail = d->findChild<QLabel *>("txtDescription") ? "txtDescription" : "mDetail";
            const char *downloads = d->findChild<QLabel *>("txtDownloadCout") ? "txtDownloadCout" : "mDownloadCount";
            description = d->findChild<QLabel *>(detail)->text();
            count = d->findChild<QLabel *>(downloads)->text();
            click(d, d->findChild<QPushButton *>("btnClose") ? "btnClose" : "mCloseBtn");
        });
        QTest::mouseClick(row->findChild<QPushButton *>("mDetailBtn"), Qt::LeftButton);
        // The store picks the dialog by item type and device word; the two picture rows differ
        // only in the device word.
        QCOMPARE(m_fx.modal->shown(), QStringList{dialog});
        QCOMPARE(description, QString("描述31"));
        QCOMPARE(count, QString("12"));
    }

private:
    SharingFixture m_fx;
    std::unique_ptr<QMainWindow> m_main;
};

QTEST_MAIN(TestSharingCenterSeam)
#include "tst_SharingCenterSeam.moc"
