#include "DeveloperWindow.h"

#include "profile/MouseCommonStruct.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerProfileMetaTypes();

    DeveloperWindow window;
    window.show();
    QTimer::singleShot(0, &window, &DeveloperWindow::refresh);
    return app.exec();
}
