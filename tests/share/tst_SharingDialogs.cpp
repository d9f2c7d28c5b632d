/*
 * Drives the share, details, rename, mismatch and OLED preview dialogs end to end against the
 * fixture's local HTTP server. Each dialog is opened with exec(), and m_fx.modal runs the
 * callbacks queued with expect() when the matching dialog turns modal; the callbacks type into
 * fields, click buttons and record what they saw. Results are then read from the tips recorder,
 * from files written under the application directory and from the server's request log, which
 * published() filters down to share posts. QPointer guards prove that dialogs delete themselves
 * after closing.
 */
#include "SharingFixture.h"
#include "common/TypeText.h"

#include "cloud/KWebImage.h"
#include "profile/OperateToken.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/FolderChooser.h"
#include "share/GSMDialogConfigDownload.h"
#include "share/GSMDialogMacroInfo.h"
#include "share/GSMDialogMacroShared.h"
#include "share/GSMDialogOLEDPreview.h"
#include "share/GSMDialogOLEDPreview2.h"
#include "share/GSMDialogOLEDShared.h"
#include "share/GSMDialogOLEDShared2.h"
#include "share/GSMDialogTraditionInfo.h"
#include "share/GSMDialogTraditionShare.h"
#include "share/GSMDialogWarningDriverType.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

// All configurations, picture paths and downloads in these tests belong to the Plover mouse.
constexpr MouseType Type = MouseType_Plover;

