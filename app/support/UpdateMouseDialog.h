/*
 * Declares the firmware-update dialog. It owns a uic-generated Ui object for its form and keeps a
 * list of MouseWidget pointers for the mice it shows. Callers fill and drive it through public
 * setters and slots. Outside work runs in the QProcess held in m_burner, and two Corvo slots match
 * QProcess's finished and errorOccurred signals. Results leave only through the signals: warning
 * codes, a Tovik update request, hiding or showing the main window, and a mouse reload.
 */
#pragma once

#include <QDialog>
#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

class MouseWidget;
class QKeyEvent;
class QTimer;

namespace Ui {
class UpdateMouseDialog;
}

// The full-window dialog in which a mouse's firmware is updated: Tovik models over the boot
// loader (through the device controller), Corvo models by the burner program followed by the
// product-id write, Varen models by their own updater program.
class UpdateMouseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateMouseDialog(QWidget *parent = nullptr);
    // Declared here and defined where Ui::UpdateMouseDialog is complete, because std::unique_ptr
    // needs the full type to delete it.
    ~UpdateMouseDialog() override;

    void addMouseWidget(int mouseType, bool selected, bool selectable);
    void setUpdateState(bool isChangeable, bool isLocalUpdateState);
    bool setCurrentMouseType(int mouseType);
    void setMousePid(int mouseType);
    void selectMouseType(int mouseType);
    void setFirmwareVersion(QString version);

    int mouseType() const { return m_mouseType; }
    // Returns the live list by reference, so widgets added later show through it, and the
    // reference is good only while the dialog lives.
    const QList<MouseWidget *> &mouseWidgets() const { return m_mouseWidgets; }

public slots:
    void slot_UpdateFirmware();
    void slot_UpdateButtonEnable();
    void slot_runUpdateExe();
    void slot_CorvoProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);

signals:
    void sig_ShowWarningDialog(int);
    // A warning whose text is given (the firmware file that is missing).
    void sig_ShowWarningDialogWithMessage(int warningType, QString message);
    void sig_UpdateFirmwareTovik(QString, QString mouseType);
    void sig_IsHideMainWindow(bool);
    void sig_ReloadMouse();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    // Named in Qt's on_<object>_<signal> form, so setupUi connects it to the form's button of that
    // name; renaming either side drops the connection without any error.
    void on_updateFirmwareButton_clicked();
    void slot_OtherMouseBeGray(int mouseType);
    void on_closeButton_clicked();
    void slot_shortTimeOut();
    void slot_longTimeOut();
    void on_MoustToLeftButton_clicked();
    void on_MoustToRightButton_clicked();
    void slot_CorvoProcessError(QProcess::ProcessError error);

private:
    void setWidgetInHorizontalLayout(int startIndex);
    void removeAllWidgeetInHorizontalLayout(int startIndex);
    void requestUpdate();
    void lockUpdateButton();
    void startCloseCountdown();
    QString updateFolder() const;
    void runTovikUpdate(const QString &word);
    void runCorvoBurner(const QString &word);
    void runVarenUpdater(const QString &word);
    void abortCorvoBurn(const QString &why, const QString &missingFile);
    void showMissingUpdateFile(const QString &path);
    void writeProductIdAfterBurn();

    std::unique_ptr<Ui::UpdateMouseDialog> ui;
    int m_mouseType = 0;
    int m_startIndex = 7;
    QString m_updateRoot;
    bool m_isLocalUpdateState = true;
    bool m_isChangeable = false;
    QTimer *m_shortTimer = nullptr;
    QTimer *m_longTimer = nullptr;
    int m_countdown = 20;
    QList<MouseWidget *> m_mouseWidgets;
    QProcess *m_burner = nullptr;
};
