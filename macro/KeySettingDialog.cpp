#include "macro/KeySettingDialog.h"
#include "ui_KeySettingDialog.h"

#include "shell/ShellResources.h"
#include "device/common/CurrentMouseType.h"
#include "macro/KMacroTreeWidgetWithoutShareControl.h"
#include "macro/MacroNameRules.h"
#include "macro/MacroResources.h"
#include "style/StyleSheetHelpers.h"
#include "platform/keys/VirtualKeys.h"
#include "profile/BasicFunctions.h"
#include "profile/ButtonDisplayNames.h"
#include "profile/KeyChangeType.h"
#include "profile/KeyCodeTables.h"
#include "profile/MouseType.h"
#include "profile/TextFitting.h"

#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QScrollBar>

namespace {

// Windows codes of the keys that tick a modifier box instead of being recorded. The right
// Windows key (92) is recorded like any other key.
constexpr int VirtualKeyShift = 16;
constexpr int VirtualKeyControl = 17;
constexpr int VirtualKeyAlt = 18;
constexpr int VirtualKeyLeftWindows = 91;

// Macros the left button takes as a list, one per list slot of the family.
constexpr int TovikListMacros = 3;
constexpr int VarenListMacros = 4;

} // namespace

KeySettingDialog::KeySettingDialog(QWidget *parent, KeyEnumList key)
    : QDialog(parent), ui(new Ui::KeySettingDialog)
{
    initMacroResources();
    initShellResources();
    ui->setupUi(this);
    // The frameless hint alone: in the main window it is a veil over the whole window.
    setWindowFlags(Qt::FramelessWindowHint);
    // Texts are fitted in the fonts the style sheet gives.
    ensurePolished();
    setFocus();
    ui->stackedWidget->setCurrentIndex(0);

    setButton(key);
    setupMacroPicker();
    setPage(0);
}

KeySettingDialog::~KeySettingDialog()
{
    // The picker's rows live in the form's tree: let go of them before the form goes.
    macroPicker.reset();
    delete ui;
}

void KeySettingDialog::setButton(KeyEnumList key)
{
    button = key;
    initBasicFunctionList();
    ui->ShowTitleButton->setText(getMouseButtonName(currentMouseType, button));
    maxCheckedMacros = 1;
    if (button == LeftKey) {
        if (isTovikMouse(currentMouseType))
            maxCheckedMacros = TovikListMacros;
        else if (isVarenMouse(currentMouseType))
            maxCheckedMacros = VarenListMacros;
    }
}

void KeySettingDialog::initBasicFunctionList()
{
    setPushButtonText(ui->ConbinationKeyButton, tr("组合键"), 1.0);
    setPushButtonText(ui->MarcoEditButton, tr("宏设置"), 1.0);
    setPushButtonText(ui->BasicFunctionButton, tr("基本功能"), 1.0);
    setPushButtonText(ui->BackToDefalutButton, tr("恢复默认"), 1.0);
    setPushButtonText(ui->OKButton, tr("确定"), 1.0);
    setCheckBoxText(ui->ForbidenPressKeyCheckBox, tr("禁用按键"));

    ui->BasicFuctionListWidget->clear();
    ui->BasicFuctionListWidget->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    for (const BasicFunctionRow &row : getBasicFunctionRows(currentMouseType, button)) {
        auto *item = new QListWidgetItem(row.text, ui->BasicFuctionListWidget);
        item->setData(Qt::UserRole, row.id);
    }
}

void KeySettingDialog::setupMacroPicker()
{
    ui->treeWidget_Macro->header()->hide();
    ui->treeWidget_Macro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    loadMacroTreeStyleSheet(ui->treeWidget_Macro);
    macroPicker = std::make_unique<KMacroTreeWidgetWithoutShareControl>(this, maxCheckedMacros);
    macroPicker->setTreeWidget(ui->treeWidget_Macro, true);
}