template <class T>
T *child(QWidget *dialog, const char *name)
{
    // Children are found by objectName; a missing one aborts the whole run through qFatal, so
    // callers may use the result without a null check.
    T *found = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void click(QWidget *dialog, const char *button)
{
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

void type(QWidget *dialog, const char *edit, const QString &text)
{
    auto *field = child<QLineEdit>(dialog, edit);
    // Clearing first makes the typed text replace whatever the dialog preset in the field.
    field->clear();
    typeText(field, text);
}

// The bodies of the items the service was asked to publish.
QList<QJsonObject> published(const TestHttpServer &server)
{
    QList<QJsonObject> items;
    // Only POSTs to the share path count; any other request, such as a file fetch, is skipped. A
    // body that is not a JSON object yields an empty object.
    for (const auto &r : server.requests()) {
        if (r.method == "POST" && r.path == "/v1/config/share")
            items << QJsonDocument::fromJson(r.body).object();
    }
    return items;
}

} // namespace

class TestSharingDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fx.start());
        // The token is stored once and stays in place for every test of the run.
        OperateToken().SetToken("tok-1");
    }
    void init()
    {
        m_fx.beginTest();
        MouseConfigControl::instance()->setLoginState(true);
        // Configuration 5 is the selected one; the OLED picture paths and the preview downloads
        // below use it.
        MouseConfigControl::instance()->setSelectConfigId(5);
        // Drops any folder chooser a previous test installed, so save-as falls back to the real
        // file dialog.
        setFolderChooser(nullptr);
    }
    void cleanup() { m_fx.endTest(); }

    // ---- the checks every share dialog makes -----------------------------------------

    void checksTrimAndLimitNameAndDescription_data()
    {
        QTest::addColumn<bool>("isName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("tip");
        QTest::newRow("name of one") << true << "a" << true << "";
        // Blanks are trimmed before counting: 15 characters are accepted however many blanks
        // surround them, while 16 bare ones are refused.
        QTest::newRow("name of 15 with blanks") << true << "  " + QString(15, QChar(0x914D)) + " " << true << "";
        QTest::newRow("name of 16") << true << QString(16, 'n') << false << "配置名称超过最大长度";
        QTest::newRow("name of blanks") << true << "   " << false << "配置名称不能为空";
        // Descriptions allow 35 characters and refuse 36; text of only spaces and tabs counts as
        // empty.
        QTest::newRow("description of 35") << false << QString(35, 'd') << true << "";
        QTest::newRow("description of 36") << false << QString(36, 'd') << false << "描述超过最大长度";
        QTest::newRow("description of blanks") << false << " \t " << false << "描述不能为空";
    }
    void checksTrimAndLimitNameAndDescription()
    {
        QFETCH(bool, isName);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, tip);
        // Built without a model, continuation or parent; only its check methods are used.
        GSMDialogWarningDriverType dialog(TransferModel(), nullptr, nullptr);
        QCOMPARE(isName ? dialog.checkConfigName(text) : dialog.checkDescription(text), accepted);
        // The recorder lists each tip as its text followed by "/1/2000"; an accepted text must
        // show no tip at all.
        QCOMPARE(m_fx.tips->shown(), tip.isEmpty() ? QStringList() : QStringList{tip + "/1/2000"});
    }

    // ---- configuration and macro share dialogs ---------------------------------------

    void namedShareDialogsPublishTheHeldName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<QString>("sentDescription");
        QTest::addColumn<QString>("tip");
        // The typed description is sent trimmed, while the name is sent as the item holds it.
        QTest::newRow("configuration") << "config" << "我的配置" << "  好用的配置  " << "我的配置" << "好用的配置" << "分享成功";
        QTest::newRow("macro") << "macro" << "连发" << "快" << "连发" << "快" << "分享成功";
        // The held name is trimmed too before it is sent.
        QTest::newRow("blanks around the name go") << "config" << " 配置 " << "d" << "配置" << "d" << "分享成功";
        // The field holds 15 characters: the name as held is what is checked and sent.
        QTest::newRow("name longer than the field")
            << "config" << "一二三四五六七八九十一二三四五六" << "d" << "" << "" << "配置名称超过最大长度";
        // Refused rows carry an empty sentName, which makes the test expect no request at all.
        QTest::newRow("empty description") << "config" << "配置" << "" << "" << "" << "描述不能为空";
        QTest::newRow("blank description") << "macro" << "连发" << "   " << "" << "" << "描述不能为空";
    }
    void namedShareDialogsPublishTheHeldName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, sentName);
        QFETCH(QString, sentDescription);
        QFETCH(QString, tip);
        TransferModel item;
        item.configName = name;
        item.deviceName = "plover";
        GSMDialogBase *dialog = nullptr;
        // A configuration share needs a stored configuration with the item's localId; a macro
        // share needs its JSON file in the default macro folder.
        if (kind == "config") {
            item.localId = 3;
            QVERIFY(writeUserConfig(Type, 3, name));
            dialog = new GSMDialogTraditionShare(item, nullptr);
        } else {
            item.localFileUrl = getMacroFilesPath("默认文件夹") + "/连发.json";
            QVERIFY(writeRaw(item.localFileUrl, R"({"Name":"连发","Macro":[]})"));
            dialog = new GSMDialogMacroShared(item, nullptr);
        }
        // The guard becomes null once the dialog is deleted, which shows that closing also
        // releases it.
        QPointer<GSMDialogBase> guard = dialog;
        QString shownName;
        bool nameEditable = true;
        // Runs inside exec() when the dialog turns modal: it reads the read-only name field and
        // the device label, then submits.
        m_fx.modal->expect<GSMDialogBase>([&](GSMDialogBase *d) {
            shownName = child<QLineEdit>(d, "txtTitle")->text();
            nameEditable = child<QLineEdit>(d, "txtTitle")->isEnabled();
            QCOMPARE(child<QLabel>(d, "txtDevice")->text(), QString("plover"));
            type(d, "txtDescription", typed);
            click(d, "btnOK");
        });
        dialog->exec();
        // No dialog other than the share dialog was shown.
        QVERIFY(m_fx.modal->unexpected().isEmpty());
        // The field shows at most 15 characters, even when the held name is longer.
        QCOMPARE(shownName, name.left(15));
        QVERIFY(!nameEditable);
        QTRY_VERIFY(guard.isNull()); // closes even after a refusal, and is released

        QVERIFY(m_fx.tips->wait());
        // Success and refusal both end in a tip, and the last one decides the row.
        QCOMPARE(m_fx.tips->texts().last(), tip);
        const QList<QJsonObject> sent = published(server());
        if (sentName.isEmpty()) {
            // Counts every request, so a refused share fetches and posts nothing.
            QCOMPARE(server().requestCount(), 0);
            return;
        }
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].value("configName").toString(), sentName);
        QCOMPARE(sent[0].value("description").toString(), sentDescription);
        // The share type sent equals the row's kind, "config" or "macro".
        QCOMPARE(sent[0].value("shareType").toString(), kind);
        QCOMPARE(sent[0].value("deviceName").toString(), QString("plover"));
    }

    void cancelAndCloseShareNothing_data()
    {
        QTest::addColumn<QString>("button");
        // Both buttons must close the dialog without a request or a tip, even with a description
        // typed.
        QTest::newRow("cancel") << "btnCancel";
        QTest::newRow("close") << "btnClose";
    }
    void cancelAndCloseShareNothing()
    {
        QFETCH(QString, button);
        TransferModel item;
        item.configName = "配置";
        item.localId = 3;
        QVERIFY(writeUserConfig(Type, 3, "配置"));
        QPointer<GSMDialogBase> dialog = new GSMDialogTraditionShare(item, nullptr);
        m_fx.modal->expect<GSMDialogTraditionShare>([&](GSMDialogTraditionShare *d) {
            type(d, "txtDescription", "text");
            click(d, button.toLatin1().constData());
        });
        dialog->exec();
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(server().requestCount(), 0);
        QCOMPARE(m_fx.tips->count(), 0);
    }

    // ---- OLED share dialogs ----------------------------------------------------------

    void oledShareDialogKeepsItsPictureUntilTheDescriptionIsRight_data()
    {
        QTest::addColumn<bool>("falcon");
        QTest::newRow("384 by 288") << true;
        QTest::newRow("384 by 96") << false;
    }
    void oledShareDialogKeepsItsPictureUntilTheDescriptionIsRight()
    {
        QFETCH(bool, falcon);
        TransferModel item;
        item.deviceName = falcon ? "falcon" : "osprey";
        item.localFileUrl = currentPicturePath(Type, "5") ;
        QVERIFY(writeRaw(item.localFileUrl, pngBytes(Qt::white)));
        GSMDialogBase *dialog = falcon ? static_cast<GSMDialogBase *>(new GSMDialogOLEDShared(item, nullptr))
                                       : new GSMDialogOLEDShared2(item, nullptr);
        QPointer<GSMDialogBase> guard = dialog;
        bool stayedOpen = false;
        QSize pictureSize;
        // The first OK has no description, so the dialog stays open and keeps its picture; the
        // second OK with a padded description publishes.
        m_fx.modal->expect<GSMDialogBase>([&](GSMDialogBase *d) {
            click(d, "btnOK");
            stayedOpen = d->isVisible();
            QVERIFY(!child<QLabel>(d, "imgOLED")->pixmap(Qt::ReturnByValue).isNull());
            pictureSize = child<QLabel>(d, "imgOLED")->pixmap(Qt::ReturnByValue).size();
            type(d, "mDescription", "  白色 ");
            click(d, "btnOK");
        });
        dialog->exec();
        QTRY_VERIFY(guard.isNull());
        QVERIFY(stayedOpen);
        // The white picture is scaled into each dialog's label with its 2:1 aspect kept: 384 by
        // 192 for falcon, 192 by 96 otherwise.
        QCOMPARE(pictureSize, falcon ? QSize(384, 192) : QSize(192, 96)); // 2:1 picture, aspect kept
        QTRY_VERIFY(m_fx.tips->texts().contains("分享成功"));
        QCOMPARE(published(server()).size(), 1);
        const QJsonObject sent = published(server()).first();
        // The published name is drawImage.BMP for the picture at configuration 5's current path.
        QCOMPARE(sent.value("configName").toString(), QString("drawImage.BMP"));
        QCOMPARE(sent.value("description").toString(), QString("白色"));
        QCOMPARE(sent.value("shareType").toString(), QString("oled"));
        // The refusal from the first OK showed the empty-description tip.
        QVERIFY(m_fx.tips->texts().contains("描述不能为空"));
    }

    void oledPictureWithoutFolderIsNamedByItsWholePath()
    {
        QTemporaryDir cwd;
        const QString before = QDir::currentPath();
        // The working directory is moved into a temporary folder so the bare relative name
        // resolves there; the scope guard restores it on every exit, early returns included.
        QDir::setCurrent(cwd.path());
        const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
        QVERIFY(writeRaw("logo.png", pngBytes()));
        TransferModel item;
        item.localFileUrl = "logo.png";
        QPointer<GSMDialogBase> dialog = new GSMDialogOLEDShared(item, nullptr);
        m_fx.modal->expect<GSMDialogOLEDShared>([&](GSMDialogOLEDShared *d) {
            type(d, "mDescription", "logo");
            click(d, "btnOK");
        });
        dialog->exec();
        QTRY_COMPARE(m_fx.tips->texts(), QStringList{"分享成功"});
        QCOMPARE(published(server()).size(), 1);
        // A path without a folder part is published under the whole path, here logo.png.
        QCOMPARE(published(server()).first().value("configName").toString(), QString("logo.png"));
    }

    void oledShareWithoutPictureHandsOverAndPublishesNothing()
    {
        // An empty model has no picture: OK still closes the dialog, but nothing is posted and no
        // tip is shown.
        TransferModel item;
        QPointer<GSMDialogBase> dialog = new GSMDialogOLEDShared(item, nullptr);
        bool pictureShown = true;
        m_fx.modal->expect<GSMDialogOLEDShared>([&](GSMDialogOLEDShared *d) {
            pictureShown = !child<QLabel>(d, "imgOLED")->pixmap(Qt::ReturnByValue).isNull();
            type(d, "mDescription", "nothing");
            click(d, "btnOK");
        });
        dialog->exec();
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!pictureShown);
        QCOMPARE(server().requestCount(), 0);
        QCOMPARE(m_fx.tips->count(), 0);
    }

    // ---- details dialogs and their downloads -----------------------------------------

    void detailsDownloadAsksWhatItMust_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("stored");
        const QStringList none;
        // Device names are matched against the mouse without regard to case, so PLOVER, plover and
        // Plover ask nothing.
        QTest::newRow("configuration for this mouse") << "config" << "PLOVER" << false << none << "分享配置";
        QTest::newRow("name taken, renamed") << "config" << "PLOVER" << true << QStringList{"rename:新名字"} << "新名字";
        QTest::newRow("name taken, rename cancelled") << "config" << "PLOVER" << true << QStringList{"rename:"} << "";
        QTest::newRow("lower-case word, as shares carry it") << "config" << "plover" << false << none << "分享配置";
        // Another model first asks for confirmation; a taken name then also asks for a new one, in
        // that order.
        QTest::newRow("other model confirmed") << "config" << "FALCON" << false << QStringList{"confirm:ok"} << "分享配置";
        QTest::newRow("other model, name taken")
            << "config" << "FALCON" << true << QStringList{"confirm:ok", "rename:另一个"} << "另一个";
        QTest::newRow("macro for this mouse") << "macro" << "PLOVER" << false << none << "宏";
        QTest::newRow("macro, mixed case") << "macro" << "Plover" << false << none << "宏";
        // Cancelling either question stores nothing and sends no request, not even the file fetch.
        QTest::newRow("macro for another model, cancelled") << "macro" << "falcon" << false << QStringList{"confirm:cancel"} << "";
        QTest::newRow("macro for another model confirmed") << "macro" << "FALCON" << false << QStringList{"confirm:ok"} << "宏";
    }
    void detailsDownloadAsksWhatItMust()
    {
        QFETCH(QString, kind);
        QFETCH(QString, deviceName);
        QFETCH(bool, nameTaken);
        QFETCH(QStringList, answers);
        QFETCH(QString, stored);
        // Occupies id 1 with the shared name, so the downloaded configuration lands at id 2.
        if (nameTaken)
            QVERIFY(writeUserConfig(Type, 1, "分享配置"));
        TransferModel item;
        item.id = 77;
        item.deviceName = deviceName;
        item.configName = kind == "config" ? "分享配置" : "宏";
        // serve() places the bytes on the fixture's server and returns a URL for them.
        item.fileUrl = kind == "config" ? m_fx.service->serve("c.json", configBytes("分享配置"))
                                        : m_fx.service->serve("m.json", R"({"Name":"宏","Macro":[]})");
        GSMDialogBase *details = kind == "config" ? static_cast<GSMDialogBase *>(new GSMDialogTraditionInfo(item, nullptr))
                                                  : new GSMDialogMacroInfo(item, nullptr);
        QPointer<GSMDialogBase> guard = details;
        // Expectations are queued in order: the details dialog first, then one per answer.
        m_fx.modal->expect<GSMDialogBase>([](GSMDialogBase *d) { click(d, "btnDownload"); });
        for (const QString &answer : answers) {
            const QString value = answer.section(':', 1);
            if (answer.startsWith("confirm"))
                m_fx.modal->expect<GSMDialogWarningDriverType>([value](GSMDialogWarningDriverType *d) {
                    click(d, value == "ok" ? "mOkBtn" : "mCancelBtn");
                });
            else
                m_fx.modal->expect<GSMDialogConfigDownload>([value](GSMDialogConfigDownload *d) {
                    // An empty rename answer cancels the name question.
                    if (value.isEmpty())
                        return click(d, "mBtnCancel");
                    type(d, "mConfigName", value);
                    click(d, "mBtnOK");
                });
        }
        details->exec();
        // Every queued answer must have been used; on failure the message lists the dialogs that
        // were shown.
        QVERIFY2(m_fx.modal->allAnswered() && m_fx.modal->unexpected().isEmpty(), qPrintable(m_fx.modal->shown().join(',')));
        QTRY_VERIFY(guard.isNull()); // also when a cancelled question left it hidden

        if (stored.isEmpty()) {
            QCOMPARE(server().requestCount(), 0);
            return;
        }
        QVERIFY(m_fx.tips->wait());
        if (kind == "config") {
            // Id 1 holds the download unless it was already taken, in which case id 2 does.
            const int id = nameTaken ? 2 : 1;
            QCOMPARE(nameInFile(userConfigPath(Type, id)), stored);
            QCOMPARE(m_fx.tips->texts(), QStringList{"配置下载成功"});
        } else {
            // Macros are saved under the served file's name in the default macro folder.
            QVERIFY(QFile::exists(getMacroFilesPath("默认文件夹") + "/m.json"));
            QCOMPARE(m_fx.tips->texts(), QStringList{"下载成功"});
        }
        // After storing, a request with shareId set to the item's id 77 is sent, and it is the
        // last request seen.
        QTRY_COMPARE(server().lastRequest().rawQuery, QByteArray("shareId=77")); // the download is counted
    }

    void detailsShowTheItemAsPlainText()
    {
        TransferModel item;
        // Markup in the name and description must appear as typed and never be rendered.
        item.configName = "<b>粗体</b>";
        item.description = "<img src=x>";
        item.nickname = "用户😀";
        item.createdTime = "2024-01-02 03:04";
        item.downloadCount = 2826;
        item.deviceName = "FALCON";
        QPointer<GSMDialogTraditionInfo> details = new GSMDialogTraditionInfo(item, nullptr);
        QCOMPARE(child<QLabel>(details, "txtTitle")->text(), item.configName);
        QCOMPARE(child<QLabel>(details, "txtTitle")->textFormat(), Qt::PlainText);
        QCOMPARE(child<QLabel>(details, "txtDescription")->textFormat(), Qt::PlainText);
        QCOMPARE(child<QLabel>(details, "txtUserName")->text(), item.nickname);
        // The download count is shown as the plain number.
        QCOMPARE(child<QLabel>(details, "txtDownloadCout")->text(), QString("2826"));
        QCOMPARE(child<QLabel>(details, "txtDevice")->text(), QString("FALCON"));
        m_fx.modal->expect<GSMDialogTraditionInfo>([](GSMDialogTraditionInfo *d) { click(d, "btnClose"); });
        details->exec();
        QTRY_VERIFY(details.isNull());
        QCOMPARE(server().requestCount(), 0);
    }

    void renameQuestionRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tips");
        // Names are trimmed first: empty or blank is refused, nine characters are too long, and
        // eight, even with blanks around them, are accepted.
        QTest::newRow("empty") << "" << "名称不能为空";
        QTest::newRow("blanks") << "    " << "名称不能为空";
        QTest::newRow("nine characters") << "一二三四五六七八九" << "名称长度过长";
        // A name that another stored configuration uses is refused as a duplicate.
        QTest::newRow("taken by another configuration") << "我的" << "配置名重复,请修改配置名称。";
        QTest::newRow("eight characters accepted") << " 一二三四五六七八 " << "";
    }
    void renameQuestionRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tips);
        // Ids 1 and 2 are taken, so an accepted name is stored as configuration 3.
        QVERIFY(writeUserConfig(Type, 1, "分享配置"));
        QVERIFY(writeUserConfig(Type, 2, "我的"));
        TransferModel item;
        item.configName = "分享配置";
        item.fileUrl = m_fx.service->serve("c.json", configBytes("分享配置"));
        bool stillOpen = false;
        QString shownTips, fieldAfter, selected;
        bool focused = false;
        m_fx.modal->expect<GSMDialogConfigDownload>([&](GSMDialogConfigDownload *d) {
            type(d, "mConfigName", typed);
            click(d, "mBtnOK");
            stillOpen = d->isVisible();
            shownTips = child<QLabel>(d, "mTips")->text();
            fieldAfter = child<QLineEdit>(d, "mConfigName")->text();
            selected = child<QLineEdit>(d, "mConfigName")->selectedText();
            focused = d->focusWidget() == child<QLineEdit>(d, "mConfigName");
            // After a refusal the dialog stays open, so cancel ends it.
            if (stillOpen)
                click(d, "mBtnCancel");
        });
        downloadSharedConfigOrAskName(item, nullptr);
        if (tips.isEmpty()) {
            QVERIFY(!stillOpen);
            QVERIFY(m_fx.tips->wait());
            QCOMPARE(nameInFile(userConfigPath(Type, 3)), typed.trimmed());
            return;
        }
        QVERIFY(stillOpen);
        QCOMPARE(shownTips, tips);
        // A refusal puts the item's name back into the field and selects all of it; focus on the
        // field is checked only for the duplicate case.
        QCOMPARE(fieldAfter, QString("分享配置")); // the item's name again, selected
        QCOMPARE(selected, QString("分享配置"));
        if (tips.startsWith("配置名重复"))
            QVERIFY(focused);
        QCOMPARE(server().requestCount(), 0);
    }

    // ---- OLED previews -----------------------------------------------------------------

    void previewShowsAHeldPictureWithoutLoading()
    {
        TransferModel item;
        // A picture already held by the model is shown directly, and the served URL is never
        // fetched.
        item.picture = QPixmap::fromImage(QImage::fromData(pngBytes()));
        item.fileUrl = m_fx.service->serve("p.png", pngBytes());
        GSMDialogOLEDPreview preview(item, nullptr);
        QVERIFY(!child<QLabel>(&preview, "mImage")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(child<QLabel>(&preview, "mImage")->pixmap(Qt::ReturnByValue).width(), 384);
        // No KWebImage child exists, so no load was started.
        QVERIFY(preview.findChildren<KWebImage *>().isEmpty()); // no load started
    }

    void previewLoadsThePictureOfTheItem()
    {
        TransferModel item;
        item.fileUrl = m_fx.service->serve("p2.png", pngBytes(Qt::red));
        // Never exec'd, so the scoped pointer deletes the preview when the test ends.
        QScopedPointer<GSMDialogOLEDPreview2> preview(new GSMDialogOLEDPreview2(item, nullptr));
        QLabel *image = child<QLabel>(preview.data(), "mImage");
        // The picture arrives asynchronously, hence the polling.
        QTRY_VERIFY(!image->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(image->pixmap(Qt::ReturnByValue).height(), 96);
    }

    void previewDownloadStoresIntoTheSelectedConfiguration_data()
    {
        QTest::addColumn<bool>("falcon");
        QTest::newRow("first preview") << true;
        QTest::newRow("second preview") << false;
    }
    void previewDownloadStoresIntoTheSelectedConfiguration()
    {
        QFETCH(bool, falcon);
        TransferModel item;
        item.id = 5;
        item.fileUrl = m_fx.service->serve("pic.png", pngBytes(Qt::blue));
        GSMDialogBase *preview = falcon ? static_cast<GSMDialogBase *>(new GSMDialogOLEDPreview(item, nullptr))
                                        : new GSMDialogOLEDPreview2(item, nullptr);
        QPointer<GSMDialogBase> guard = preview;
        // The download is written as drawImage.BMP into the picture folder of the selected
        // configuration 5.
        m_fx.modal->expect<GSMDialogBase>([](GSMDialogBase *d) { click(d, "mDownloadBtn"); });
        preview->exec();
        QTRY_VERIFY(guard.isNull());
        QVERIFY(QFile::exists(getPictureFolderPath(Type, "5") + "/drawImage.BMP"));
        QCOMPARE(m_fx.tips->texts(), QStringList{"保存成功"});
    }

    void previewClosedWhileItsDownloadWaits()
    {
        TransferModel item;
        item.fileUrl = m_fx.service->serve("slow.png", pngBytes());
        // The server holds this reply until releaseHeld(), so the download stays pending.
        server().setReply("/files/slow.png", TestHttpServer::Reply::raw(200, pngBytes(), "image/png").held());
        QPointer<GSMDialogBase> preview = new GSMDialogOLEDPreview(item, nullptr);
        m_fx.modal->expect<GSMDialogOLEDPreview>([&](GSMDialogOLEDPreview *d) {
            // The zero-delay timer runs after the download click returns, inside the dialog's
            // event loop. It waits for the held request, checks that saving is disabled while the
            // download is pending, closes the dialog and only then releases the reply.
            QTimer::singleShot(0, d, [&, d] {
                QTRY_VERIFY(server().heldCount() >= 1);
                QVERIFY(!child<QPushButton>(d, "mSaveBtn")->isEnabled());
                click(d, "mCloseBtn");
                server().releaseHeld();
            });
            click(d, "mDownloadBtn");
        });
        preview->exec();
        QTRY_VERIFY(preview.isNull());
        // The save still completes and shows its tip after the dialog is gone.
        QTRY_COMPARE(m_fx.tips->texts(), QStringList{"保存成功"});
    }

    void saveAsWritesIntoTheChosenFolder_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("folder chosen") << true;
        QTest::newRow("no folder chosen") << false;
    }
    void saveAsWritesIntoTheChosenFolder()
    {
        QFETCH(bool, choose);
        const QString folder = m_fx.appDir().filePath("saveas");
        QVERIFY(QDir().mkpath(folder));
        QStringList asked;
        // Records the parent's class, the caption and the start folder; an empty result stands for
        // no choice.
        setFolderChooser([&](QWidget *parent, const QString &caption, const QString &start) {
            asked << QString::fromLatin1(parent ? parent->metaObject()->className() : "none") << caption << start;
            return choose ? folder : QString();
        });
        TransferModel item;
        item.fileUrl = m_fx.service->serve("saved.png", pngBytes());
        QPointer<GSMDialogBase> preview = new GSMDialogOLEDPreview2(item, nullptr);
        bool stayed = false;
        m_fx.modal->expect<GSMDialogOLEDPreview2>([&](GSMDialogOLEDPreview2 *d) {
            click(d, "mSaveBtn");
            stayed = d->isVisible();
            if (stayed)
                click(d, "mCloseBtn");
        });
        preview->exec();
        QTRY_VERIFY(preview.isNull());
        QCOMPARE(asked, QStringList({"GSMDialogOLEDPreview2", "请选择文件路径...", "./"}));
        // Without a choice the dialog stays open and the folder stays empty.
        QCOMPARE(stayed, !choose);
        if (choose) {
            QVERIFY(m_fx.tips->wait());
            QCOMPARE(readRaw(folder + "/saved.png"), pngBytes());
        } else {
            QVERIFY(QDir(folder).isEmpty());
        }
    }

    // The path a user takes: the folder is picked in the file dialog itself.
    void saveAsThroughTheFileDialog()
    {
        const QString folder = m_fx.appDir().filePath("saveas");
        QVERIFY(QDir().mkpath(folder));
        TransferModel item;
        item.fileUrl = m_fx.service->serve("dialog.png", pngBytes());
        QPointer<GSMDialogBase> preview = new GSMDialogOLEDPreview2(item, nullptr);
        QString caption;
        m_fx.modal->expect<GSMDialogOLEDPreview2>([](GSMDialogOLEDPreview2 *d) { click(d, "mSaveBtn"); });
        // The real file dialog appears because init removed any chooser; the folder is picked as a
        // user would pick it.
        m_fx.modal->expect<QFileDialog>([&](QFileDialog *d) {
            caption = d->windowTitle();
            d->setDirectory(folder);
            d->selectFile(folder);
            // Called through QDialog, where accept() is public.
            static_cast<QDialog *>(d)->accept(); // as the dialog's own button does
        });
        preview->exec();
        QTRY_VERIFY(preview.isNull());
        QCOMPARE(caption, QString("请选择文件路径..."));
        QVERIFY(m_fx.tips->wait());
        QCOMPARE(readRaw(folder + "/dialog.png"), pngBytes());
    }

    // ---- the mismatch question and centring ------------------------------------------

    void mismatchQuestionRunsItsContinuationOnlyOnOk_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("withContinuation");
        QTest::addColumn<bool>("ran");
        QTest::newRow("ok") << "mOkBtn" << true << true;
        QTest::newRow("cancel") << "mCancelBtn" << true << false;
        QTest::newRow("ok without continuation") << "mOkBtn" << false << false;
    }
    void mismatchQuestionRunsItsContinuationOnlyOnOk()
    {
        QFETCH(QString, button);
        QFETCH(bool, withContinuation);
        QFETCH(bool, ran);
        TransferModel item;
        item.configName = "x";
        QString handed;
        // A default-constructed continuation is empty, so OK only closes the dialog.
        GSMDialogWarningDriverType::Continuation next;
        if (withContinuation)
            next = [&](TransferModel m) { handed = m.configName; };
        QPointer<GSMDialogBase> ask = new GSMDialogWarningDriverType(item, next, nullptr);
        m_fx.modal->expect<GSMDialogWarningDriverType>([&](GSMDialogWarningDriverType *d) {
            click(d, button.toLatin1().constData());
        });
        ask->exec();
        QTRY_VERIFY(ask.isNull());
        // Only OK with a continuation hands over the model, here with its name "x".
        QCOMPARE(handed, ran ? QString("x") : QString());
    }

    void dialogsOpenCentredOnTheMainWindow()
    {
        QMainWindow main;
        main.setGeometry(100, 80, 1200, 730);
        main.show();
        // Built with the main window as parent, it is centred on that window at construction and
        // drawn without a frame.
        GSMDialogWarningDriverType ask(TransferModel(), nullptr, &main);
        QCOMPARE(ask.geometry().center(), main.geometry().center());
        QVERIFY(ask.windowFlags() & Qt::FramelessWindowHint);
    }

private:
    // Shorthand for the fixture's server, whose request log the checks read.
    TestHttpServer &server() { return m_fx.server(); }

    SharingFixture m_fx;
};

QTEST_MAIN(TestSharingDialogs)
#include "tst_SharingDialogs.moc"
