#pragma once

#include "profile/TransferModel.h"

#include <QDialog>

// Base of the sharing-center dialogs: frameless, holding one item, centred on the main
// window, run modally by whoever opened it and released after it closes.
class GSMDialogBase : public QDialog
{
public:
    explicit GSMDialogBase(QWidget *parent);

    void setData(TransferModel model);
    const TransferModel &data() const { return m_model; }

    // Fills the form from the held item.
    virtual void updateUI() = 0;

    // A name of 1 to 15 and a description of 1 to 35 characters, without the blanks around
    // them; a refusal shows its reason as a failure tip.
    bool checkConfigName(const QString &name);
    bool checkDescription(const QString &text);

    void closeDialog();

    // Whether an item with this deviceName is for the connected mouse, whatever the letter
    // case: the items carry the lower-case word.
    static bool isForConnectedDevice(const QString &deviceName);

protected:
    // The steps every concrete constructor takes after building its form.
    void finishSetup(const TransferModel &model);

    TransferModel m_model;
};

// Runs a dialog modally and releases it, however it ended: its buttons release it already,
// Escape would leave it behind.
void execAndRelease(QDialog *dialog);

// Moves a window so that its centre lies on the centre of the main window; with no main
// window it stays where it is.
void moveToMainWindowCentre(QWidget *window);
