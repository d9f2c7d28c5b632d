/*
 * Builds the inert bottom bar from its designer form, and its configuration-name slot ignores any
 * name it is given.
 */
#include "restarter/BottomWidget.h"

#include "restarter/RestarterResources.h"
#include "ui_BottomWidget.h"

namespace Restarter {

BottomWidget::BottomWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::BottomWidget>())
{
    initRestarterResources();
    ui->setupUi(this);
}

BottomWidget::~BottomWidget() = default;

void BottomWidget::on_setConfigName(QString configName)
{
    Q_UNUSED(configName);
}

} // namespace Restarter
