#pragma once

#include <QPushButton>

// A menu button that tells when the pointer comes and goes, so the add choices can open on
// hover.
class KMacroEditMenuButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KMacroEditMenuButton(QWidget *parent = nullptr);

signals:
    void sigEnter();
    void sigLeave();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
