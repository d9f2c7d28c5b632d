/*
 * Lays out the three sub-page buttons in a row and styles at most one of them as selected. Every
 * selection, from a click or from code, emits sig_SettingButtonBePressed with its
 * SettingButtonType value. m_buttons must stay in SettingButtonType order, because selectButton
 * indexes it by that value.
 */
#include "pages/settings/SettingButtonWidget.h"

#include "shell/analytics/GAnalytics.h"
#include "pages/settings/SettingButtonType.h"
#include "style/StyleSheetHelpers.h"
#include "profile/AnalyticsEvents.h"
#include "profile/MouseType.h"
#include "ui_SettingButtonWidget.h"

#include <QHBoxLayout>

SettingButtonWidget::SettingButtonWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SettingButtonWidget)
{
    ui->setupUi(this);
    // Order must match SettingButtonType: DPI 0, parameter 1, OLED 2.
    m_buttons = {ui->DPIButton, ui->ParameterButton, ui->OLEDButton};

    // The layout takes over the buttons' placement from the form, keeping them 10 px apart with no
    // margins.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QPushButton *button : qAsConst(m_buttons))
        layout->addWidget(button);
    // Buttons keep to the left, so a hidden OLED button leaves no gap between the others.
    layout->addStretch();

    ui->DPIButton->setText(QStringLiteral("DPI"));
    ui->ParameterButton->setText(tr("参数"));
    ui->OLEDButton->setText(QStringLiteral("OLED"));
    // Emits during construction, before any receiver can be connected, so this only sets the
    // styles.
    selectButton(SettingButtonDPI);
}

SettingButtonWidget::~SettingButtonWidget()
{
    delete ui;
}

void SettingButtonWidget::selectButton(int buttonType)
{
    for (QPushButton *button : qAsConst(m_buttons))
        button->setStyleSheet(getSettingButtonStyleSheet());
    // An out-of-range value leaves every button plain but is still emitted.
    if (buttonType >= 0 && buttonType < m_buttons.size())
        m_buttons.at(buttonType)->setStyleSheet(getSettingButtonSelectedStyleSheet());
    emit sig_SettingButtonBePressed(buttonType);
}

void SettingButtonWidget::selectFirstButton()
{
    selectButton(SettingButtonDPI);
}

void SettingButtonWidget::setOLEDButtonVisible(int mouseType)
{
    // Only visibility changes; if the OLED button was selected, it stays selected.
    ui->OLEDButton->setVisible(isOLEDMouse(mouseType));
}

void SettingButtonWidget::on_DPIButton_clicked()
{
    selectButton(SettingButtonDPI);
    GAnalytics::instance()->sendUIEvent(QStringLiteral("CPI按钮"), GA_Normal, GA_MainSettings);
}

void SettingButtonWidget::on_ParameterButton_clicked()
{
    selectButton(SettingButtonParameter);
    GAnalytics::instance()->sendUIEvent(QStringLiteral("参数按钮"), GA_Normal, GA_MainSettings);
}

void SettingButtonWidget::on_OLEDButton_clicked()
{
    // Unlike the other two buttons, this one logs no analytics event.
    selectButton(SettingButtonOLED);
}
