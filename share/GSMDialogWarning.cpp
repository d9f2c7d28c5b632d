/*
 * Runs the application's single confirmation dialog. instance builds it on the first call and
 * registers its deletion as a post routine. showDialog loads a question, centres the dialog over
 * the main window and blocks in exec until a button or Escape closes it. Each button runs its
 * callback, if there is one, then clears the question and closes.
 */
#include "share/GSMDialogWarning.h"

#include "profile/DebugLog.h"
#include "profile/stores/StoreCommon.h"
#include "share/SharingCenterSeam.h"
#include "share/SharingStyle.h"
#include "share/TextElide.h"

#include "ui_GSMDialogWarning.h"

#include <QCoreApplication>

namespace {

constexpr int ContentLineWidth = 25;

GSMDialogWarning *s_instance = nullptr;

} // namespace

GSMDialogWarning *GSMDialogWarning::instance()
{
    if (!s_instance) {
        s_instance = new GSMDialogWarning(nullptr);
        // A dialog left to the end of the process would be destroyed after the application
        // object, which widgets cannot outlive.
        qAddPostRoutine([] {
            delete s_instance;
            s_instance = nullptr;
        });
    }
    return s_instance;
}

GSMDialogWarning::GSMDialogWarning(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::GSMDialogWarning)
{
    initShareResources();
    ui->setupUi(this);
    setStyleSheet(sharingDialogStyleSheet());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->mContent->setWordWrap(true);
    moveToCenter();
}

GSMDialogWarning::~GSMDialogWarning()
{
    // Keeps instance from handing out a deleted dialog when it is destroyed some other way than
    // through the post routine.
    if (s_instance == this)
        s_instance = nullptr;
}

bool GSMDialogWarning::showDialog(const QString &title, const QString &content,
                                  std::function<void()> okCallback, std::function<void()> cancelCallback)
{
    return showDialog(GSMDialogWarningModel{title, content, std::move(okCallback), std::move(cancelCallback)});
}

bool GSMDialogWarning::showDialog(GSMDialogWarningModel model)
{
    if (m_open) {
        debugLog(QStringLiteral("GSMDialogWarning: a question is open, refused: ") + model.title);
        return false;
    }
    // The question stays held while the dialog runs; Escape closes it without running either
    // callback and without clearing it.
    m_model = std::move(model);
    ui->mTitle->setText(m_model.title);
    ui->mContent->setText(insertLineBreaks(m_model.content, ContentLineWidth));
    // Centred again for each question, since the main window may have moved since the last one.
    moveToCenter();
    m_open = true;
    exec();
    m_open = false;
    return true;
}

void GSMDialogWarning::on_mOkBtn_clicked()
{
    if (m_model.okCallback)
        m_model.okCallback();
    clearAndClose();
}

void GSMDialogWarning::on_mCancelBtn_clicked()
{
    if (m_model.cancelCallback)
        m_model.cancelCallback();
    clearAndClose();
}

void GSMDialogWarning::clearAndClose()
{
    // Cleared only after the callback has run, which releases whatever the callbacks captured.
    m_model = GSMDialogWarningModel();
    close();
}

void GSMDialogWarning::moveToCenter()
{
    if (!m_mainWindow)
        m_mainWindow = getMainWindow();
    if (!m_mainWindow)
        return;
    move(m_mainWindow->geometry().center() - rect().center());
}
