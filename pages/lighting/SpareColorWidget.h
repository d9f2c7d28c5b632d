#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QSignalMapper;

// A row of ten preset colour buttons, numbered 0 to 9 from the left. A click reports the
// preset's number; the lighting page knows the colours (presetColor).
class SpareColorWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PresetCount = 10;

    explicit SpareColorWidget(QWidget *parent = nullptr);

    // The colour preset `colId` shows; invalid for numbers outside 0 to 9.
    static QColor presetColor(int colId);

signals:
    void signal_colorClicked(int colId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSignalMapper *m_signalMapper;
    QList<QPushButton *> m_buttons;
};
