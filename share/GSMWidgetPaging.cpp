/*
 * Draws page numbers as three blocks of clickable labels; the block size is forced to be odd and
 * at least 3. setMaxPage and setCurrentPage clamp their input and redraw through updatePageLabels,
 * which numbers the labels and shows the ".." separators. A click on a number is caught by the
 * event filter and becomes setCurrentPage with the signal emitted.
 */
#include "share/GSMWidgetPaging.h"

#include "ui_GSMWidgetPaging.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Labels with page=true get padding and the hover look; updatePageLabels sets currentPage on each
// label, and that property picks the highlight colour.
const char *const PagingStyleSheet =
    "QLabel{color: #005561; font-size: 12px;}"
    "QLabel[page=\"true\"]{padding: 4px;}"
    "QLabel[currentPage=\"true\"]{color: #68aeb4;}"
    "QLabel[page=\"true\"]:hover{color: white; border-radius: 4px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3c9fd6, stop:1 #1d6fa5);}";

QLayout *flatRow(QWidget *holder)
{
    // Margins and spacing are zero so that the labels of a block sit flush; holder owns the
    // layout.
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

GSMWidgetPaging::GSMWidgetPaging(QWidget *parent, int blockSize)
    : QWidget(parent)
    , ui(new Ui::GSMWidgetPaging)
    , m_blockSize(blockSize < 3 ? 3 : blockSize)
{
    // The middle block is centred on the current page, so it needs an odd size.
    if (m_blockSize % 2 == 0)
        ++m_blockSize;
    ui->setupUi(this);
    setStyleSheet(QLatin1String(PagingStyleSheet));

    QLayout *blocks[] = {flatRow(ui->leftPagesWidget), flatRow(ui->centerPagesWidget),
                         flatRow(ui->rightPagesWidget)};
    // There are 3 × block-size labels, numbered from 1; label i goes into block i / size, so with
    // size 3 the left block holds 1–3, the centre 4–6 and the right 7–9.
    for (int i = 0; i < 3 * m_blockSize; ++i) {
        auto *label = new QLabel(QString::number(i + 1), this);
        label->setProperty("page", QStringLiteral("true"));
        QFont font = label->font();
        font.setPointSize(7);
        label->setFont(font);
        label->installEventFilter(this);
        blocks[i / m_blockSize]->addWidget(label);
        m_pageLabels.append(label);
    }
    ui->previousPageLabel->setProperty("page", QStringLiteral("true"));
    ui->nextPageLabel->setProperty("page", QStringLiteral("true"));
    ui->previousPageLabel->hide();
    ui->nextPageLabel->hide();
    updatePageLabels();
}

GSMWidgetPaging::~GSMWidgetPaging() = default;

void GSMWidgetPaging::setMaxPage(int count)
{
    // A count below 1 becomes 1. A new count sends the page back to 1 without emitting
    // currentPageChanged.
    if (count <= 0)
        count = 1;
    if (count == m_maxPage)
        return;
    m_maxPage = count;
    m_currentPage = 1;
    updatePageLabels();
}

void GSMWidgetPaging::setCurrentPage(int page, bool emitSignal)
{
    // Pages outside 1 to max are clamped, so 0 becomes 1; an unchanged page neither redraws nor
    // emits.
    page = qBound(1, page, m_maxPage);
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    updatePageLabels();
    if (emitSignal)
        emit currentPageChanged(page);
}

bool GSMWidgetPaging::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // Only mouse releases on the numbered labels are taken; the label's text is the page it goes
    // to. Every other event passes through.
    if (event->type() != QEvent::MouseButtonRelease || !label || !m_pageLabels.contains(label))
        return QWidget::eventFilter(watched, event);
    setCurrentPage(label->text().toInt(), true);
    return true;
}

void GSMWidgetPaging::setBlockNumbers(int block, int first)
{
    for (int i = 0; i < m_blockSize; ++i) {
        QLabel *label = m_pageLabels.at(block * m_blockSize + i);
        label->setText(QString::number(first + i));
        label->setVisible(true);
    }
}

void GSMWidgetPaging::updatePageLabels()
{
    const int b = m_blockSize;
    const int n = m_maxPage;
    const int c = m_currentPage;
    ui->leftSeparateLabel->hide();
    ui->rightSeparateLabel->hide();

    // When all pages fit, the labels read 1 to n and the rest hide; 7 pages with size 3 show 7 of
    // the 9 labels.
    if (n <= 3 * b) {
        for (int i = 0; i < m_pageLabels.size(); ++i) {
            m_pageLabels.at(i)->setText(QString::number(i + 1));
            m_pageLabels.at(i)->setVisible(i < n);
        }
    } else {
        // Otherwise the first block is 1 to b and the last is n−b+1 to n, and the middle block is
        // placed by c. With b=3 and n=20, c=4 gives 4–6 with the right dots, c=10 gives 9–11 with
        // both dots, and c=16 gives 15–17 with the left dots.
        int middle = 0;
        if (c <= b + b / 2 + 1) {
            middle = b + 1;
            ui->rightSeparateLabel->show();
        } else if (c >= n - b / 2 - b) {
            middle = n - 2 * b + 1;
            ui->leftSeparateLabel->show();
        } else {
            middle = c - b / 2;
            ui->leftSeparateLabel->show();
            ui->rightSeparateLabel->show();
        }
        setBlockNumbers(0, 1);
        setBlockNumbers(1, middle);
        setBlockNumbers(2, n - b + 1);
    }

    // Every label is marked again after numbering, since which number a label carries can change
    // with the current page.
    for (QLabel *label : qAsConst(m_pageLabels)) {
        label->setProperty("currentPage", label->text().toInt() == c ? QStringLiteral("true")
                                                                     : QStringLiteral("false"));
        // A changed property is only restyled once the style sheet is set again.
        label->setStyleSheet(QStringLiteral("/**/"));
    }
}
