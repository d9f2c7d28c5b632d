/*
 * Fills the columns that every shared row has from the held item, and reports the details and
 * download buttons as sig_clickBtn1 and sig_clickBtn2 with a copy of it.
 */
#include "share/GSMListWidgetItemShared.h"

#include <QLabel>

GSMListWidgetItemShared::GSMListWidgetItemShared(QWidget *parent)
    : GSMListWidgetItem(parent)
{
    // The look comes from the list's style sheet, parsed once for all rows.
}

void GSMListWidgetItemShared::bindForm(const Form &form)
{
    m_form = form;
}

void GSMListWidgetItemShared::updateUI()
{
    // The form starts zeroed and is set only by bindForm, so a fill before the subclass binds does
    // nothing.
    if (!m_form.mDetail)
        return;
    updateOwnUI();
    m_form.mDetail->setText(shownDescription());
    m_form.mDriver->setText(m_model.deviceName);
    m_form.mUserName->setText(m_model.nickname);
    m_form.mDate->setText(m_model.createdTime);
    m_form.mDownloadCount->setText(QString::number(m_model.downloadCount));
}

void GSMListWidgetItemShared::on_mDetailBtn_clicked()
{
    emit sig_clickBtn1(m_model);
}

void GSMListWidgetItemShared::on_mDownloadBtn_clicked()
{
    emit sig_clickBtn2(m_model);
}
