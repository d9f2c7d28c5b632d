/*
 * Builds ten preset buttons showing the pictures deng_0 to deng_9, and maps each click through a
 * QSignalMapper to the button's index, which is re-emitted as signal_colorClicked. presetColor
 * turns an index into the matching colour from the table and gives an invalid QColor outside 0 to
 * 9. resizeEvent lays the buttons out in one row, scaling square size and gap with the widget
 * width.
 */
#include "pages/lighting/SpareColorWidget.h"

#include "pages/PagesResources.h"

#include <QColor>
#include <QDebug>
#include <QPushButton>
#include <QSignalMapper>

namespace {

// The colours the pictures deng_0.png to deng_9.png show.
constexpr const char *presetColors[SpareColorWidget::PresetCount] = {
    "#ff456e", "#ff9000", "#ceff42", "#43ff42", "#0299be",
    "#0371b4", "#82319a", "#27d0f7", "#4267ff", "#c22aff",
};

} // namespace

SpareColorWidget::SpareColorWidget(QWidget *parent)
    : QWidget(parent)
    , m_signalMapper(new QSignalMapper(this))
{
    initPagesResources();
    qDebug() << "测试";
    for (int i = 0; i < PresetCount; ++i) {
        auto *button = new QPushButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/deng_%1.png);}").arg(i));
        // The mapping ties this button to its index, so a click on the fourth button from the left
        // is reported as 3.
        m_signalMapper->setMapping(button, i);
        // The static_cast picks the no-argument map() overload so the connection to clicked
        // resolves.
        connect(button, &QPushButton::clicked, m_signalMapper,
                static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
        m_buttons.append(button);
    }
    // mappedInt carries the number given to setMapping straight through as the preset number.
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &SpareColorWidget::signal_colorClicked);
}

QColor SpareColorWidget::presetColor(int colId)
{
    // Guards the table index; any other number yields an invalid colour rather than reading past
    // the ten entries.
    if (colId < 0 || colId >= PresetCount)
        return QColor();
    return QColor(QString::fromLatin1(presetColors[colId]));
}

void SpareColorWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Laid out for 264 pixels: 21-pixel squares 6 apart, scaled with the width.
    const int w = width();
    // At width 264 the squares are 21 pixels with gaps of 6, so button i starts at 27 * i. At
    // width 132 integer division gives 10 and 3, so it starts at 13 * i.
    const int side = w * 21 / 264;
    const int gap = w * 6 / 264;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(i * (side + gap), 0, side, side);
}
