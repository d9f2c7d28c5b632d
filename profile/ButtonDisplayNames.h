#pragma once

#include <QString>

// Texts the pages show for buttons, button functions, system shortcuts and modifier keys.
// Chinese texts go through translation in the "QObject" context; DPI and CPI texts do not.

// Name of physical button `button` (1 to 14, or 16) on a model; empty for other values.
QString getMouseButtonName(int type, int button);

// Name of a button function of the key-setting dialog; empty for unknown ids.
QString getFunctionName(int functionId);
QString getFunctionNameText(int functionId);

QString getDisableKeyText();

// Modifier bits 1 CTRL, 2 SHIFT, 4 ALT, 8 WIN as text; empty for 0 and values above 15.
QString getModifyKeyString(int modifier);
QString getModifyKeyText(int modifier);
