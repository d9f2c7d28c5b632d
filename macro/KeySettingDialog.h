#pragma once

#include "profile/KeyEnums.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class KMacroTreeWidgetWithoutShareControl;
class QCheckBox;
class QKeyEvent;

namespace Ui {
class KeySettingDialog;
}

// The modal dialog in which the user gives one button of the connected mouse a new function:
// a key or key combination (page 0), one macro or, on the left button of the Varen and Tovik
// families, a list of macros (page 1), a basic function (page 2), nothing ("禁用按键") or its
// default back ("恢复默认"). Every accepted choice leaves as one signal toward the device
// controller; the dialog closes after OK, "恢复默认" and its close button whatever was sent.
//
// The main window builds one per click on a button of the mouse picture:
//   auto *dialog = new KeySettingDialog(this, key);
//   dialog->move(0, 0); if (state != 0) dialog->setCurrentKeyState(state, text);
//   connect sig_CloseDialog -> close, sig_ButtonChangeToKey -> DCDataHandle::slot_ChangeButtonToKey,
//   sig_WriteSingleMacro -> slot_WriteSingleMacro, sig_WriteListMacro -> slot_WriteListMacro
//   (all three queued to the device thread), sig_ShowWarningDialog -> slot_showWarningDialog;
//   exec(), then delete it.
class KeySettingDialog : public QDialog
{
    Q_OBJECT

public:
    KeySettingDialog(QWidget *parent, KeyEnumList button);
    ~KeySettingDialog() override;

    // What the button does now, as the mouse picture shows it (state 0 leaves the look as built).
    void setCurrentKeyState(MouseKeyStringState state, QString text);

signals:
    // (button 1 to 14, key, modifier bits 1 CTRL 2 SHIFT 4 ALT 8 WIN, KeyChangeType)
    void sig_ButtonChangeToKey(int button, uint changeKey, uint changedModifyKey, int changeType);
    void sig_WriteSingleMacro(int button, QString path);
    // No button: the list goes to the left button's list slots.
    void sig_WriteListMacro(QStringList macroList);
    void sig_ShowWarningDialog(int warningType);

protected:
    // Replaces the dialog's own key handling: Escape and Enter neither close nor confirm it.
    void keyPressEvent(QKeyEvent *event) override;
    // Tab is a key to record like any other, not a way between the dialog's controls.
    bool focusNextPrevChild(bool next) override;

private slots:
    void on_CloseBattaryButton_clicked();
    void on_ConbinationKeyButton_clicked();
    void on_MarcoEditButton_clicked();
    void on_BasicFunctionButton_clicked();
    void on_OKButton_clicked();
    void on_BackToDefalutButton_clicked();

    void setPage(int page);
    uint countModifyValue();
    QString getMacroSinglePath();
    QStringList getMacroListPath();
    void setCheckBoxCheckState(QCheckBox *box);
    void setKeyToBasicFunction();

private:
    void setButton(KeyEnumList key);
    void initBasicFunctionList();
    void setupMacroPicker();

    void okOnKeyPage();
    void okOnMacroPage();
    void okOnBasicFunctionPage();
    void disableKey();
    void changeToCombinationKey();
    void writeMacro();
    void writeSingleMacro(int key, const QString &path);
    void writeListMacro(const QStringList &paths);
    void emitButtonChange(int key, uint changeKey, uint modifier, int changeType);
    void recoverIfUndisabled();
    void recoverDefaultKey();

    // Usage events: on the dialog's screen, and operations named after the button.
    void sendPageEvent(const QString &action, const QString &label);
    void sendButtonEvent(const QString &action, const QString &label);

    Ui::KeySettingDialog *ui;
    KeyEnumList button = LeftKey;
    uint recordedKey = 0;   // Windows virtual-key code, 0 when none
    uint modifierBits = 0;  // set by OK on the key page only
    int maxCheckedMacros = 1;
    MouseKeyStringState keyState = KeyStringState_Default;
    std::unique_ptr<KMacroTreeWidgetWithoutShareControl> macroPicker;
};
