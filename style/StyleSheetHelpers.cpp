/*
 * Builds the Qt style sheet texts and picture paths that the widgets are given. Every picture name
 * passes through picturePath, which registers the compiled-in pictures on its first call and puts
 * the resource root in front of the name. The helpers in the unnamed namespace build shared
 * fragments (url(), border-image, slider and spin-button rules), and the public functions combine
 * them with fixed colours. Several selectors match only widgets whose dynamic property
 * (spinLineEdit, spinUpButton, spinDownButton) is the string "true", so such widgets must carry
 * that property for the rules to reach them.
 */
#include "style/StyleSheetHelpers.h"

#include "profile/MouseType.h"

#include <QDebug>
#include <QFile>
#include <QWidget>

// The pictures are compiled into a static library: register them before a sheet names one.
// Must stand outside any namespace.
static void initStyleResources()
{
    Q_INIT_RESOURCE(style);
}

namespace {

// For example, "load.png" resolves to ":/pictures/pictures/load.png" inside the compiled
// resources.
const QLatin1String pictureRoot(":/pictures/pictures/");

QString picturePath(const QString &name)
{
    // The function-local static is initialised only once, on the first path asked for, and C++
    // makes that initialisation thread-safe; the comma expression runs the registration and yields
    // a value to store.
    static const bool registered = (initStyleResources(), true);
    Q_UNUSED(registered);
    return pictureRoot + name;
}

QString url(const QString &name)
{
    // For example, url("a.png") gives "url(:/pictures/pictures/a.png)".
    return QStringLiteral("url(") + picturePath(name) + QLatin1Char(')');
}

QString borderImage(const QString &name)
{
    return QStringLiteral("border-image: ") + url(name) + QLatin1Char(';');
}

// The colour is inserted as given; alignLeft chooses between left and right text alignment.
QString buttonLabelSheet(const char *colour, bool alignLeft)
{
    return QStringLiteral("QPushButton{border:0px;color: %1;background-color: transparent;text-align:%2;}")
        .arg(QLatin1String(colour), alignLeft ? QStringLiteral("left") : QStringLiteral("right"));
}

// Shared by the three slider looks: a 3-pixel groove whose part before the handle is lit.
QString sliderSheet(const char *afterHandle, const QString &handle)
{
    // The argument colours the add-page, the groove after the handle; the part before it is always
    // #40c5dd, or a dark shade when the slider is disabled.
    return QStringLiteral("QSlider{background: transparent;}"
                          "QSlider::groove:horizontal{background: #616161;height: 3px;border: 0px;}"
                          "QSlider::add-page:horizontal{background: %1;}"
                          "QSlider::sub-page:horizontal{background: #40c5dd;}"
                          "QSlider::sub-page:horizontal:disabled{background: #133a40;}")
               .arg(QLatin1String(afterHandle))
        + handle;
}

QString plainHandle()
{
    // The negative margins let the handle stand out above and below the 3-pixel groove; a pressed
    // handle grows to 12 by 10 pixels.
    return QStringLiteral("QSlider::handle:horizontal{background: #40c5dd;width: 6px;margin: -3px 0px;border-radius: 2px;}"
                          "QSlider::handle:horizontal:pressed{width: 12px;height: 10px;margin: -4px 0px;}"
                          "QSlider::handle:horizontal:disabled{background: #1b6673;}");
}

QString pictureHandle()
{
    // Height 9 with a -3px margin above and below centres the handle on the groove: 3 + 3 + 3 = 9
    // pixels.
    return QStringLiteral("QSlider::handle:horizontal{border-image: %1;width: 9px;height: 9px;margin: -3px 0px;}")
        .arg(url(QStringLiteral("zhu_oled_yy.png")));
}

// The up and down buttons of a spin box, each with its normal, hover, pressed and disabled picture.
QString spinButtonSheet(const char *property, const char *base)
{
    // For property "spinUpButton" and base "cpi_up", the rules name cpi_up_nr.png,
    // cpi_up_hover.png, cpi_up_ov.png and cpi_up_no.png for buttons whose spinUpButton property is
    // "true".
    const QString selector = QStringLiteral("QPushButton[%1=\"true\"]").arg(QLatin1String(property));
    const QString name = QLatin1String(base);
    return selector + QStringLiteral("{border: 0px;border-image: ") + url(name + "_nr.png") + ";}"
        + selector + QStringLiteral(":hover{border-image: ") + url(name + "_hover.png") + ";}"
        + selector + QStringLiteral(":pressed{border-image: ") + url(name + "_ov.png") + ";}"
        + selector + QStringLiteral(":disabled{border-image: ") + url(name + "_no.png") + ";}";
}

QString threeStateBorderImage(const QString &normal, const QString &hover, const QString &pressed)
{
    // Hover and pressed rules are equally specific, so the later pressed rule wins while both
    // apply.
    return QStringLiteral("QPushButton{border: 0px;") + borderImage(normal) + "}"
        + QStringLiteral("QPushButton:hover{") + borderImage(hover) + "}"
        + QStringLiteral("QPushButton:pressed{") + borderImage(pressed) + "}";
}

QString pushButtonPicture(const QString &name)
{
    return QStringLiteral("QPushButton{border: 0px;") + borderImage(name) + "}";
}

} // namespace

