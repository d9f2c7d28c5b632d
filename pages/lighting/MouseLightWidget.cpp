/*
 * Shows the mouse picture with the chosen light zone lit, and reports when the user clicks the
 * other zone's button. changeMouse stores the model and zone, restyles both zone buttons so the
 * chosen one looks selected, and swaps the picture. The click slots emit the zone change first and
 * then call changeMouse with the stored model. A click before any changeMouse call therefore uses
 * model type 0, and a click on the zone already shown does nothing.
 */
#include "pages/lighting/MouseLightWidget.h"

#include "pages/PagesResources.h"
#include "style/StyleSheetHelpers.h"
#include "profile/MouseType.h"
#include "ui_MouseLightWidget.h"

#include <QDebug>

MouseLightWidget::MouseLightWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MouseLightWidget)
{
    initPagesResources();
    ui->setupUi(this);
    // Over the logo of every model's picture.
    ui->pushButton_logo->move(73, 209);
    // The form shows the logo zone until the first light record.
    ui->pushButton_logo->setStyleSheet(getZoneButtonStyleSheet(true));
    ui->pushButton_wheel->setStyleSheet(getZoneButtonStyleSheet(false));
}

MouseLightWidget::~MouseLightWidget()
{
    delete ui;
}

void MouseLightWidget::changeMouse(int mouseType, bool isWheel)
{
    qDebug() << "changeMouse" << isWheel;
    m_mouseType = mouseType;
    m_isWheel = isWheel;
    ui->pushButton_logo->setStyleSheet(getZoneButtonStyleSheet(!isWheel));
    ui->pushButton_wheel->setStyleSheet(getZoneButtonStyleSheet(isWheel));
    // With isWheel true the border image is ":/pictures/pictures/<model name>_wheel.png",
    // otherwise "<model name>_logo.png"; the name comes from getMouseModelName for the stored
    // type.
    const QString sheet = QStringLiteral("QWidget#widget_mouse{border-image: url(:/pictures/pictures/%1_%2.png);}")
                              .arg(getMouseModelName(mouseType),
                                   isWheel ? QStringLiteral("wheel") : QStringLiteral("logo"));
    ui->widget_mouse->setStyleSheet(sheet);
    qDebug() << "changeMouse" << sheet;
}

void MouseLightWidget::setWheelButtonVisible(bool visible)
{
    ui->pushButton_wheel->setVisible(visible);
}

void MouseLightWidget::on_pushButton_logo_clicked()
{
    qDebug() << "on_pushButton_logo_clicked" << m_isWheel;
    // The logo zone is already shown, so nothing is emitted and repeated clicks send no duplicate
    // zone change.
    if (!m_isWheel)
        return;
    // Emitted before the picture changes; true means the logo zone was chosen.
    emit sig_LightStateChange(true);
    changeMouse(m_mouseType, false);
}

void MouseLightWidget::on_pushButton_wheel_clicked()
{
    qDebug() << "on_pushButton_wheel_clicked" << m_isWheel;
    // The wheel zone is already shown, so the click is ignored.
    if (m_isWheel)
        return;
    emit sig_LightStateChange(false);
    changeMouse(m_mouseType, true);
}
