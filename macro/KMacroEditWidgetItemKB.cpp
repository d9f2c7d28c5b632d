/*
 * Key and mouse-button tile. refreshCaption sets the normal background, then fills the main label
 * with a key name sized by its length or with a mouse-button picture. It then positions the main
 * label and an arrow label according to whether the record is a press or a release. Records of any
 * other type leave both labels empty. beginEdit only clears the labels, and selection swaps the
 * background between the normal and selected pictures.
 */
#include "macro/KMacroEditWidgetItemKB.h"
#include "ui_KMacroEditWidgetItemKB.h"

#include "profile/KeyCodeTables.h"

namespace {

const QString NormalPicture = QStringLiteral(":/pictures/pictures/hong_anjianbeijing_hoven.png");
const QString PressArrow = QStringLiteral(":/pictures/pictures/hong_amjian_anxia.png");
const QString ReleaseArrow = QStringLiteral(":/pictures/pictures/hong_amjian_taiqi.png");

// Unknown buttons give an empty path, which yields a null pixmap, so nothing is drawn.
QString mousePicture(int button)
{
    switch (button) {
    case Qt::LeftButton:
        return QStringLiteral(":/pictures/pictures/hong_anjian_shubiaozuo.png");
    case Qt::RightButton:
        return QStringLiteral(":/pictures/pictures/hong_anjian_shubiaoyou.png");
    case Qt::MiddleButton:
        return QStringLiteral(":/pictures/pictures/hong_anjian_shubiaozhong.png");
    default:
        return QString();
    }
}

} // namespace

KMacroEditWidgetItemKB::KMacroEditWidgetItemKB(QWidget *parent)
    : KMacroEditWidgetItem(parent), ui(new Ui::KMacroEditWidgetItemKB)
{
    ui->setupUi(this);
    // Both labels are raised above the background widget so they stay visible over it.
    ui->mImg->raise();
    ui->mImg2->raise();
}

KMacroEditWidgetItemKB::~KMacroEditWidgetItemKB()
{
    delete ui;
}

QString KMacroEditWidgetItemKB::keyCaption(int virtualKey)
{
    // A zero code means no key and shows empty text.
    if (virtualKey == 0)
        return QString();
    QString name = VKCodeTransToString(virtualKey);
    if (name == QLatin1String("Backspace"))
        return QStringLiteral("Back");
    // Names containing "Page " lose their first five characters after a "Pg" prefix, so "Page Up"
    // becomes "PgUp".
    if (name.contains(QLatin1String("Page ")))
        return QStringLiteral("Pg") + name.mid(5);
    return name;
}

int KMacroEditWidgetItemKB::captionPixelSize(int length)
{
    // Examples: "Back" (4 characters) gets 14 px, "PgDown" (6) gets 11 px, and a single letter
    // gets 20 px.
    if (length >= 9)
        return 9;
    if (length >= 6)
        return 11;
    if (length >= 4)
        return 14;
    return 20;
}

void KMacroEditWidgetItemKB::refreshCaption()
{
    setBackground(ui->mBg, NormalPicture);
    switch (mData.type) {
    case KMacroEditItemKey: {
        const QString caption = keyCaption(mData.value);
        // The key label spans the full tile width, while the mouse case shrinks the label to the
        // picture's size.
        ui->mImg->resize(TileSize, 28);
        ui->mImg->setPixmap(QPixmap());
        ui->mImg->setText(caption);
        QFont font = ui->mImg->font();
        font.setPixelSize(captionPixelSize(caption.size()));
        ui->mImg->setFont(font);
        break;
    }
    case KMacroEditItemMouse:
        ui->mImg->resize(10, 18);
        ui->mImg->setText(QString());
        ui->mImg->setPixmap(QPixmap(mousePicture(mData.value)));
        break;
    // Returning here skips setPressMarker, so no arrow is shown for other record types.
    default:
        ui->mImg->clear();
        ui->mImg2->clear();
        return;
    }
    setPressMarker(mData.released);
}

void KMacroEditWidgetItemKB::setPressMarker(bool released)
{
    const bool mouse = mData.type == KMacroEditItemMouse;
    if (released) {
        // A release moves the main label down and puts the arrow above it, and a press does the
        // reverse. Mouse pictures sit further right than key text.
        ui->mImg->move(mouse ? QPoint(16, 18) : QPoint(0, 13));
        ui->mImg2->move(17, 7);
        ui->mImg2->setPixmap(QPixmap(ReleaseArrow));
    } else {
        ui->mImg->move(mouse ? QPoint(16, 7) : QPoint(0, 1));
        ui->mImg2->move(17, 28);
        ui->mImg2->setPixmap(QPixmap(PressArrow));
    }
    // With no key or button, the arrow is removed even though the labels have already been
    // positioned.
    if (mData.value == 0)
        ui->mImg2->clear();
}

void KMacroEditWidgetItemKB::beginEdit()
{
    ui->mImg->clear();
    ui->mImg2->clear();
}

void KMacroEditWidgetItemKB::setSelected(bool selected)
{
    setBackground(ui->mBg, selected ? TileSelectedPicture : NormalPicture);
}
