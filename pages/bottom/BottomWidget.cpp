/*
 * Sets up the bottom bar: it registers the page pictures before the form is built and forwards the
 * share bar's status signal outward. It also passes the model name, share status and configuration
 * name into its child widgets.
 */
#include "pages/bottom/BottomWidget.h"

#include "pages/PagesResources.h"
#include "style/StyleSheetHelpers.h"
#include "profile/MouseType.h"
#include "share/GSMBottomWidget2.h"
#include "ui_BottomWidget.h"

BottomWidget::BottomWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::BottomWidget)
{
    initPagesResources();
    ui->setupUi(this);
    ui->RecoverDefaultSettingButton->setText(tr("恢复默认设置"));
    connect(ui->mBottomWidget, &GSMBottomWidget2::sig_shareWidgetStatusChange, this,
            &BottomWidget::sig_shareWidgetStatusChange);
    ui->MouseTitleLabel->setStyleSheet(getBottomLabelStyleSheet());
    // The restore-defaults button starts hidden, and hideRecoverDefaultButton only hides it again;
    // nothing here shows it.
    ui->RecoverDefaultSettingButton->hide();
}

BottomWidget::~BottomWidget()
{
    delete ui;
}

void BottomWidget::setMouseTitle(int mouseType)
{
    // The model name is shown fully uppercased.
    ui->MouseTitleLabel->setText(getMouseModelName(mouseType).toUpper());
}

void BottomWidget::setShareStatus(bool status)
{
    ui->mBottomWidget->setShareStatus(status);
}

void BottomWidget::hideRecoverDefaultButton(bool unused)
{
    Q_UNUSED(unused);
    ui->RecoverDefaultSettingButton->hide();
}

void BottomWidget::on_setConfigName(QString configName)
{
    ui->mBottomWidget->setConfigName(configName);
}
