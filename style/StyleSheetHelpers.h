#pragma once

#include <QString>

class QWidget;

// Looks that change with a widget's state are not kept in the forms: these return the style
// sheet (or picture path) for a state, and the widget applies it with setStyleSheet. The
// pictures live under ":/pictures/pictures/" in the style resources, which the first call of
// a picture helper registers. Stateless; safe from any thread (they only build strings).

// Makes the whole UTF-8 content of a style-sheet file (usually a resource) the widget's
// sheet. False, with the widget untouched, when the file cannot be opened.
bool loadStyleSheet(QWidget *widget, const QString &path);

// Chosen by an argument. Mouse types are ints: every value gets the model word of
// getMouseModelName, with its fallback for unknown types.
QString getBatteryStyleSheet(int percent);
QString getKeyStateFrameStyleSheet(int state); // MouseKeyStringState
QString getMousePictureStyleSheet(int mouseType);
QString getMousePressedPictureStyleSheet(int mouseType, const QString &buttonName);
QString getMouseModelPictureStyleSheet(int mouseType);
QString getButtonLabelStyleSheet(bool alignLeft);
QString getButtonLabelDimStyleSheet(bool alignLeft);
QString getZoneButtonStyleSheet(bool selected);

// Fixed looks.
QString getSpinBoxStyleSheet();
QString getSpinBoxActiveStyleSheet();
QString getSliderStyleSheet();
QString getHandleSliderStyleSheet();
QString getOLEDSliderStyleSheet();
QString getComboBoxStyleSheet();
QString getComboBoxItemStyleSheet();
QString getNavigationButtonStyleSheet();
QString getNavigationButtonSelectedStyleSheet();
QString getSettingButtonStyleSheet();
QString getSettingButtonSelectedStyleSheet();
QString getBrushButtonNormalStyleSheet();
QString getBrushButtonPressedStyleSheet();
QString getTextEditButtonNormalStyleSheet();
QString getTextEditButtonPressedStyleSheet();
QString getFlatButtonStyleSheet();
QString getRadioButtonStyleSheet();
QString getCheckBoxHoverStyleSheet();
QString getDPIValueLabelStyleSheet();
QString getDarkLabelStyleSheet();
QString getLabelStyleSheet();
QString getDimLabelStyleSheet();
QString getPageButtonNormalStyleSheet();
QString getPageButtonSelectedStyleSheet();
QString getBottomLabelStyleSheet();
QString getUserLineEditStyleSheet();
QString getWiredIconStyleSheet();
QString getWirelessIconStyleSheet();

// Picture paths.
QString getDotNormalPicturePath();
QString getDotPressedPicturePath();
QString getLoadingPicturePath();