void KeySettingDialog::setCurrentKeyState(MouseKeyStringState state, QString text)
{
    keyState = state;
    switch (state) {
    case KeyStringState_Function:
        ui->TrueMouseValueLabel->setGeometry(242, 45, 132, 20);
        break;
    case KeyStringState_Key:
        ui->TrueMouseValueLabel->setGeometry(0, 45, 186, 20);
        break;
    case KeyStringState_Macro:
    case KeyStringState_ListMacro:
        ui->TrueMouseValueLabel->setGeometry(0, 45, 428, 20);
        break;
    case KeyStringState_Disabled:
        ui->ForbidenPressKeyCheckBox->setChecked(true);
        text.clear();
        break;
    default:
        break;
    }
    setLabelText(ui->TrueMouseValueLabel, text);
    // A macro's name is shown as typed, markup included.
    ui->TrueMouseValueLabel->setToolTip(plainToolTip(text));
    ui->frame->setStyleSheet(getKeyStateFrameStyleSheet(state));
}

void KeySettingDialog::setPage(int page)
{
    ui->ConbinationKeyButton->setStyleSheet(getPageButtonNormalStyleSheet());
    ui->MarcoEditButton->setStyleSheet(getPageButtonNormalStyleSheet());
    ui->BasicFunctionButton->setStyleSheet(getPageButtonNormalStyleSheet());
    ui->stackedWidget->setCurrentIndex(page);
    QPushButton *const pageButtons[] = {ui->ConbinationKeyButton, ui->MarcoEditButton,
                                        ui->BasicFunctionButton};
    if (page >= 0 && page < 3)
        pageButtons[page]->setStyleSheet(getPageButtonSelectedStyleSheet());
    // Keys go to the dialog whatever was clicked last.
    setFocus();
}

void KeySettingDialog::on_ConbinationKeyButton_clicked()
{
    setPage(0);
}

void KeySettingDialog::on_MarcoEditButton_clicked()
{
    setPage(1);
}

void KeySettingDialog::on_BasicFunctionButton_clicked()
{
    setPage(2);
}

void KeySettingDialog::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const int code = VirtualKeys::fromKey(event->key(), event->modifiers(), event->nativeScanCode(),
                                          event->nativeVirtualKey());
    qDebug().noquote() << QString::asprintf("keyPressEvent 0x%x", unsigned(code));
    if (ui->stackedWidget->currentIndex() != 0)
        return;
    const bool modifierKey = code == VirtualKeyShift || code == VirtualKeyControl || code == VirtualKeyAlt
        || code == VirtualKeyLeftWindows;
    // A held modifier repeats its press: only the first one toggles its box, or the tick would
    // end up wherever the repeats stopped.
    if (modifierKey && event->isAutoRepeat())
        return;
    setFocus();
    recordedKey = 0;
    switch (code) {
    case VirtualKeyShift:
        setCheckBoxCheckState(ui->ShiftCheckBox);
        break;
    case VirtualKeyControl:
        setCheckBoxCheckState(ui->CtrlCheckBox);
        break;
    case VirtualKeyAlt:
        setCheckBoxCheckState(ui->AltCheckBox);
        break;
    case VirtualKeyLeftWindows:
        setCheckBoxCheckState(ui->WinCheckBox);
        break;
    default:
        // A key without a Windows code records nothing, like a cleared key.
        recordedKey = uint(code);
        ui->KeyCombinationLineEdit->setText(VKCodeTransToString(code));
        return;
    }
    // The line edit shows only a key that OK would send.
    ui->KeyCombinationLineEdit->clear();
}

bool KeySettingDialog::focusNextPrevChild(bool)
{
    return false;
}

void KeySettingDialog::setCheckBoxCheckState(QCheckBox *box)
{
    box->setChecked(!box->isChecked());
}

uint KeySettingDialog::countModifyValue()
{
    uint bits = 0;
    if (ui->CtrlCheckBox->isChecked())
        bits += KeyModifier_Ctrl;
    if (ui->ShiftCheckBox->isChecked())
        bits += KeyModifier_Shift;
    if (ui->AltCheckBox->isChecked())
        bits += KeyModifier_Alt;
    if (ui->WinCheckBox->isChecked())
        bits += KeyModifier_Win;
    return bits;
}

QString KeySettingDialog::getMacroSinglePath()
{
    qDebug() << "getMacroSinglePath";
    const QStringList paths = macroPicker->getCheckedFilePaths();
    return paths.isEmpty() ? QString() : paths.first();
}

QStringList KeySettingDialog::getMacroListPath()
{
    return macroPicker->getCheckedFilePaths();
}
