// How the window is styled as the program builds and shows it: its parts once, and the pages
// that are not on screen only when they are first shown, with what code sets on them before
// kept as it was.

#include "WindowFixture.h"

#include "app/AppResources.h"
#include "app/ApplicationSeams.h"
#include "app/MainWindow.h"
#include "app/StartUp.h"
#include "device/common/CurrentMouseType.h"
#include "pages/bottom/BottomWidget.h"
#include "pages/controls/ComboBoxItemWidget.h"
#include "pages/controls/MyComboBox.h"
#include "pages/controls/USpinBox.h"
#include "pages/lighting/LightMain.h"
#include "pages/main/MainSettingWidget.h"
#include "pages/oled/DrawDialog.h"
#include "pages/navigation/NavigationNumber.h"
#include "platform/hid/Hid.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/TextFitting.h"
#include "profile/stores/MouseConfigControl.h"

#include <QApplication>
#include <QBackingStore>
#include <QHash>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace {

// The application's style under every style sheet: it counts how often each widget is
// polished (a style sheet's style polishes through it).
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    using QProxyStyle::polish;
    void polish(QWidget *widget) override
    {
        ++m_polishes[widget];
        QProxyStyle::polish(widget);
    }
    int polishes(const QWidget *widget) const { return m_polishes.value(widget); }
    void reset() { m_polishes.clear(); }

private:
    QHash<const QWidget *, int> m_polishes;
};

CountingStyle *g_style = nullptr;

QString describe(const QWidget *widget)
{
    QStringList path;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        path.prepend(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName());
    return path.join(QLatin1Char('/')) + QStringLiteral(" x") + QString::number(g_style->polishes(widget));
}

LightColorParam orangeLogo()
{
    LightColorParam parameter;
    parameter.logo.mode = std::uint8_t(ContinueLight);
    parameter.logo.speed = 2;
    parameter.logo.brightness = 7;
    parameter.logo.color = makeColorRef(255, 144, 0);
    parameter.wheel = parameter.logo;
    return parameter;
}

} // namespace

