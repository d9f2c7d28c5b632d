/*
 * Fills an OLED share dialog from the held item and publishes it on OK. The picture is read from
 * the item's local file and shown only when it loads. OK checks the trimmed description, then
 * names the item after the file and stamps share type 3 before the upload.
 */
#include "share/GSMDialogOLEDShareCommon.h"

#include "profile/DebugLog.h"
#include "profile/stores/MouseOLEDControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

GSMDialogOLEDShareCommon::GSMDialogOLEDShareCommon(QWidget *parent, bool logRefusal)
    : GSMDialogBase(parent)
    , m_logRefusal(logRefusal)
{
}

void GSMDialogOLEDShareCommon::updateUI()
{
    if (!m_form.imgOLED)
        return;
    m_form.txtDevice->setText(m_model.deviceName);
    m_form.mDescription->setText(m_model.description);
    if (m_model.localFileUrl.isEmpty())
        return;
    const QPixmap picture(m_model.localFileUrl);
    if (!picture.isNull())
        m_form.imgOLED->setPixmap(picture.scaled(m_form.imgOLED->size(), Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
}

void GSMDialogOLEDShareCommon::on_btnClose_clicked()
{
    closeDialog();
}

void GSMDialogOLEDShareCommon::on_btnOK_clicked()
{
    const QString description = m_form.mDescription->text();
    if (!checkDescription(description)) {
        if (m_logRefusal)
            debugLog(QStringLiteral("输入不合法"));
        return;
    }
    m_model.description = description.trimmed();
    // For "C:/oled/pic1.png" the name becomes "pic1.png"; with no slash, lastIndexOf gives -1 and
    // the whole text stays.
    m_model.configName = m_model.localFileUrl.mid(m_model.localFileUrl.lastIndexOf(QLatin1Char('/')) + 1);
    m_model.shareType = 3;
    MouseOLEDControl::instance()->uploadSharedOLED(m_model);
    closeDialog();
}
