#include "share/GSMDialogNamedShare.h"

#include "profile/DebugLog.h"

#include <QLabel>
#include <QLineEdit>

GSMDialogNamedShare::GSMDialogNamedShare(QWidget *parent, int shareType, bool logRefusal)
    : GSMDialogBase(parent)
    , m_shareType(shareType)
    , m_logRefusal(logRefusal)
{
}

void GSMDialogNamedShare::updateUI()
{
    if (!m_form.txtTitle)
        return;
    m_form.txtTitle->setText(m_model.configName);
    m_form.txtDescription->setText(m_model.description);
    m_form.txtDevice->setText(m_model.deviceName);
}

void GSMDialogNamedShare::on_btnCancel_clicked()
{
    closeDialog();
}

void GSMDialogNamedShare::on_btnClose_clicked()
{
    closeDialog();
}

void GSMDialogNamedShare::on_btnOK_clicked()
{
    // The name is checked as the item holds it: the field shows at most 15 characters, so a
    // longer name would pass there and be published cut.
    const QString description = m_form.txtDescription->text();
    if (checkConfigName(m_model.configName) && checkDescription(description)) {
        m_model.configName = m_model.configName.trimmed();
        m_model.description = description.trimmed();
        m_model.shareType = m_shareType;
        upload(m_model);
    } else if (m_logRefusal) {
        debugLog(QStringLiteral("输入不合法"));
    }
    // Also after a refusal: the user opens the dialog again.
    closeDialog();
}
