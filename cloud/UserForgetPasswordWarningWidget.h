/*
 * Declares the advice page, which owns its generated form through a unique pointer and reports
 * navigation only through sig_ChangePage with a UserDialogPage index.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UserForgetPasswordWarningWidget;
}

// Advice shown when the e-mailed code does not arrive.
class UserForgetPasswordWarningWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserForgetPasswordWarningWidget(QWidget *parent = nullptr);
    ~UserForgetPasswordWarningWidget() override;

    // Callers pass finished strings, which the widget shows as they are.
    void setTexts(const QString &reasons, const QString &otherWays, const QString &lastStep);

signals:
    void sig_ChangePage(int position);

private slots:
    void on_LastStepButton_clicked();

private:
    std::unique_ptr<Ui::UserForgetPasswordWarningWidget> ui;
};
