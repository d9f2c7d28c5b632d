// Figures for the macro library: a full rebuild of a tree of 2,000 macros in 20 folders, and
// an editor save of a 150-event macro with the tree rebuild it triggers. Runs offscreen in a
// temporary application directory.
#include "BenchSupport.h"
#include "macro/KMacroEditWidget.h"
#include "macro/KMacroTreeWidget.h"
#include "macro/KMacroTreeWidgetControl.h"
#include "macro/MacroResources.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

namespace {

// Folders times MacrosPerFolder gives the 2,000 macros of the tree: 20 folders of 100 files each.
constexpr int Folders = 20;
constexpr int MacrosPerFolder = 100;

// Builds the JSON text of one macro with `events` events. KeyValue cycles through 26 values from
// 65, State alternates 0 and 1, and TimeLapse grows by one from 20; event 27, for example, gets
// KeyValue 65 + 1 = 66, State 1 and TimeLapse 47.
QByteArray macroFile(const QString &name, int events)
{
    QJsonArray array;
    for (int i = 0; i < events; ++i) {
        array.append(QJsonObject{{"ValueType", 3}, {"MouseValue", -1}, {"KeyValue", 65 + i % 26},
                                 {"TimeLapse", 20 + i}, {"CoordinateX", -1}, {"CoordinateY", -1},
                                 {"State", i % 2}, {"Text", ""}});
    }
    return QJsonDocument(QJsonObject{{"Name", name}, {"RepeatTimes", 1}, {"MacroType", 0},
                                     {"IgnoreDelayTime", 0}, {"Macro", array}})
        .toJson();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The `&&` stops when open fails, so nothing is written then; a short write also gives false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const BenchAppDir dir;
    if (!dir.isValid())
        return 1;
    MouseConfigControl::instance()->setMouseType(MouseType_Osprey);

    const QString root = getMacroFilesPath();
    for (int f = 0; f < Folders; ++f) {
        // Folder and file names are written in Chinese characters, so the tree is built from
        // non-ASCII paths.
        const QString folder = root + QStringLiteral("/文件夹%1").arg(f);
        QDir().mkpath(folder);
        for (int m = 0; m < MacrosPerFolder; ++m) {
            // Each of the 2,000 files holds 10 events, and one failed write ends the bench with 1
            // before anything is timed.
            if (!writeBytes(folder + QStringLiteral("/宏%1.json").arg(m), macroFile(QStringLiteral("宏%1").arg(m), 10)))
                return 1;
        }
    }
    // The first macro of the first folder is rewritten with 150 events; the editor loads and saves
    // this file in the runs below.
    const QString edited = root + QStringLiteral("/文件夹0/宏0.json");
    writeBytes(edited, macroFile(QStringLiteral("宏0"), 150));

    KMacroTreeWidget tree;
    loadMacroTreeStyleSheet(&tree); // as the page's tree
    tree.resize(406, 415);
    tree.show();
    KMacroTreeWidgetControl control;
    control.setTreeWidget(&tree, false);
    // Each of the 5 runs rebuilds the whole tree, then processEvents runs the work the rebuild
    // posted, so that work is inside the time.
    reportBench("tree rebuild, 2000 macros in 20 folders", 5, [&] {
        control.reloadWidgetView(QString(), QString());
        QCoreApplication::processEvents();
    });

    KMacroEditWidget editor;
    editor.show();
    // While this connection stands, every sigEditFinish from the editor calls reloadWidgetView, so
    // each save is timed together with a tree rebuild.
    QObject::connect(&editor, &KMacroEditWidget::sigEditFinish, &control,
                     &KMacroTreeWidgetControl::reloadWidgetView);
    editor.initWidgetByPath(edited);
    // The save is started by clicking the button whose object name is mCycleNum.
    auto *mode = editor.findChild<QPushButton *>(QStringLiteral("mCycleNum"));
    reportBench("editor save of 150 events, with the tree rebuild", 5, [&] {
        mode->click();
        QCoreApplication::processEvents();
    });
    // With the connection gone, the next 20 saves run without the rebuild, so the gap between the
    // two figures is the rebuild's share.
    QObject::disconnect(&editor, &KMacroEditWidget::sigEditFinish, &control,
                        &KMacroTreeWidgetControl::reloadWidgetView);
    reportBench("editor save of 150 events alone", 20, [&] {
        mode->click();
        QCoreApplication::processEvents();
    });
    reportBench("editor load of 150 events", 20, [&] {
        // Each run resets the view and then loads the same 150-event file again, so every run
        // times a full load.
        editor.slotReloadView();
        editor.initWidgetByPath(edited);
        QCoreApplication::processEvents();
    });
    return 0;
}
