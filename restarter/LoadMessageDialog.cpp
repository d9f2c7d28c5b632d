#include "restarter/LoadMessageDialog.h"

#include "restarter/RestarterResources.h"
#include "ui_LoadMessageDialog.h"

#include <QDebug>
#include <QPixmap>
#include <QTimer>
#include <QTransform>

namespace Restarter {

namespace {
constexpr int kStepMs = 180;
const char kLoadingPicture[] = ":/pictures/pictures/load.png";
} // namespace

LoadMessageDialog::LoadMessageDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LoadMessageDialog>())
{
    initRestarterResources();
    ui->setupUi(this);
    // The frameless hint alone: inside its window the overlay is a child that covers it.
    setWindowFlags(Qt::FramelessWindowHint);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &LoadMessageDialog::transform);
    slot_StartLoadingDialog();
}

LoadMessageDialog::~LoadMessageDialog() = default;

void LoadMessageDialog::slot_StartLoadingDialog()
{
    qDebug() << "+++++++++";
    m_timer->stop();
    m_timer->start(kStepMs);
    show();
}

void LoadMessageDialog::slot_StopLoadingDialog()
{
    // The restarter's overlay turns until the process is ended.
}

void LoadMessageDialog::transform()
{
    if (m_count > 3)
        m_count = 0;
    QTransform rotation;
    rotation.rotate(90 * m_count);
    ui->label->setPixmap(QPixmap(QString::fromLatin1(kLoadingPicture)).transformed(rotation));
    ++m_count;
}

} // namespace Restarter
