// Figures for the sharing-center page: drawing one page of rows from a cache of 200 items,
// for each tab, and redrawing page 1 when the order changes. The lists come from a local
// service in a temporary application directory, as at start-up.
#include "BenchSupport.h"
#include "common/ServiceFixture.h"
#include "common/SharedCenterService.h"

#include "share/GSMViewSharedCenter.h"
#include "share/GSMWidgetPaging.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs events until `done` or the time is up; false on time-out.
template <typename Done>
bool waitFor(Done done, int ms = 20000)
{
    // Each pass handles events for at most 20 ms, then the elapsed time is checked against `ms`.
    // `done` is called once more for the result, so a condition met on the last pass still counts;
    // a `done` with side effects runs that extra time too.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// `ms` is taken by value, so sorting leaves the caller's vector alone. The median is the element
// at size / 2: for 40 figures that is index 20, the upper of the two middle values. An empty
// vector prints nothing.
void printFigures(const char *what, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    double total = 0;
    for (double v : ms)
        total += v;
    std::printf("%-44s %4zu x  mean %7.3f ms  median %7.3f ms  max %7.3f ms\n", what, ms.size(),
                total / ms.size(), ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    qputenv("TMPDIR", QFile::encodeName(QDir::tempPath()));

    ServiceFixture fixture;
    // If the fixture is not valid, the bench returns 1 before any item is served.
    if (!fixture.isValid())
        return 1;
    SharedCenterService service(fixture.server());
    // For each tab: the item type, the share-type text sent to the service, the label for printed
    // lines, and the number that ends the object name of its mListWidget.
    const struct {
        int type;
        const char *shareType;
        const char *name;
        int listIndex;
    } tabs[] = {{ItemTypeConfig, "config", "configurations", 1},
                {ItemTypeMacro, "macro", "macros", 2},
                {ItemTypeOLED, "oled", "OLED pictures", 3}};
    // Every picture row shows one small picture, as the service would send it.
    QImage thumb(36, 36, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    // The picture is encoded to PNG in memory and served once, and every OLED item points at that
    // one URL.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    thumb.save(&buffer, "PNG");
    const QString thumbUrl = service.serve(QStringLiteral("thumb.png"), png);
    for (const auto &tab : tabs) {
        for (int i = 0; i < GSMViewSharedCenter::ListPageSize; ++i) {
            // Ids and counters fall with i, and the time goes back one minute per item: i = 0
            // gives 23:59, and i = 61 gives 23 - 1 = 22 and 59 - 1 = 58, so 22:58.
            QJsonObject item = SharedCenterService::makeItem(
                tab.type * 1000 + i, QString::fromLatin1(tab.shareType),
                QStringLiteral("共享项目名称很长很长%1").arg(i), QStringLiteral("falcon"), 10000 - i,
                QStringLiteral("2024-01-01 %1:%2:00").arg(23 - i / 60, 2, 10, QLatin1Char('0')).arg(59 - i % 60, 2, 10, QLatin1Char('0')));
            item.insert(QStringLiteral("description"), QStringLiteral("这是一段很长的描述，比一列能放下的更长一些，用来看剪切"));
            if (tab.type == ItemTypeOLED)
                item.insert(QStringLiteral("configImgUrl"), thumbUrl);
            service.addItem(item);
        }
    }

    GSMViewSharedCenter view;
    view.resize(1150, 552);
    view.show();
    // The paging control and the two order buttons are found by object name.
    auto *paging = view.findChild<GSMWidgetPaging *>(QStringLiteral("mPaging"));
    auto *newest = view.findChild<QPushButton *>(QStringLiteral("mNewest"));
    auto *hottest = view.findChild<QPushButton *>(QStringLiteral("mHottest"));

    std::printf("sharing-center page, %d items per list\n", GSMViewSharedCenter::ListPageSize);
    for (const auto &tab : tabs) {
        auto *list = view.findChild<QListWidget *>(QStringLiteral("mListWidget%1").arg(tab.listIndex));
        view.showPage(tab.type);
        // Both lists of the tab have arrived once either order shows every page.
        const int expectedPages = (GSMViewSharedCenter::ListPageSize + GSMViewSharedCenter::pageSize(tab.type) - 1)
                                  / GSMViewSharedCenter::pageSize(tab.type);
        // The page count is a ceiling, so a last page that is only partly full still counts. Every
        // test clicks its order button, and the `&&` in the wait clicks hottest only once newest
        // already shows every page.
        const auto full = [&](QPushButton *order) {
            order->click();
            return paging->maxPage() == expectedPages && list->count() > 0;
        };
        if (!waitFor([&] { return full(newest) && full(hottest); })) {
            std::fprintf(stderr, "the %s lists did not arrive\n", tab.name);
            return 1;
        }
        // A user sees the first page, pictures included, before turning it: the picture is
        // then in the cache for every later row.
        if (tab.type == ItemTypeOLED && !waitFor([&] {
                // Waits until the picture label in the first row's widget holds a pixmap.
                auto *image = list->itemWidget(list->item(0))->findChild<QLabel *>(QStringLiteral("mImage"));
                return !image->pixmap(Qt::ReturnByValue).isNull();
            })) {
            std::fprintf(stderr, "the picture did not arrive\n");
            return 1;
        }

        std::vector<double> pages;
        QElapsedTimer timer;
        // Pages 2 to the last are timed, since page 1 is already shown. Deferred deletes are sent
        // inside the timing, so freeing the old rows counts, while other posted events run after
        // the timer stops.
        for (int page = 2; page <= paging->maxPage(); ++page) {
            timer.start();
            paging->setCurrentPage(page, true);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            pages.push_back(timer.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
        }
        char what[96];
        // snprintf cuts the label to fit the 96-byte buffer.
        std::snprintf(what, sizeof what, "%s: one page of %d rows", tab.name, GSMViewSharedCenter::pageSize(tab.type));
        printFigures(what, pages);

        std::vector<double> orders;
        // Even i clicks newest and odd i clicks hottest, so each of the 40 clicks changes the
        // order and draws page 1 again.
        for (int i = 0; i < 40; ++i) {
            timer.start();
            (i % 2 ? hottest : newest)->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            orders.push_back(timer.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
        }
        std::snprintf(what, sizeof what, "%s: order change, page 1 again", tab.name);
        printFigures(what, orders);
    }
    return 0;
}
