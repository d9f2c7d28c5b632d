#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class GSMDialogWarning;
}

// One question of the confirmation dialog; either callback may be empty.
struct GSMDialogWarningModel {
    QString title;
    QString content;
    std::function<void()> okCallback;
    std::function<void()> cancelCallback;
};

// The application's one confirmation dialog: a title, a text, OK and cancel, and a callback
// for each button, run while the dialog is still open.
class GSMDialogWarning : public QDialog
{
    Q_OBJECT
public:
    // Built on first use; released while the application object still exists.
    static GSMDialogWarning *instance();

    explicit GSMDialogWarning(QWidget *parent = nullptr);
    ~GSMDialogWarning() override;

    // Runs the question modally and returns once a button (or Escape) has closed it; true
    // when it was shown. A question asked while one is open (from a callback, say) would run
    // the open dialog's loop a second time: it is refused and logged.
    bool showDialog(const QString &title, const QString &content, std::function<void()> okCallback,
                    std::function<void()> cancelCallback);
    bool showDialog(GSMDialogWarningModel model);

private slots:
    void on_mOkBtn_clicked();
    void on_mCancelBtn_clicked();

private:
    void clearAndClose();
    void moveToCenter();

    std::unique_ptr<Ui::GSMDialogWarning> ui;
    QPointer<QWidget> m_mainWindow;
    GSMDialogWarningModel m_model;
    bool m_open = false;
};
