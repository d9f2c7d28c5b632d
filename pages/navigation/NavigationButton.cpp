/*
 * Each button shows the translated name of its page, padded with two spaces on each side and
 * fitted by setPushButtonText. It swaps between two whole style sheets for its selected and normal
 * looks. A click passes through slot_ButtonBePressed and comes out as sig_ButtonBePressed carrying
 * the stored page number.
 */
#include "pages/navigation/NavigationButton.h"

#include "style/StyleSheetHelpers.h"
#include "profile/TextFitting.h"

#include <QVariant>

namespace {

// Page names in NavigationNumber order.
const char *const pageNames[] = {
    QT_TRANSLATE_NOOP("NavigationButton", "主要设置"),
    QT_TRANSLATE_NOOP("NavigationButton", "灯光设置"),
    QT_TRANSLATE_NOOP("NavigationButton", "宏编辑"),
    QT_TRANSLATE_NOOP("NavigationButton", "方案共享"),
    QT_TRANSLATE_NOOP("NavigationButton", "支持"),
    QT_TRANSLATE_NOOP("NavigationButton", "个人中心"),
};

} // namespace

NavigationButton::NavigationButton(QWidget *parent, NavigationNumber number)
    : QPushButton(parent)
    , m_number(number)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::NoFocus);
    resize(126, 33);
    // The main settings button starts selected, matching the bar's starting state.
    setSelected(number == NavigationMainSetting);
    const int count = int(sizeof(pageNames) / sizeof(pageNames[0]));
    // A number past the name table, such as NavigationMatchCode (6), gets an empty name instead of
    // an index outside the array.
    const QString name = number >= 0 && number < count ? tr(pageNames[number]) : QString();
    setPushButtonText(this, QStringLiteral("  ") + name + QStringLiteral("  "), 0.8);
    setProperty("navigationButton", true);
    connect(this, &QPushButton::clicked, this, &NavigationButton::slot_ButtonBePressed);
}

void NavigationButton::setSelected(bool selected)
{
    setStyleSheet(selected ? getNavigationButtonSelectedStyleSheet() : getNavigationButtonStyleSheet());
}

void NavigationButton::slot_ButtonBePressed()
{
    emit sig_ButtonBePressed(m_number);
}
