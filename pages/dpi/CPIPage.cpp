/*
 * Builds seven stacked CPIForm rows and keeps m_levelCount, the number of rows that belong to the
 * current mouse, which is derived from its mouse type. Any edit a row reports is turned into one
 * sig_ChangeCPIListValue carrying the values and enable flags of the first m_levelCount rows.
 * Values pushed by the device go into the rows through setCPIFormValue, which emits nothing
 * itself. When the user unticks the last ticked row in range, that row is ticked again.
 * m_levelCount starts at 7, so setMaxDPIGear should come before the first edit on a five-level
 * mouse.
 */
#include "pages/dpi/CPIPage.h"

#include "pages/dpi/CPIForm.h"
#include "profile/DebugLog.h"
#include "profile/MouseType.h"
#include "profile/WidgetStyling.h"

#include <QDebug>
#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int RowCount = 7;
}

CPIPage::CPIPage(QWidget *parent)
    : QWidget(parent)
{
    // Built into the main settings page's stack, which shows it at once: styled when the main
    // settings page first shows it.
    styleWidgetsWhenFirstShown(this);
    setObjectName(QStringLiteral("CPIPage"));
    resize(406, 444);
    setWindowTitle(QStringLiteral("Form"));
    for (int i = 0; i < RowCount; ++i) {
        auto *form = new CPIForm(this, i);
        // Rows sit 57 px apart from y = 33, so the last row (index 6) is at 33 + 342 = 375, inside
        // the page's 444 px height.
        form->move(35, 33 + 57 * i);
        connect(form, &CPIForm::sig_CurrentCPIValue, this, &CPIPage::slot_CPIValueChange);
        connect(form, &CPIForm::sig_CheckIsLastOneCPI, this, &CPIPage::slot_CheckIsLastOneCPI);
        m_forms << form;
    }
}

void CPIPage::setMaxDPIGear(int mouseType)
{
    // Both loops below index m_forms with this count, so it has to stay within the seven rows.
    m_levelCount = getMaxDPIGearByMouseType(mouseType);
    qDebug() << "setMaxDPIGear" << m_levelCount;
    // Rows 6 and 7 show only when the count is exactly 7; a five-level count hides both.
    m_forms.at(5)->setVisible(m_levelCount == RowCount);
    m_forms.at(6)->setVisible(m_levelCount == RowCount);
    for (CPIForm *form : qAsConst(m_forms))
        form->setMouseType(mouseType);
}

void CPIPage::setCPIFormValue(QList<DWORD> values, QList<BOOL> flags)
{
    debugLogFunctionValue(QStringLiteral("setCPIFormValue"), QStringLiteral("Enter"));
    qDebug() << "setCPIFormValue" << values << flags;
    // The device always pushes the seven stored levels; a shorter list fills what it has.
    const int count = std::min({int(RowCount), int(values.size()), int(flags.size())});
    // Any nonzero flag ticks its row. With five values and seven flags, only rows 0 to 4 change
    // and the rest keep what they showed.
    for (int i = 0; i < count; ++i)
        m_forms.at(i)->setCPIValue(int(values.at(i)), flags.at(i) != 0);
    qDebug() << "setDPIFormValue end";
}

void CPIPage::forwardMouseRelease(QEvent *event)
{
    if (!event || event->type() != QEvent::MouseButtonRelease)
        return;
    // The type test above lets only mouse-release events through, so the event is a QMouseEvent.
    auto *release = static_cast<QMouseEvent *>(event);
    // Every row gets the release, hidden ones included.
    for (CPIForm *form : qAsConst(m_forms))
        form->mouseReleaseEvent(release);
}

void CPIPage::slot_CPIValueChange()
{
    emitLevelLists();
}

void CPIPage::slot_CheckIsLastOneCPI(int level)
{
    // Only rows belonging to the mouse count, so a ticked but hidden row on a five-level mouse
    // does not keep the set alive.
    for (int i = 0; i < m_levelCount; ++i) {
        if (m_forms.at(i)->isCPIEnabled()) {
            emitLevelLists();
            return;
        }
    }
    // The user just unticked the last ticked level: one level always stays on.
    if (level >= 0 && level < m_forms.size())
        m_forms.at(level)->setCPIEnabled(true);
}

void CPIPage::emitLevelLists()
{
    QList<DWORD> values;
    QList<BOOL> flags;
    // The lists carry m_levelCount entries, for example 5, whereas setCPIFormValue accepts seven.
    for (int i = 0; i < m_levelCount; ++i) {
        const int value = m_forms.at(i)->cpiValue();
        qDebug() << "slot_CPIValueChange" << value;
        values << DWORD(value);
        flags << BOOL(m_forms.at(i)->isCPIEnabled() ? 1 : 0);
    }
    qDebug() << "valueList" << values << "enableList" << flags;
    emit sig_ChangeCPIListValue(values, flags);
}
