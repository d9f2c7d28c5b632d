#include "shell/LoadMessageDialog.h"

#include "shell/ShellResources.h"
#include "style/StyleSheetHelpers.h"
#include "ui_LoadMessageDialog.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <QTransform>

int LoadMessageDialog::s_minimumTicks = LoadMessageDialog::kDefaultMinimumTicks;

LoadMessageDialog::LoadMessageDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LoadMessageDialog>())
{
    initShellResources();
    ui->setupUi(this);
    // The frameless hint alone: inside the main window the overlay is a child that covers it.
    setWindowFlags(Qt::FramelessWindowHint);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &LoadMessageDialog::transform);
    slot_StartLoadingDialog();
}

LoadMessageDialog::~LoadMessageDialog() = default;

void LoadMessageDialog::keyPressEvent(QKeyEvent *event)
{
    // Only the work it covers takes the veil down; Escape would open the pages to clicks while
    // the mouse is still being written.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoadMessageDialog::slot_StartLoadingDialog()
{
    qDebug() << "+++++++++";
    m_pTimer->start(kTickMs);
    show();
    s_minimumTicks = kDefaultMinimumTicks;
    // A stop still waiting for the minimum turns belongs to the work before: kept, it took the
    // veil down in the middle of this one (a configuration loaded into the mouse right after
    // the page fill lay open to clicks and to being pulled out half-written).
    m_stopPending = false;
}

void LoadMessageDialog::slot_StopLoadingDialog()
{
    if (m_tickCount > s_minimumTicks) {
        m_stopPending = false;
        m_pTimer->stop();
        hide();
        qDebug() << "-----------";
        return;
    }
    // Nothing runs, so nothing is left to stop: a stop kept for later would end the next
    // overlay after its first turns, while its work still runs.
    if (!m_pTimer->isActive())
        return;
    m_stopPending = true;
    s_minimumTicks = kDefaultMinimumTicks;
}

void LoadMessageDialog::startLoadingForAWhile()
{
    slot_StartLoadingDialog();
    s_minimumTicks = kAWhileTicks;
    m_stopPending = true;
}

void LoadMessageDialog::transform()
{
    if (m_tickCount > s_minimumTicks) {
        if (m_stopPending)
            slot_StopLoadingDialog();
        m_tickCount = 0;
    }
    QTransform rotation;
    rotation.rotate(90.0 * m_tickCount);
    ui->label->setPixmap(QPixmap(getLoadingPicturePath()).transformed(rotation, Qt::FastTransformation));
    ++m_tickCount;
}
