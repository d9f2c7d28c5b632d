#pragma once

#include <QString>

// Looks shared by the sharing-center dialogs and panels.

// The dark dialog with its separator, centred title, text fields, the filled confirm button
// (dynamic property "OkButton"), the outlined other buttons and the close button pictures.
QString sharingDialogStyleSheet();

// Registers the sharing center's pictures and style sheets; the library is static, so this
// runs before the first use of any of them.
void initShareResources();
