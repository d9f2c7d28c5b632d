#include "share/GSMListWidgetItemShared.h"

#include <QLabel>

namespace {

const char *const SharedRowStyleSheet =
    "QLabel{color: #68aeb4; font-family: \"Source Han Sans CN\"; font-size: 12px;}"
    "QPushButton{color: #40c5dd; background: transparent; border: 1px solid #2c7d8c;"
    " border-radius: 2px; font-size: 12px;}"
    "QPushButton:hover{background-color: #0f3a43;}"
    "QPushButton[OkButton=\"true\"]{color: #ffffff; background-color: #1d8fa3; border: none;}"
    "QPushButton[OkButton=\"true\"]:hover{background-color: #27a8be;}";

} // namespace

GSMListWidgetItemShared::GSMListWidgetItemShared(QWidget *parent)
    : GSMListWidgetItem(parent)
{
    setStyleSheet(QLatin1String(SharedRowStyleSheet));
}

void GSMListWidgetItemShared::bindForm(const Form &form)
{
    m_form = form;
}

void GSMListWidgetItemShared::updateUI()
{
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