bool loadStyleSheet(QWidget *widget, const QString &path)
{
    QFile file(path);
    // A null widget and an unreadable file both give false and leave the widget's sheet as it was.
    if (!widget || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "loadStyleSheet cannot open" << path;
        return false;
    }
    // The file is read as UTF-8 and replaces the widget's whole sheet.
    widget->setStyleSheet(QString::fromUtf8(file.readAll()));
    file.close();
    return true;
}

QString getBatteryStyleSheet(int percent)
{
    qDebug() << "getBatteryStyleSheet" << percent;
    QString picture;
    // The bounds are exclusive: 85 takes the first picture, 80 the second, 41 the third, 21 the
    // fourth; exactly 0 has a picture of its own, while 1 to 20 and negative values take the last.
    if (percent > 80)
        picture = QStringLiteral("zhu_dianchizhengc_w.png");
    else if (percent > 60)
        picture = QStringLiteral("zhu_dianchizhengc_f.png");
    else if (percent > 40)
        picture = QStringLiteral("zhu_dianchizhengc_s.png");
    else if (percent > 20)
        picture = QStringLiteral("zhu_dianchizhengc_t.png");
    else if (percent == 0)
        picture = QStringLiteral("zhu_dianchiyichang.png");
    else
        picture = QStringLiteral("zhu_dianchizhengc.png");
    return borderImage(picture);
}

QString getKeyStateFrameStyleSheet(int state)
{
    // States 3 and 4 share one picture; any other value, 0 included, gets a one-pixel top border
    // instead of a picture.
    switch (state) {
    case 1:
        return borderImage(QStringLiteral("peizhi_c.png"));
    case 2:
        return borderImage(QStringLiteral("peizhi_a.png"));
    case 3:
    case 4:
        return borderImage(QStringLiteral("peizhi_b.png"));
    default:
        return QStringLiteral("border-top:1px solid #68aeb4;");
    }
}

QString getMousePictureStyleSheet(int mouseType)
{
    // The path is written out in full instead of going through picturePath; the rule applies only
    // to a widget whose object name is "widget". For a model name X the picture is X_normal.png.
    return QStringLiteral("QWidget#widget{border-image: url(:/pictures/pictures/%1_normal.png)}")
        .arg(getMouseModelName(mouseType));
}

QString getMousePressedPictureStyleSheet(int mouseType, const QString &buttonName)
{
    // The button name is inserted as given, so for model X and button B the picture is
    // X_B_press.png.
    return QStringLiteral("QWidget#widget{border-image: url(:/pictures/pictures/%1_%2_press.png);}")
        .arg(getMouseModelName(mouseType), buttonName);
}

QString getMouseModelPictureStyleSheet(int mouseType)
{
    // For model name X the picture is sj_X.png.
    return borderImage(QStringLiteral("sj_") + getMouseModelName(mouseType) + QStringLiteral(".png"));
}

QString getButtonLabelStyleSheet(bool alignLeft)
{
    // The same sheet as the dim variant below, only brighter.
    return buttonLabelSheet("#00d5f5", alignLeft);
}

QString getButtonLabelDimStyleSheet(bool alignLeft)
{
    return buttonLabelSheet("#258596", alignLeft);
}

QString getZoneButtonStyleSheet(bool selected)
{
    // Unlike the button labels, these set no text alignment.
    return QStringLiteral("QPushButton{border:0px;color: %1;background-color: transparent;}")
        .arg(selected ? QStringLiteral("#00d5f5") : QStringLiteral("#238090"));
}

