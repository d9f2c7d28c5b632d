/*
 * Shows one mouse model as a tile with its name, picture, a selected look and a select button; a
 * click on the button selects the tile and reports its type, so the owner can unselect the other
 * tiles.
 */
#include "app/support/MouseWidget.h"

#include "app/support/SupportResources.h"
#include "style/StyleSheetHelpers.h"
#include "profile/MouseType.h"
#include "ui_MouseWidget.h"

#include <QDebug>

MouseWidget::MouseWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::MouseWidget>())
{
    // Registered before setupUi, so the pictures named by the form and by the style sheets below
    // can be found.
    initSupportResources();
    ui->setupUi(this);
}

MouseWidget::~MouseWidget() = default;

void MouseWidget::init(int mouseType, bool selected, bool selectable)
{
    setMouseType(mouseType);
    setSelected(selected);
    setSelectable(selectable);
}

void MouseWidget::setMouseType(int mouseType)
{
    m_mouseType = mouseType;
    ui->mouseNameLabel->setText(getMouseModelName(mouseType).toUpper());
    const QString style = getMouseModelPictureStyleSheet(mouseType);
    ui->mousePictureLabel->setStyleSheet(style);
    qDebug() << "ahaaaaa" << style;
}

void MouseWidget::setSelected(bool selected)
{
    m_selected = selected;
    // The title plate picture differs only by its suffix: press when selected, normal otherwise.
    const QString plate = QStringLiteral("border-image: url(:/pictures/pictures/zhu_anniu_%1.png);");
    if (selected) {
        ui->mouseNameLabel->setStyleSheet(QStringLiteral("font-size: 14px; color: #00deff;"));
        // A selected tile has no hover picture, so hovering over it changes nothing.
        ui->btn_MouseBackground->setStyleSheet(
            QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/sj_background_pre.png);}"));
        ui->mouseTitleLabel->setStyleSheet(plate.arg(QStringLiteral("press")));
    } else {
        ui->mouseNameLabel->setStyleSheet(QStringLiteral("font-size: 14px; color: #68aeb4;"));
        ui->btn_MouseBackground->setStyleSheet(
            QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/sj_background_nr.png);}"
                           "QPushButton:hover{border-image: url(:/pictures/pictures/sj_background_ov.png);}"));
        ui->mouseTitleLabel->setStyleSheet(plate.arg(QStringLiteral("normal")));
    }
}

void MouseWidget::setSelectable(bool selectable)
{
    m_selectable = selectable;
    ui->selectButton->setEnabled(selectable);
}

void MouseWidget::on_selectButton_clicked()
{
    // This also stops a click that reaches the slot while selection is off, although setSelectable
    // disables the button as well.
    if (!m_selectable)
        return;
    setSelected(true);
    // The tile selects itself but leaves the others alone; whoever listens must unselect them.
    emit sig_OtherMouseBeGray(m_mouseType);
}
