// Texts of a page fitted once, when the page first shows, in the fonts its style sheets give.

#include "profile/TextFitting.h"
#include "profile/WidgetStyling.h"

#include <QLabel>
#include <QtTest>

namespace {

const QString longText = QStringLiteral("一次按设置的行数滚动").repeated(4);

// A page whose sheet draws labels far larger than the default font, with one label on show and
// one hidden; the fit sets both texts.
struct Page {
    QWidget page;
    QLabel *shown = new QLabel(&page);
    QLabel *hidden = new QLabel(&page);
    int fits = 0;

    Page()
    {
        page.setStyleSheet(QStringLiteral("QLabel{font-size:30px;}"));
        shown->setGeometry(0, 0, 120, 40);
        hidden->setGeometry(0, 50, 120, 40);
        hidden->hide();
    }
    std::function<void()> fit()
    {
        return [this] {
            ++fits;
            setLabelText(shown, longText);
            setLabelText(hidden, longText);
        };
    }
};

} // namespace

class TestWidgetStyling : public QObject
{
    Q_OBJECT

private slots:
    void textsAreFittedOnceWhenThePageFirstShows()
    {
        Page p;
        runWhenFirstShown(&p.page, p.fit());
        QCoreApplication::processEvents();
        QCOMPARE(p.fits, 0);

        p.page.show();
        QCOMPARE(p.fits, 1);
        // Measured in the sheet's font, the hidden label too.
        for (QLabel *label : {p.shown, p.hidden}) {
            QCOMPARE(label->font().pixelSize(), 30);
            QCOMPARE(label->text(), elideText(label->font(), longText, int(120 * 1.2)));
            QVERIFY(label->text() != longText);
        }

        p.page.hide();
        p.page.show();
        QCoreApplication::processEvents();
        QCOMPARE(p.fits, 1);
    }

    void aPageOnScreenIsFittedAtOnce()
    {
        Page p;
        p.page.show();
        runWhenFirstShown(&p.page, p.fit());
        QCOMPARE(p.fits, 1);
        QCOMPARE(p.hidden->font().pixelSize(), 30);
        QCOMPARE(p.hidden->text(), elideText(p.hidden->font(), longText, int(120 * 1.2)));
    }
};

QTEST_MAIN(TestWidgetStyling)
#include "tst_WidgetStyling.moc"
