// Figures for the configuration files: one file read and written, and a model folder
// holding 998 configurations walked and named. Runs in a temporary application directory.
#include "BenchSupport.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"

#include <QCoreApplication>

namespace {

constexpr int Type = MouseType_Heron;

// One record reused for every write below, so each configuration file has the same content and the
// timings compare files of one size.
MouseCommonStruct sampleRecord()
{
    MouseCommonStruct r;
    r.reportRate = 3;
    r.dpi.number = 7;
    // Fills all seven DPI levels, 400 to 2800 in steps of 400 (i = 6 gives 400 × 7 = 2800).
    for (int i = 0; i < 7; ++i)
        r.dpi.value[i] = std::int16_t(400 * (i + 1));
    r.buttons.entry[1] = MouseButtonParameter{2, 65, 3, 0};
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const BenchAppDir dir;
    if (!dir.isValid())
        return 1;

    const MouseCommonStruct record = sampleRecord();
    // Writes configuration 1 before the read bench, so getMouseCommonStruct reads an existing file
    // and its size can be printed.
    JsonHandle::setMouseCommonStruct(record, Type, 1);
    MacroCommonStruct macro;
    macro.name = QStringLiteral("bench");
    // Fifty events whose state field alternates between 0 and 1 through i % 2.
    for (int i = 0; i < 50; ++i)
        macro.items.append(MacroItem{3, -1, 65, 10, -1, -1, i % 2, QStringLiteral("A")});
    JsonHandle::setMacroCommonStruct(1, LeftKey, macro, Type);
    std::printf("configuration file: %lld bytes\n",
                QFileInfo(currentConfigJsonFilePath(Type, 1)).size());

    reportBench("read profile (getMouseCommonStruct)", 2000,
           [] { JsonHandle::getMouseCommonStruct(Type, 1); });
    reportBench("write profile (setMouseCommonStruct)", 500,
           [&] { JsonHandle::setMouseCommonStruct(record, Type, 1); });
    reportBench("write macro of a button (setMacroCommonStruct)", 500,
           [&] { JsonHandle::setMacroCommonStruct(1, LeftKey, macro, Type); });

    QElapsedTimer fill;
    fill.start();
    // Rewrites id 1 as well, so the folder holds ids 1 to 998, each named by ensureConfigName
    // before the walks and the start-up repair run over it.
    for (int id = 1; id <= 998; ++id) {
        JsonHandle::setMouseCommonStruct(record, Type, id);
        ensureConfigName(QFileInfo(currentConfigJsonFilePath(Type, id)));
    }
    std::printf("filled a model folder with 998 configurations in %.1f ms\n",
                fill.nsecsElapsed() / 1e6);

    int files = 0;
    reportBench("list 998 configurations (folder walk)", 20, [&] {
        // Reset inside each round, so the printed count is one walk's total rather than twenty
        // walks summed.
        files = 0;
        foreachConfigFolderByType(
            Type, [&](const QFileInfo &, bool &) { ++files; }, QStringLiteral("AFile/ConfigJsonFile"));
    });
    QStringList names;
    reportBench("list 998 configuration names (walk + read)", 5, [&] {
        names.clear();
        foreachConfigFolderByType(
            Type,
            [&](const QFileInfo &file, bool &) {
                names << JsonHandle::readJsonObject(file.absoluteFilePath())
                             .value(QStringLiteral("configName"))
                             .toString();
            },
            QStringLiteral("AFile/ConfigJsonFile"));
    });
    // Both counts come from the last round only, since each round resets its counter or list
    // first; 998 for each shows that the walk met every file.
    std::printf("walk saw %d files, %d names\n", files, int(names.size()));
    reportBench("start-up repair with 998 named configurations", 3,
           [] { checkConfigNamesOfMouseType(Type); });

    // Returns 0 whatever the figures are, so a missed time never fails the run.
    return 0;
}