QString getSpinBoxStyleSheet()
{
    // The box's own fill runs under the gap between the line edit and the buttons.
    return QStringLiteral("USpinBox{background-color: #0a3036;}USpinBox:disabled{background-color: #0b2126;}"
                          "QLineEdit[spinLineEdit=\"true\"]{background-color: #0a3036;color: #649196;border: 0px;}"
                          "QLineEdit[spinLineEdit=\"true\"]:disabled{background-color: #0b2126;color: rgba(64, 197, 221, 0.4);}")
        + spinButtonSheet("spinUpButton", "cpi_up") + spinButtonSheet("spinDownButton", "cpi_lower");
}

QString getSpinBoxActiveStyleSheet()
{
    // The buttons show their "ov" pictures at rest, and no hover or disabled rules are given.
    return QStringLiteral("USpinBox{background-color: #0a3036;}"
                          "QLineEdit[spinLineEdit=\"true\"]{background-color: #0a3036;color: #40c5dd;border: 0px;}"
                          "QPushButton[spinUpButton=\"true\"]{border: 0px;border-image: ")
        + url(QStringLiteral("cpi_up_ov.png"))
        + QStringLiteral(";}QPushButton[spinDownButton=\"true\"]{border: 0px;border-image: ")
        + url(QStringLiteral("cpi_lower_ov.png")) + QStringLiteral(";}");
}

QString getSliderStyleSheet()
{
    // The three slider sheets differ only in the add-page colour and the kind of handle.
    return sliderSheet("#182F33", plainHandle());
}

QString getHandleSliderStyleSheet()
{
    return sliderSheet("#182F33", pictureHandle());
}

QString getOLEDSliderStyleSheet()
{
    return sliderSheet("#266771", pictureHandle());
}

QString getComboBoxStyleSheet()
{
    // The resting arrow is the "hover" picture and the hovered one "nr": the pictures were
    // named the other way round, the look is what counts.
    return QStringLiteral("QComboBox{background-color: #112327;color: #00e8ff;font-size: 12px;border: 0px;}"
                          "QComboBox QLineEdit{background-color: #112327;color: #00e8ff;font-size: 12px;border: 0px;}"
                          "QComboBox::drop-down{subcontrol-origin: padding;subcontrol-position: top right;width: 28px;border: 0px;")
        + borderImage(QStringLiteral("led_btn_hover.png")) + QStringLiteral("}QComboBox::drop-down:hover{")
        + borderImage(QStringLiteral("led_btn_nr.png")) + QStringLiteral("}QComboBox::drop-down:on{")
        + borderImage(QStringLiteral("led_btn_ov.png"))
        + QStringLiteral("}QComboBox::down-arrow{image: none;}"
                         "QComboBox QAbstractItemView{background-color: #112327;border: 0px;outline: 0px;}"
                         "QComboBox QAbstractItemView::item{background-color: #112327;}"
                         "QComboBox QAbstractItemView::item:hover{background-color: #183339;}");
}

QString getComboBoxItemStyleSheet()
{
    return QStringLiteral("QLabel{ color: #68aeb4;}");
}

QString getNavigationButtonStyleSheet()
{
    return QStringLiteral("QPushButton{color: #76b4ba;font-size: 14px;}")
        + threeStateBorderImage(QStringLiteral("zhu_anniu_normal.png"), QStringLiteral("zhu_anniu_hover.png"),
                                QStringLiteral("zhu_anniu_press.png"));
}

QString getNavigationButtonSelectedStyleSheet()
{
    // The resting picture is the pressed one, so a selected button keeps looking pressed.
    return QStringLiteral("QPushButton{color: #40c5dd;font-size: 14px;}")
        + threeStateBorderImage(QStringLiteral("zhu_anniu_press.png"), QStringLiteral("zhu_anniu_hover.png"),
                                QStringLiteral("zhu_anniu_press.png"));
}

QString getSettingButtonStyleSheet()
{
    return QStringLiteral("QPushButton{border:0px;color: #68aeb4;text-align:center;font-size: 15px;font:Bold 15px;"
                          "background-color: #183339;}QPushButton:hover{background-color: #033945;}");
}

QString getSettingButtonSelectedStyleSheet()
{
    return QStringLiteral("QPushButton{border:0px;color: #40c5dd;text-align:center;font-size: 15px;font:Bold 15px;"
                          "background-color: #144e5b;}");
}

QString getBrushButtonNormalStyleSheet()
{
    // The normal and pressed sheets come in pairs; the caller swaps between them to show the
    // state.
    return pushButtonPicture(QStringLiteral("zhu_oled_bi_normal.png"));
}

