#include "restarter/LanguageTable.h"
#include "restarter/MainWindow.h"

#include <QApplication>

// Loads the language table before the restarter window is built, then runs the event loop.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Restarter::loadSysLanguage();
    Restarter::MainWindow window;
    window.show();
    return app.exec();
}
