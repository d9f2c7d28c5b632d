/*
 * Registers the share resource bundle and the TransferModel meta-type only once, and supplies the
 * style sheet text shared by the sharing-center dialogs.
 */
#include "share/SharingStyle.h"

#include "profile/TransferModel.h"

#include <QMetaType>
#include <QtGlobal>

// Must stand outside any namespace.
static void initShareQrc()
{
    Q_INIT_RESOURCE(share);
}

void initShareResources()
{
    // Rows and panels hand the item record through queued signals.
    static const bool done = (initShareQrc(), qRegisterMetaType<TransferModel>("TransferModel"), true);
    Q_UNUSED(done)
}

// The selectors depend on the dynamic properties dialogTitle, separator and OkButton being set to
// true, and on the object names btnClose and mCloseBtn; a widget without them gets only the plain
// rules. The ":/" pictures are resource paths, so the resources must be registered before the
// sheet is used.
QString sharingDialogStyleSheet()
{
    return QStringLiteral(
        "QDialog{background-color: #092025;}"
        "QLabel{color: #68aeb4; font-family: \"Source Han Sans CN\"; font-size: 13px;}"
        "QLabel[dialogTitle=\"true\"]{color: #40c5dd; font-size: 18px;}"
        "QWidget[separator=\"true\"]{background-color: #1b4a52;}"
        "QLineEdit{background-color: #173e46; color: #9fd3d8; border: none; padding: 0 6px;"
        " font-family: \"Source Han Sans CN\"; font-size: 13px;}"
        "QLineEdit:disabled{color: #638c95;}"
        "QPushButton{color: #40c5dd; background: transparent; border: 1px solid #40c5dd;"
        " border-radius: 2px; font-family: \"Source Han Sans CN\"; font-size: 13px;}"
        "QPushButton:hover{background-color: #0f3a43;}"
        "QPushButton[OkButton=\"true\"]{color: #ffffff; background-color: #1d8fa3; border: none;}"
        "QPushButton[OkButton=\"true\"]:hover{background-color: #27a8be;}"
        "QPushButton[OkButton=\"true\"]:pressed{background-color: #157181;}"
        "QPushButton#btnClose, QPushButton#mCloseBtn{border: none; border-image: url(:/close_normal.png);}"
        "QPushButton#btnClose:hover, QPushButton#mCloseBtn:hover{border-image: url(:/close_hover.png);}"
        "QPushButton#btnClose:pressed, QPushButton#mCloseBtn:pressed{border-image: url(:/close_press.png);}");
}
