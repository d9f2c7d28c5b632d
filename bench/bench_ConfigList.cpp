// The configuration list as a user meets it: a model folder holding 998 configurations, the
// slide-in list rebuilt from it (every file's "configName" read, one row each) and drawn.
// Runs in a temporary application directory on the offscreen platform.
#include "BenchSupport.h"
#include "profile/FactoryConfig.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "share/GSMViewTraditionConfig.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Type = MouseType_Heron;
constexpr int Configurations = 998;
constexpr double TargetMs = 50;

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const BenchAppDir dir;
    if (!dir.isValid())
        return 1;

    // Each a copy of the model's factory configuration under a name of its own, as "add" makes them.
    const MouseCommonStruct record = makeFactoryProfile(Type);
    for (int id = 1; id <= Configurations; ++id) {
        JsonHandle::setMouseCommonStruct(record, Type, id);
        ensureConfigName(QFileInfo(currentConfigJsonFilePath(Type, id)));
    }
    std::printf("configuration file: %lld bytes\n", QFileInfo(currentConfigJsonFilePath(Type, 1)).size());

    GSMViewTraditionConfig view;
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> runs;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        view.updateWidgetData(Type);
        // Laid out and drawn.
        view.repaint();
        QCoreApplication::processEvents();
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double first = runs.front();
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    const int rows = view.entries().size();
    std::printf("list %d configurations with their names: median %5.1f ms (first %.1f, max %.1f)   target %.0f ms%s\n",
                rows, median, first, runs.back(), TargetMs, median <= TargetMs ? "" : "  (missed)");
    return rows == Configurations ? 0 : 1;
}