class TestWindowStyling : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fx;

    // As main does it: the window built, the program's style sheet set on it, shown.
    std::unique_ptr<MainWindow> showWindow()
    {
        g_style->reset();
        auto window = std::make_unique<MainWindow>();
        window->setStyleSheet(programStyleSheet());
        window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return window;
    }
    static QStackedWidget *pages(MainWindow &window)
    {
        return window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    }
    template <class T>
    static T *child(QWidget *parent, const char *name)
    {
        return parent->findChild<T *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        g_style = new CountingStyle;
        QApplication::setStyle(g_style);
        WindowFixture::prepareProgram();
    }
    void init()
    {
        m_fx = std::make_unique<WindowFixture>();
        QVERIFY(m_fx->isValid());
    }
    void cleanup() { m_fx.reset(); }

    // The window is built styled: the page on screen and the bars, which style themselves
    // while they are built to fit their texts, are not styled again when moved into the window
    // or when main sets the style sheet on it.
    void whatTheWindowShowsIsStyledOnce_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"SupportPage", "Top_Widget", "Title_Widget", "navigationWidget", "mBottomWidget"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void whatTheWindowShowsIsStyledOnce()
    {
        QFETCH(QString, name);
        auto window = showWindow();
        QCOMPARE(g_style->polishes(window.get()), 1);
        auto *part = window->findChild<QWidget *>(name);
        QVERIFY(part && part->isVisible());
        QCOMPARE(g_style->polishes(part), 1);
        QStringList notOnce;
        for (const QWidget *widget : part->findChildren<QWidget *>()) {
            if (g_style->polishes(widget) > 1 || (widget->isVisible() && g_style->polishes(widget) == 0))
                notOnce << describe(widget);
        }
        QVERIFY2(notOnce.isEmpty(), qPrintable(notOnce.join(QLatin1Char('\n'))));
    }

    // The large pictures of the pages not on screen are decoded when each page is first shown:
    // the widgets whose style sheets name them are styled then, and once.
    void pagesNotOnScreenAreStyledWhenFirstShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        // Whether none of the page's labels, buttons and other widgets without children is
        // styled before it shows (the macro and sharing pages build rows that style themselves).
        QTest::addColumn<bool>("untouched");
        QTest::newRow("lighting") << "LightPage" << "osprey_logo.png" << true;
        QTest::newRow("macros") << "mMacroView" << "hong_beijingkuang.png" << false;
        QTest::newRow("sharing center") << "mSharePage" << "peizhi.png" << false;
        QTest::newRow("personal centre") << "CloudSyncPage" << "backgroun_border.png" << true;
        QTest::newRow("pairing") << "CodePage" << "peiduibeijingkuang.png" << true;
        QTest::newRow("pairing steps") << "CodePage" << "peidui_yi.png" << true;
    }
    void pagesNotOnScreenAreStyledWhenFirstShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(bool, untouched);
        auto window = showWindow();
        auto *page = window->findChild<QWidget *>(name);
        QVERIFY(page && !page->isVisible());
        if (untouched) {
            QStringList styled;
            for (const QWidget *widget : page->findChildren<QWidget *>()) {
                if (g_style->polishes(widget) > 0
                    && widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
                    styled << describe(widget);
            }
            QVERIFY2(styled.isEmpty(), qPrintable(styled.join(QLatin1Char('\n'))));
        }
        QWidget *framed = nullptr;
        for (QWidget *widget : page->findChildren<QWidget *>()) {
            if (widget->styleSheet().contains(picture))
                framed = widget;
        }
        QVERIFY(framed);
        QCOMPARE(g_style->polishes(framed), 0);

        pages(*window)->setCurrentWidget(page);
        QCoreApplication::processEvents();
        QVERIFY(framed->isVisible());
        QCOMPARE(g_style->polishes(framed), 1);
        QStringList unstyled;
        for (const QWidget *widget : page->findChildren<QWidget *>()) {
            if (widget->isVisible() && g_style->polishes(widget) == 0)
                unstyled << describe(widget);
        }
        QVERIFY2(unstyled.isEmpty(), qPrintable(unstyled.join(QLatin1Char('\n'))));
    }

    // The main settings page's sub-pages are styled, and their mouse frames decoded, when each
    // is first shown: the mouse with the page, the OLED picture editor only when the OLED
    // sub-page shows it in the mouse's place.
    void mainSettingsSubPagesAreStyledWhenFirstShown()
    {
        auto window = showWindow();
        auto *mainPage = window->findChild<MainSettingWidget *>(QStringLiteral("MainSettingPage"));
        QVERIFY(mainPage && !mainPage->isVisible());
        auto *mouseFrame = child<QWidget>(child<QWidget>(mainPage, "MouseStackedPage"), "BackgroundWidget");
        auto *frame = child<QWidget>(mainPage->drawPage(), "BackgroundWidget");
        for (QWidget *framed : {mouseFrame, frame}) {
            QVERIFY(framed->styleSheet().contains(QStringLiteral("zhu_shubiaokuang.png")));
            QCOMPARE(g_style->polishes(framed), 0);
        }

        pages(*window)->setCurrentWidget(mainPage);
        QCoreApplication::processEvents();
        QVERIFY(mouseFrame->isVisible());
        QCOMPARE(g_style->polishes(mouseFrame), 1);
        QVERIFY(!frame->isVisible());
        QCOMPARE(g_style->polishes(frame), 0);
        // The parameter sub-page styles its widgets, to fit its texts, when first shown.
        auto *title = child<QLabel>(child<QWidget>(mainPage, "ParameterPage"), "ponitSpeedLabel");
        QCOMPARE(g_style->polishes(title), 0);
        QTest::mouseClick(child<QPushButton>(mainPage, "ParameterButton"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(title->isVisible());
        QCOMPARE(g_style->polishes(title), 1);
        QCOMPARE(title->toolTip(), title->text());
        // A mouse with a screen: the OLED sub-page has its button.
        mainPage->setMouseType(MouseType_Falcon);
        QCOMPARE(g_style->polishes(frame), 0);

        QTest::mouseClick(child<QPushButton>(mainPage, "OLEDButton"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(frame->isVisible());
        QCOMPARE(g_style->polishes(frame), 1);
        QStringList notOnce;
        for (const QWidget *widget : mainPage->drawPage()->findChildren<QWidget *>()) {
            if (g_style->polishes(widget) > 1 || (widget->isVisible() && g_style->polishes(widget) == 0))
                notOnce << describe(widget);
        }
        QVERIFY2(notOnce.isEmpty(), qPrintable(notOnce.join(QLatin1Char('\n'))));
    }

    // A spin box is styled once, with its own sheet, when its page first shows: not while the
    // page is built, and not a second time when the box sets its sheet.
    void spinBoxesAreStyledOnceWhenTheirPageShows()
    {
        auto window = showWindow();
        auto *lighting = window->findChild<QWidget *>(QStringLiteral("LightPage"));
        const QList<USpinBox *> boxes = lighting->findChildren<USpinBox *>();
        QVERIFY(!boxes.isEmpty());
        auto parts = [](USpinBox *box) { return box->findChildren<QWidget *>() << box; };
        for (USpinBox *box : boxes) {
            for (const QWidget *part : parts(box))
                QCOMPARE(g_style->polishes(part), 0);
        }

        pages(*window)->setCurrentWidget(lighting);
        QCoreApplication::processEvents();
        for (USpinBox *box : boxes) {
            QVERIFY(box->isVisible());
            for (const QWidget *part : parts(box))
                QVERIFY2(g_style->polishes(part) == 1, qPrintable(describe(part)));
        }
    }

    // The rows of a list box are styled once, where they stay, not again as they or the list
    // move into the box's popup.
    void listBoxRowsAreStyledOnce()
    {
        auto window = showWindow();
        const QList<MyComboBox *> boxes = window->findChildren<MyComboBox *>();
        QVERIFY(!boxes.isEmpty());
        for (const MyComboBox *box : boxes) {
            const QList<ComboBoxItemWidget *> rows = box->findChildren<ComboBoxItemWidget *>();
            QVERIFY(!rows.isEmpty());
            for (const ComboBoxItemWidget *row : rows)
                QVERIFY2(g_style->polishes(row) == 1, qPrintable(describe(row)));
        }
    }

    // The configuration panels slide in over the window on demand: nothing of them is styled
    // before (but a scroll bar, which its list styles as it sets it up), what shows is styled
    // when one first does.
    void slideInPanelsAreStyledWhenFirstShown()
    {
        auto window = showWindow();
        for (const char *name : {"mSmartConfigView", "mTraditionConfigView"}) {
            auto *panel = window->findChild<QWidget *>(QLatin1String(name));
            QVERIFY(panel && !panel->isVisible());
            for (const QWidget *widget : panel->findChildren<QWidget *>()) {
                if (!qobject_cast<const QScrollBar *>(widget))
                    QVERIFY2(g_style->polishes(widget) == 0, qPrintable(describe(widget)));
            }
        }
        auto *panel = window->findChild<QWidget *>(QStringLiteral("mTraditionConfigView"));
        window->findChild<BottomWidget *>(QStringLiteral("mBottomWidget"))->setShareStatus(true);
        QCoreApplication::processEvents();
        QVERIFY(panel->isVisible());
        for (const QWidget *widget : panel->findChildren<QWidget *>()) {
            if (widget->isVisible())
                QVERIFY2(g_style->polishes(widget) >= 1, qPrintable(describe(widget)));
        }
    }

    // A text fitted while its page was never shown is fitted in the font the page's style
    // sheet gives the widget, as when the page had been styled with the window.
    void textFittedBeforeItsPageIsShownFitsTheDrawnFont()
    {
        auto window = showWindow();
        auto *page = window->findChild<QWidget *>(QStringLiteral("CloudSyncPage"));
        // 12 px in its style sheet, smaller than the default font.
        auto *label = child<QLabel>(page, "changePasswordMessageLabel");
        const QString text = QStringLiteral("新密码与旧密码相同，请重新输入").repeated(6);
        setLabelText(label, text);
        const QString fittedUnseen = label->text();

        pages(*window)->setCurrentWidget(page);
        QCoreApplication::processEvents();
        setLabelText(label, text);
        QVERIFY(label->text() != text);
        QCOMPARE(fittedUnseen, label->text());
    }

    // The lighting page learns the mouse's colour while another page is on screen; the swatch
    // shows it once the page is.
    void colourSetBeforeTheLightingPageIsShownShowsOnIt()
    {
        auto window = showWindow();
        auto *lighting = window->findChild<LightMain *>(QStringLiteral("LightPage"));
        currentMouseType = MouseType_Plover;
        MouseConfigControl::instance()->setMouseType(MouseType_Plover);
        lighting->setMouseType(MouseType_Plover);
        lighting->slot_SetLightParameter(orangeLogo());

        window->slot_NavigationButtonBePressed(NavigationLight);
        QCoreApplication::processEvents();
        QVERIFY(lighting->isVisible());
        auto *swatch = child<QLabel>(lighting, "label_curUsingColor");
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(255, 144, 0));
        const QImage shown = swatch->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 144, 0));
    }

    // The window draws its background picture as it is, translucent rounded corners included,
    // under everything else it shows.
    void windowDrawsItsBackgroundPicture()
    {
        auto window = showWindow();
        const QImage picture = QImage(QStringLiteral(":/pictures/pictures/zhu_qudongbeijing.png"))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(picture.size(), window->size());
        QImage drawn(window->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        window->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QCOMPARE(qAlpha(drawn.pixel(1, 1)), 0);
        QCOMPARE(drawn, picture);
    }

    // The drawing buffer readied while the window is built is the one its first paint fills:
    // made at the size the window shows at, kept by the paint, and drawn in.
    void firstPaintFillsTheBufferMadeWhileBuilding()
    {
        g_style->reset();
        auto window = std::make_unique<MainWindow>();
        QVERIFY(window->testAttribute(Qt::WA_WState_Created));
        QBackingStore *store = window->backingStore();
        QVERIFY(store && store->paintDevice()->devType() == QInternal::Image);
        const auto *buffer = static_cast<const QImage *>(store->paintDevice());
        const uchar *bytes = buffer->constBits();
        QCOMPARE(buffer->size(), window->size() * window->devicePixelRatioF());
        window->setStyleSheet(programStyleSheet());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        QCOMPARE(store->paintDevice(), static_cast<const QPaintDevice *>(buffer));
        QCOMPARE(buffer->constBits(), bytes);
        // The background picture's opaque middle reached the buffer.
        QCOMPARE(qAlpha(buffer->pixel(buffer->width() / 2, buffer->height() - 5)), 255);
    }
};

QTEST_MAIN(TestWindowStyling)
#include "tst_WindowStyling.moc"