QString getBrushButtonPressedStyleSheet()
{
    return pushButtonPicture(QStringLiteral("zhu_oled_bi_press.png"));
}

QString getTextEditButtonNormalStyleSheet()
{
    return pushButtonPicture(QStringLiteral("zhu_oled_bianji_normal.png"));
}

QString getTextEditButtonPressedStyleSheet()
{
    return pushButtonPicture(QStringLiteral("zhu_oled_bianji_press.png"));
}

QString getFlatButtonStyleSheet()
{
    return QStringLiteral("QPushButton{border: 0px;background-color: #297c8f;color: #ffffff;}"
                          "QPushButton:hover{background-color: #0696ab;}"
                          "QPushButton:pressed{background-color: #02c3e0;}");
}

QString getRadioButtonStyleSheet()
{
    return QStringLiteral("QRadioButton{color: #01c3e1;background-color: transparent;}"
                          "QRadioButton::indicator{width: 16px;height: 15px;}"
                          "QRadioButton::indicator:unchecked{image: ")
        + url(QStringLiteral("zhu_cpi_xuanzhe_normal.png"))
        + QStringLiteral(";}QRadioButton::indicator:unchecked:hover{image: ")
        + url(QStringLiteral("zhu_cpi_xuanzhe_hoven.png"))
        + QStringLiteral(";}QRadioButton::indicator:checked{image: ")
        + url(QStringLiteral("zhu_cpi_xuanzhe_press.png"))
        // Disabled last, so that it wins over the states above.
        + QStringLiteral(";}QRadioButton:disabled{color: #1b6673;}"
                         "QRadioButton::indicator:unchecked:disabled{image: ")
        + url(QStringLiteral("zhu_cpi_xuanzhe_no.png"))
        + QStringLiteral(";}QRadioButton::indicator:checked:disabled{image: ")
        + url(QStringLiteral("zhu_cpi_xuanzhe_press_no.png")) + QStringLiteral(";}");
}

QString getCheckBoxHoverStyleSheet()
{
    // Holds only the hovered-indicator rule and no rule for any other state.
    return QStringLiteral("QCheckBox::indicator:hover{border-image:") + url(QStringLiteral("zhu_cpi_xuanzhe_press.png"))
        + QStringLiteral(";}");
}

QString getDPIValueLabelStyleSheet()
{
    // The :!enabled rule gives the dim colour when the label is disabled.
    return QStringLiteral("QLabel{color:#00c8e1;}QLabel:!enabled{color:#1b6673;}");
}

QString getDarkLabelStyleSheet()
{
    return QStringLiteral("QLabel{color:#195a65;}");
}

QString getLabelStyleSheet()
{
    return QStringLiteral("QLabel{color: #76b4ba;background-color: transparent;}");
}

QString getDimLabelStyleSheet()
{
    // The colour is partly transparent (alpha 0.41), so the background shows through the text.
    return QStringLiteral("QLabel{color: rgba(31, 115, 130, 0.41);background-color: transparent;}");
}

QString getPageButtonNormalStyleSheet()
{
    return QStringLiteral("QPushButton{background:transparent;color: #638c95;border:0px;}");
}

QString getPageButtonSelectedStyleSheet()
{
    return QStringLiteral("QPushButton{background:transparent;color: #40c5dd;border:0px;}");
}

QString getBottomLabelStyleSheet()
{
    return QStringLiteral("QLabel{color: #08d7f5;}");
}

QString getUserLineEditStyleSheet()
{
    return QStringLiteral("QLineEdit{border:0px;background-color: #173e46;line-height: 36px;color: #638c95;}");
}

QString getWiredIconStyleSheet()
{
    // Transparent background, so only the picture shows.
    return QStringLiteral("background-color: transparent;") + borderImage(QStringLiteral("zhu_wired.png"));
}

QString getWirelessIconStyleSheet()
{
    return QStringLiteral("background-color: transparent;") + borderImage(QStringLiteral("zhu_wifi.png"));
}

QString getDotNormalPicturePath()
{
    // The path alone, without url(), for callers that take a file path; it still registers the
    // pictures on first use.
    return picturePath(QStringLiteral("hong_normal.png"));
}

QString getDotPressedPicturePath()
{
    return picturePath(QStringLiteral("hong_press.png"));
}

QString getLoadingPicturePath()
{
    // Like the dot paths, this goes through picturePath and so registers the pictures.
    return picturePath(QStringLiteral("load.png"));
}
