#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

#include <QApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QString familyOf(int type)
{
    if (isCorvoMouse(type))
        return QStringLiteral("Corvo");
    if (isVarenMouse(type))
        return QStringLiteral("Varen");
    if (isTovikMouse(type))
        return QStringLiteral("Tovik");
    return QString();
}

QString dpiRangeOf(int type)
{
    int min = 0;
    int max = 0;
    if (isOneStepDPIMouse(type)) {
        int step = 0;
        getOneStepDPIRange(type, min, max, step);
        return QStringLiteral("%1 - %2, step %3").arg(min).arg(max).arg(step);
    }
    int lowStep = 0;
    int highStep = 0;
    int threshold = 0;
    getTwoStepDPIRange(type, min, max, lowStep, highStep, threshold);
    return QStringLiteral("%1 - %2, step %3 below %4, then %5")
        .arg(min).arg(max).arg(lowStep).arg(threshold).arg(highStep);
}

void fillModelTable(QTableWidget *table)
{
    const QStringList headers = {QStringLiteral("Type"), QStringLiteral("Model"),
                                 QStringLiteral("Family"), QStringLiteral("DPI levels"),
                                 QStringLiteral("DPI range"), QStringLiteral("Light zones"),
                                 QStringLiteral("OLED")};
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    for (int type = MouseType_Plover; type <= MouseType_Kestrel; ++type) {
        const int row = table->rowCount();
        table->insertRow(row);
        const QStringList cells = {
            QString::number(type),
            getMouseModelName(type),
            familyOf(type),
            QString::number(getMaxDPIGearByMouseType(type)),
            dpiRangeOf(type),
            isLogoLightOnlyMouse(type) ? QStringLiteral("logo") : QStringLiteral("logo, wheel"),
            isOLEDMouse(type) ? QStringLiteral("yes") : QStringLiteral("no"),
        };
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->resizeColumnsToContents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerProfileMetaTypes();

    QWidget window;
    window.setWindowTitle(QStringLiteral("CorvoDriver"));
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableWidget(&window);
    layout->addWidget(table);
    fillModelTable(table);
    window.resize(900, 520);
    window.show();
    return app.exec();
}
