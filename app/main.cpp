#include "app/AppResources.h"
#include "app/ApplicationSeams.h"
#include "app/AttachedMouse.h"
#include "app/BackgroundTask.h"
#include "app/MainWindow.h"
#include "app/MessageLog.h"
#include "app/QtSingleApplication.h"
#include "app/StartUp.h"
#include "app/WindowBackground.h"
#include "profile/FactoryConfig.h"
#include "profile/PathHelpers.h"

#include <QDebug>
#include <QPixmapCache>
#include <QStringList>
#include <QTranslator>

#include <memory>

int main(int argc, char *argv[])
{
    // Answered without a window or a display: the run command asks before it starts the program.
    if (isFindMouseOption(argc, argv))
        return runFindMouseOption(argc, argv);

    limitHeapArenas();
    // OpenGL set up for nothing was a sixth of the start on X11 and some 50 MB; the bearer's
    // poll woke the program every 10 s; libdbus forked the program to look for a session bus
    // that could not be found. While this is the only thread: getenv takes no lock, and a
    // setenv beside fontconfig's reading of the environment crashed the font thread.
    applyQtEnvironmentDefaults();
    // On a spare core while the application object and the pages are made: the font
    // configuration the first text needs (Qt reads it itself when there is no thread for it).
    BackgroundTask fontConfiguration(loadFontConfiguration);

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    installLogHandlerIfAsked(arguments);

    // The locale codec stays UTF-8: file names of configurations and macros must land on disk
    // as UTF-8, and byte lengths in GB2312 are counted where they matter.
    auto app = std::make_unique<QtSingleApplication>(QStringLiteral("CorvoDriver"), argc, argv);

    auto translator = std::make_unique<QTranslator>();
    const QString qmPath = getSystemLanguageQmPath();
    qDebug().noquote() << QStringLiteral("主函数 的 加载的语言路径") << qmPath;
    translator->load(qmPath);
    app->installTranslator(translator.get());

    qDebug().noquote() << QStringLiteral("检测进程是否在运行");
    if (app->isRunning()) {
        app->sendMessage(QStringLiteral("CorvoDriver"), 5000);
        translator.reset();
        // Qt hands the font configuration back as the application object goes; loaded on the
        // font thread at that moment, fontconfig made a second one and lost it.
        fontConfiguration.join();
        app.reset();
        return -1;
    }

    // Room for every picture the pages' style sheets use: with Qt's 10 MB default the large
    // backgrounds push each other out and are decoded again and again while the pages are built.
    QPixmapCache::setCacheLimit(48 * 1024);
    // The largest picture of the first paint, decoded on a spare core while the pages are made.
    // Not before the application object: Qt takes the first thread that uses it for its main one.
    WindowBackground::startDecoding();
    prepareLocalFoldersAtStartup();
    // The factory configurations of a first start (a file each, synced to disk) are written
    // while the window is built: nothing of it reads them, and the window waits for them
    // before anything can open a mouse or start a configuration from one.
    BackgroundTask factoryFiles(installMissingFactoryConfigs, BackgroundTask::RunHere);
    // What every network access object shares, set up for the first one: Qt loads its bearer
    // plugins, some of which ask the system's network services.
    BackgroundTask networkSetUp(loadNetworkConfiguration);
    registerMetaTypes();
    loadApplicationFonts();
    QCoreApplication::setApplicationName(QStringLiteral("LyraDriver"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.001000.0731"));
    installApplicationSeams();

    // The program ends only through its own exits, which refuse during a firmware write: with
    // the window hidden in the tray, any dialog of it that closed counted as the last window
    // and ended the program.
    QApplication::setQuitOnLastWindowClosed(false);
    auto window = std::make_unique<MainWindow>();
    factoryFiles.join();
    const QString styleSheet = programStyleSheet();
    if (!styleSheet.isEmpty()) {
        qDebug().noquote() << QStringLiteral("open");
        window->setStyleSheet(styleSheet);
    }
    window->show();
    app->setActivationWindow(window.get());
    QObject::connect(app.get(), &QtSingleApplication::messageReceived, window.get(), &MainWindow::slotMessageReceived);
    centreOnScreen(window.get());
    qDebug().noquote() << QStringLiteral("window shown");

    const int exitCode = app->exec();
    window.reset();
    translator.reset();
    app.reset();
    return exitCode;
}
