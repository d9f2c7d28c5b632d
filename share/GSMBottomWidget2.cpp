/*
 * Drives the configuration part of the bottom bar. The name label shows an elided configuration
 * name. The toggle flips a stored open state, restyles itself from the resource pictures and emits
 * the new state. Clicks and outside calls to setShareStatus take the same path.
 */
#include "share/GSMBottomWidget2.h"

#include "share/ElideLocal8Bit.h"
#include "ui_GSMBottomWidget2.h"

// The toggle's pictures live in a static library: register them before the first use. Must
// stand outside any namespace.
static void initShareBarResources()
{
    Q_INIT_RESOURCE(sharebar);
}

namespace {

// Open shows the pressed picture both normally and on hover; closed uses the normal and hover
// pictures.
QString toggleStyleSheet(bool open)
{
    const QString normal = open ? QStringLiteral("zhu_zhinengmoshi_press.png") : QStringLiteral("zhu_zhinengmoshi_normal.png");
    const QString hover = open ? QStringLiteral("zhu_zhinengmoshi_press.png") : QStringLiteral("zhu_zhinengmoshi_hoven.png");
    return QStringLiteral("QPushButton{border: 0px;outline: none;border-image: url(:/pictures/pictures/%1);}"
                          "QPushButton:hover{border-image: url(:/pictures/pictures/%2);}")
        .arg(normal, hover);
}

} // namespace

GSMBottomWidget2::GSMBottomWidget2(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GSMBottomWidget2)
{
    initShareBarResources();
    ui->setupUi(this);
    ui->mBtn->setStyleSheet(toggleStyleSheet(false));
}

GSMBottomWidget2::~GSMBottomWidget2()
{
    delete ui;
}

void GSMBottomWidget2::setConfigName(const QString &name)
{
    // Twenty bytes hold ten Chinese characters or twenty Latin letters.
    ui->mConfigName->setText(elideLocal8Bit(name, 20, QStringLiteral("...")));
}

void GSMBottomWidget2::setShareStatus(bool status)
{
    m_shareStatus = status;
    ui->mBtn->setStyleSheet(toggleStyleSheet(status));
    emit sig_shareWidgetStatusChange(status);
}

void GSMBottomWidget2::on_mBtn_clicked()
{
    setShareStatus(!m_shareStatus);
}
