/*
 * Fills the shared OLED row's own parts: the description cut by elideLocal8Bit at 20, and a
 * preview picture loaded from the item's image address into the image label.
 */
#include "share/GSMListWidgetItemOLED.h"

#include "cloud/KWebImage.h"
#include "share/ElideLocal8Bit.h"

#include "ui_GSMListWidgetItemOLED.h"

#include <QDebug>

GSMListWidgetItemOLED::GSMListWidgetItemOLED(QWidget *parent)
    : GSMListWidgetItemShared(parent)
    , ui(new Ui::GSMListWidgetItemOLED)
{
    ui->setupUi(this);
    bindForm({ui->mDetail, ui->mDriver, ui->mUserName, ui->mDate, ui->mDownloadCount});
}

GSMListWidgetItemOLED::~GSMListWidgetItemOLED()
{
    qDebug() << "~GSMListWidgetItemOLED" << m_model.downloadCount;
}

QString GSMListWidgetItemOLED::shownDescription() const
{
    return elideLocal8Bit(m_model.description, 20, QStringLiteral("..."));
}

void GSMListWidgetItemOLED::updateOwnUI()
{
    // One loader per row, created on the first fill and reused on every later one.
    if (!m_webImage)
        m_webImage = new KWebImage(this);
    m_webImage->loadImageToLabel(m_model.configImgUrl, ui->mImage);
}
