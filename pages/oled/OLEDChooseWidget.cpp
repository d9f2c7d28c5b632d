/*
 * Drives the OLED sub-page. setOLEDParameter shows a mode reported from outside without emitting
 * anything or recording it. The screen switch and the three mode radios emit
 * sig_OLEDScreenParameter, and the radios also record the chosen mode with writeOLEDState.
 * Switching the screen back on reads that record and ticks the matching radio again. The hidden
 * radio is checked whenever no visible mode should look selected.
 */
#include "pages/oled/OLEDChooseWidget.h"

#include "pages/PagesResources.h"
#include "pages/controls/ListComboBoxes.h"
#include "style/StyleSheetHelpers.h"
#include "profile/OLEDStateRecord.h"
#include "profile/TextFitting.h"
#include "profile/WidgetStyling.h"
#include "ui_OLEDChooseWidget.h"

#include <QDebug>

namespace {

const QString labelSheet = QStringLiteral(
    "QLabel\n{\n\twidth: 42px;\n\theight: 20px;\n\tfont-family:Source Han Sans CN Regular;\n\tfont-size: 14px;\n\tcolor: #76b4ba;\n}");

// Unticked: the screen is on; ticked: it is off.
const QString screenSwitchSheet = QStringLiteral(
    "QCheckBox{background: transparent;}"
    "QCheckBox::indicator{width: 50px;height: 24px;}"
    "QCheckBox::indicator:unchecked{image: url(:/pictures/pictures/zhu_oled_kai.png);}"
    "QCheckBox::indicator:checked{image: url(:/pictures/pictures/zhu_oled_guang.png);}");

} // namespace

OLEDChooseWidget::OLEDChooseWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::OLEDChooseWidget)
{
    // A sub-page of the main settings page: styled when first shown, not with its neighbours.
    styleWidgetsWhenFirstShown(this);
    initPagesResources();
    ui->setupUi(this);
    // Never shown: checking it stands for "no mode", which clears the visible mode radios.
    ui->hideRadioButton->hide();

    m_fontSizeComboBox = new FontSizeComboBox(this);
    m_fontSizeComboBox->setGeometry(112, 113, 130, 28);
    // Each font-size choice is forwarded unchanged as sig_LineEditFontSize.
    connect(m_fontSizeComboBox, &MyComboBox::sig_ComBoxValueChanged, this, &OLEDChooseWidget::fontSizeBeChoose);

    ui->OLEDLabel->setStyleSheet(labelSheet);
    ui->SizeLabel->setStyleSheet(labelSheet);
    ui->OLEDCheckBox->setStyleSheet(screenSwitchSheet);
    for (QRadioButton *radio : {ui->CPIRadioButton, ui->APMRadioButton, ui->PictureRadioButton})
        radio->setStyleSheet(getRadioButtonStyleSheet());
    // Unfitted texts first, so the page has its texts before it is ever shown.
    setTexts(false);
    // The texts are fitted to the widths in the fonts the sheets give them.
    runWhenFirstShown(this, [this] { setTexts(true); });
}

void OLEDChooseWidget::setTexts(bool fitted)
{
    setAbstractButtonText(ui->CPIRadioButton, tr("CPI显示"), fitted);
    setAbstractButtonText(ui->APMRadioButton, tr("APM显示"), fitted);
    setAbstractButtonText(ui->PictureRadioButton, tr("自定义文字/图像"), fitted);
    setLabelText(ui->SizeLabel, tr("字体") + tr("大小"), fitted);
}

OLEDChooseWidget::~OLEDChooseWidget()
{
    delete ui;
}

void OLEDChooseWidget::setOLEDParameter(int behaviour)
{
    // Reset before the switch: screen on and no mode, which is what an unknown value leaves.
    ui->OLEDCheckBox->setChecked(false);
    ui->hideRadioButton->setChecked(true);
    switch (behaviour) {
    case 0:
        // Screen off: only the switch is ticked, and the hidden radio stays checked.
        ui->OLEDCheckBox->setChecked(true);
        break;
    case 1:
        ui->CPIRadioButton->setChecked(true);
        break;
    case 2:
        ui->APMRadioButton->setChecked(true);
        break;
    case 3:
        ui->PictureRadioButton->setChecked(true);
        break;
    default:
        break;
    }
}

void OLEDChooseWidget::on_OLEDCheckBox_clicked()
{
    // Ticked means off: the mode radios are cleared and 0 is sent, while the recorded mode stays
    // for the next switch-on.
    if (ui->OLEDCheckBox->isChecked()) {
        ui->hideRadioButton->setChecked(true);
        emit sig_OLEDScreenParameter(0);
        return;
    }
    const int mode = readOLEDState();
    QRadioButton *const radios[] = {ui->CPIRadioButton, ui->APMRadioButton, ui->PictureRadioButton};
    // Modes 1 to 3 map to indexes 0 to 2; for example, a recorded 2 ticks radios[1], the APM
    // radio, and sends 2.
    radios[mode - 1]->setChecked(true);
    emit sig_OLEDScreenParameter(mode);
}

// A mode radio implies the screen is on, so the switch is unticked and the mode is recorded for
// later switch-ons.
void OLEDChooseWidget::chooseMode(int behaviour)
{
    emit sig_OLEDScreenParameter(behaviour);
    ui->OLEDCheckBox->setChecked(false);
    writeOLEDState(behaviour);
}

void OLEDChooseWidget::on_CPIRadioButton_clicked()
{
    chooseMode(1);
}

void OLEDChooseWidget::on_APMRadioButton_clicked()
{
    chooseMode(2);
}

// Same steps as chooseMode(3): screen switch unticked, 3 sent and recorded.
void OLEDChooseWidget::on_PictureRadioButton_clicked()
{
    ui->OLEDCheckBox->setChecked(false);
    emit sig_OLEDScreenParameter(3);
    writeOLEDState(3);
}

void OLEDChooseWidget::fontSizeBeChoose(int id)
{
    qDebug() << "font size" << id;
    emit sig_LineEditFontSize(id);
}
