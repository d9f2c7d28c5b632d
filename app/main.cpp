#include "DeveloperWindow.h"

#include "app/ApplicationSeams.h"
#include "profile/MouseCommonStruct.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerProfileMetaTypes();
    installApplicationSeams();

    DeveloperWindow window;
    window.show();
    QTimer::singleShot(0, &window, &DeveloperWindow::refresh);
    return app.exec();
}
