/*
 * Floating tile menu whose six buttons feed one button group. A click on any of them except the
 * add button closes the menu and emits the command's fixed source text. Hovering the add button
 * widens the menu and shows the key, delay and coordinate choices; hovering delete or change
 * narrows it again. showAt stores an anchor and a placement made of up and left bits. Every width
 * change re-runs applyPlacement, which recomputes the button positions and the menu's top-left, so
 * the menu stays anchored as it grows or shrinks.
 */
#include "macro/KMacroEditMenu.h"
#include "ui_KMacroEditMenu.h"

#include "profile/MouseType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QButtonGroup>

namespace {

// The two widths differ by 56 pixels. That is the same shift placeButtons gives the left-opening
// layout when expanded, and the same difference as its 114 and 58 offsets.
constexpr int ExpandedWidth = 156;
constexpr int CollapsedWidth = 100;
// Y positions of the key, delay and coordinate choices, in that order, 29 pixels apart.
constexpr int AddButtonRows[] = {0, 29, 58};

// %1 is the normal picture name and %2 the hover picture name; setAddButtonPictures fills both.
const QString AddButtonStyle = QStringLiteral(
    "QPushButton{font-family:\"Source Han Sans CN\";font-size:11px;color:#b5e5e9;border:none;"
    "border-image:url(:/pictures/pictures/%1.png);}"
    "QPushButton:hover{border-image:url(:/pictures/pictures/%2.png);}");

} // namespace

KMacroEditMenu::KMacroEditMenu(QWidget *parent)
    : QWidget(parent), ui(new Ui::KMacroEditMenu), buttonGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // Commands go out under their source texts, whatever the translation shows.
    commands = {{ui->mDelete, QStringLiteral("删除")},
                {ui->mChange, QStringLiteral("修改")},
                {ui->mAddKey, QStringLiteral("按键")},
                {ui->mAddDelay, QStringLiteral("延迟")},
                {ui->mAddCoordinate, QStringLiteral("坐标")}};
    // One group carries the clicks of all six buttons to a single slot. Hover is wired separately
    // below.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(ui->mDelete),
                                    static_cast<QAbstractButton *>(ui->mAdd),
                                    static_cast<QAbstractButton *>(ui->mChange),
                                    static_cast<QAbstractButton *>(ui->mAddKey),
                                    static_cast<QAbstractButton *>(ui->mAddDelay),
                                    static_cast<QAbstractButton *>(ui->mAddCoordinate)})
        buttonGroup->addButton(button);
    connect(buttonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &KMacroEditMenu::slotBtnClicked);
    // The add choices open on hover, not on click.
    connect(ui->mAdd, &KMacroEditMenuButton::sigEnter, this, [this] { setExpanded(true); });
    connect(ui->mChange, &KMacroEditMenuButton::sigEnter, this, &KMacroEditMenu::collapse);
    connect(ui->mDelete, &KMacroEditMenuButton::sigEnter, this, &KMacroEditMenu::collapse);
    // The menu starts narrow with the add choices hidden.
    collapse();
}

KMacroEditMenu::~KMacroEditMenu()
{
    delete ui;
}

void KMacroEditMenu::slotBtnClicked(QAbstractButton *button)
{
    if (button == ui->mAdd)
        return; // it only opens the add choices on hover
    // The menu is closed and collapsed before the command goes out, so the receiver, which may
    // insert tiles and relayout, finds it hidden.
    closeMenu();
    // Only mAdd has no entry here, and it returned above, so no empty command is emitted.
    emit sigBtnClicked(commands.value(button));
}

void KMacroEditMenu::showAt(const QPoint &anchor, int newPlacement)
{
    // Collapsing first, while the old anchor is still stored, makes the new position below start
    // from the narrow width.
    collapse();
    anchorPos = anchor;
    placement = newPlacement;
    applyPlacement();
    show();
}

void KMacroEditMenu::closeMenu()
{
    collapse();
    hide();
}

void KMacroEditMenu::collapse()
{
    setExpanded(false);
}

void KMacroEditMenu::setExpanded(bool expand)
{
    // Must be set before applyPlacement, because both the width and the button positions read it.
    expanded = expand;
    applyPlacement();
    for (QWidget *button : {ui->mAddKey, ui->mAddDelay, ui->mAddCoordinate})
        button->setVisible(expand);
    // Corvo mice take no cursor positions.
    if (expand && isCorvoMouse(MouseConfigControl::instance()->getMouseType()))
        ui->mAddCoordinate->hide();
}

void KMacroEditMenu::applyPlacement()
{
    // Only the width changes; the height set by the form is kept.
    resize(expanded ? ExpandedWidth : CollapsedWidth, height());
    placeButtons(anchorPos, placement);
    move(menuPos);
}

void KMacroEditMenu::placeButtons(const QPoint &anchor, int newPlacement)
{
    const bool up = newPlacement & PlaceUp;
    const bool left = newPlacement & PlaceLeft;
    const int lift = up ? 30 : 0;    // the menu moves up by this much
    const int drop = up ? 32 : 0;    // and the add/change column moves down inside it
    // Example: with anchor (400,200) and PlaceUp|PlaceLeft, a collapsed menu sits at (342,170) and
    // an expanded one at (286,170), so its right edge stays at the anchor.
    menuPos = anchor - QPoint(left ? (expanded ? 114 : 58) : 0, lift);
    // Opening upward puts delete near the top, with add and change dropped 32 pixels below it.
    // Opening downward puts delete below them.
    const int deleteY = up ? 5 : 59;
    if (left) {
        const int shift = expanded ? 56 : 0; // room for the add choices on the left
        ui->mDelete->move(62 + shift, deleteY);
        ui->mChange->move(3 + shift, 29 + drop);
        ui->mAdd->move(4 + shift, drop);
    } else {
        ui->mDelete->move(4, deleteY);
        ui->mChange->move(55, 29 + drop);
        ui->mAdd->move(54, drop);
    }
    // The add choices sit at the left edge when the menu opens left, and to the right of add
    // otherwise.
    const int addX = left ? 8 : 106;
    const QList<QWidget *> addButtons = {ui->mAddKey, ui->mAddDelay, ui->mAddCoordinate};
    for (int i = 0; i < addButtons.size(); ++i)
        addButtons[i]->move(addX, AddButtonRows[i]);
    // A left-opening menu uses the mirrored add pictures.
    setAddButtonPictures(left);
}

void KMacroEditMenu::setAddButtonPictures(bool mirrored)
{
    // "_Left" is appended to both the normal and the hover picture names.
    const QString suffix = mirrored ? QStringLiteral("_Left") : QString();
    ui->mAdd->setStyleSheet(AddButtonStyle.arg(QStringLiteral("hon_Add_Button_nr") + suffix,
                                               QStringLiteral("hon_Add_Button_ov") + suffix));
}
