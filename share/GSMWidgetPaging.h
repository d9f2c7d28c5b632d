#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class GSMWidgetPaging;
}

// The row of page numbers under a sharing-center list: the first pages, a block around the
// current page and the last pages, with ".." between blocks that do not touch.
class GSMWidgetPaging : public QWidget
{
    Q_OBJECT
public:
    explicit GSMWidgetPaging(QWidget *parent = nullptr, int blockSize = 3);
    ~GSMWidgetPaging() override;

    int blockSize() const { return m_blockSize; }
    int maxPage() const { return m_maxPage; }
    int currentPage() const { return m_currentPage; }

    void setMaxPage(int count);
    void setCurrentPage(int page, bool emitSignal);
    // Draws the labels for the page count and current page.
    void updatePageLabels();

    // The page labels in display order (first, middle, last block), for tests.
    QList<QLabel *> pageLabels() const { return m_pageLabels; }

signals:
    void currentPageChanged(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBlockNumbers(int block, int first);

    std::unique_ptr<Ui::GSMWidgetPaging> ui;
    int m_blockSize = 3;
    int m_maxPage = 1;
    int m_currentPage = 1;
    QList<QLabel *> m_pageLabels; // Qt children
};
