/*
 * Frameless login dialog that stacks six pages and routes between them. Each page asks for another
 * page through sig_ChangePage, and slot_ChangePage moves the form box, shows or hides the back
 * button, sets the title and reports the page view. The dialog also wires the reset flow: the
 * e-mail from the forgot-password page goes to the verification page, and the e-mail with the code
 * goes on to the reset page. It relays login success and warning requests outward and forwards
 * every page's analytics events under one screen name.
 */
#include "cloud/UserDialog.h"

#include "shell/analytics/GAnalytics.h"
#include "cloud/CloudResources.h"
#include "cloud/ForgetPasswordWidget.h"
#include "cloud/ResetPasswordWidget.h"
#include "cloud/UserDialogPage.h"
#include "cloud/UserForgetPasswordWarningWidget.h"
#include "cloud/UserLoginWidget.h"
#include "cloud/UserRegisterWidget.h"
#include "cloud/UserVerifyWidget.h"
#include "profile/AnalyticsEvents.h"
#include "profile/TextFitting.h"
#include "ui_UserDialog.h"

#include <QDebug>

namespace {

// The form box sits 22 px higher on the register page; other pages keep the position last set.
const QPoint LoginBoxPosition(386, 159);
const QPoint RegisterBoxPosition(386, 137);
// Screen name of every UI event this dialog sends; page-view events add PageSuffix to the page's
// name.
const QString ScreenName = QStringLiteral("用户登录/注册界面");
const QString PageSuffix = QStringLiteral("界面");

} // namespace

UserDialog::UserDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::UserDialog)
{
    // Called before setupUi, so what it sets up is in place when the form is built.
    initCloudResources();
    ui->setupUi(this);
    // Created without parent; the stack takes them.
    m_pLogin = new UserLoginWidget;
    m_pLogin->setObjectName(QStringLiteral("LoginPage"));
    m_pRegister = new UserRegisterWidget;
    m_pRegister->setObjectName(QStringLiteral("RegisterPage"));
    m_pVerify = new UserVerifyWidget;
    m_pVerify->setObjectName(QStringLiteral("UserVerifyPage"));
    m_pForget = new ForgetPasswordWidget;
    m_pForget->setObjectName(QStringLiteral("ForgetPasswordPage"));
    m_pReset = new ResetPasswordWidget;
    m_pReset->setObjectName(QStringLiteral("ResetPasswordPage"));
    m_pNotice = new UserForgetPasswordWarningWidget;
    m_pNotice->setObjectName(QStringLiteral("ForgetPasswordWarningPage"));
    // The order of addWidget fixes the stack indexes, which the page constants passed to
    // setCurrentIndex must match.
    for (QWidget *page : {static_cast<QWidget *>(m_pLogin), static_cast<QWidget *>(m_pRegister),
                          static_cast<QWidget *>(m_pVerify), static_cast<QWidget *>(m_pForget),
                          static_cast<QWidget *>(m_pReset), static_cast<QWidget *>(m_pNotice)})
        ui->stackedWidget_2->addWidget(page);

    setWindowFlags(Qt::FramelessWindowHint);
    ui->widget_2->move(LoginBoxPosition);
    ui->BackButton->hide();
    setLabelText(ui->TitleLabel, tr("登录"));
    // Starts on the login page and reports that view, as slot_ChangePage would, without going
    // through it.
    ui->stackedWidget_2->setCurrentIndex(LoginPage);
    sendUIEventMessageToGA(QStringLiteral("用户登录") + PageSuffix, GA_User);
    // Texts are handed to the pages after they are built, translated in this dialog's context.
    setPageTexts();

    connect(m_pLogin, &UserLoginWidget::sig_ChangePage, this, &UserDialog::slot_ChangePage);
    connect(m_pLogin, &UserLoginWidget::sig_CloseWidget, this, &QDialog::close);
    connect(m_pLogin, &UserLoginWidget::sig_LoginSucced, this, &UserDialog::sig_LoginSucced);
    connect(m_pLogin, &UserLoginWidget::sig_SendOperationMessage, this, &UserDialog::sendOperationEventMessageToGA);
    connect(m_pLogin, &UserLoginWidget::sig_SendUIEventMessage, this, &UserDialog::sendUIEventMessageToGA);

    connect(m_pRegister, &UserRegisterWidget::sig_ChangePage, this, &UserDialog::slot_ChangePage);
    connect(m_pRegister, &UserRegisterWidget::sig_CloseWidget, this, &QDialog::close);
    connect(m_pRegister, &UserRegisterWidget::sig_SendOperationMessage, this, &UserDialog::sendOperationEventMessageToGA);
    connect(m_pRegister, &UserRegisterWidget::sig_SendUIEventMessage, this, &UserDialog::sendUIEventMessageToGA);
    connect(m_pRegister, &UserRegisterWidget::sig_ShowWarningDialog, this, &UserDialog::sig_ShowWarningDialog);

    connect(m_pForget, &ForgetPasswordWidget::sig_ChangePage, this, &UserDialog::slot_ChangePage);
    // The e-mail typed on the forgot-password page is given to the verification page, which passes
    // it on with the code to the reset page below.
    connect(m_pForget, &ForgetPasswordWidget::sig_Email, m_pVerify, &UserVerifyWidget::slot_setEmail);
    connect(m_pForget, &ForgetPasswordWidget::sig_SendOperationMessage, this, &UserDialog::sendOperationEventMessageToGA);
    connect(m_pForget, &ForgetPasswordWidget::sig_SendUIEventMessage, this, &UserDialog::sendUIEventMessageToGA);

    connect(m_pVerify, &UserVerifyWidget::sig_ChangePage, this, &UserDialog::slot_ChangePage);
    connect(m_pVerify, &UserVerifyWidget::sig_SendOperationMessage, this, &UserDialog::sendOperationEventMessageToGA);
    connect(m_pVerify, &UserVerifyWidget::sig_SendUIEventMessage, this, &UserDialog::sendUIEventMessageToGA);
    connect(m_pVerify, &UserVerifyWidget::sig_SendEmailAndVerifyCode, m_pReset,
            &ResetPasswordWidget::slot_SetEmailAndVerifyCode);

    connect(m_pReset, &ResetPasswordWidget::sig_ChangePage, this, &UserDialog::slot_ChangePage);
    connect(m_pReset, &ResetPasswordWidget::sig_CloseWidget, this, &QDialog::close);
    connect(m_pReset, &ResetPasswordWidget::sig_ShowWarningDialog, this, &UserDialog::sig_ShowWarningDialog);
    connect(m_pReset, &ResetPasswordWidget::sig_SendOperationMessage, this, &UserDialog::sendOperationEventMessageToGA);
    connect(m_pReset, &ResetPasswordWidget::sig_SendUIEventMessage, this, &UserDialog::sendUIEventMessageToGA);

    connect(m_pNotice, &UserForgetPasswordWarningWidget::sig_ChangePage, this, &UserDialog::slot_ChangePage);
}

UserDialog::~UserDialog() = default;

void UserDialog::setPageTexts()
{
    // The question mark of the forgotten-password link is added outside tr, so translations do not
    // carry it.
    m_pLogin->setTexts(tr("邮箱"), tr("密码"), tr("忘记密码") + QStringLiteral("?"), tr("登录"), tr("注册"));
    m_pRegister->setTexts(tr("名字(最大长度为7个字符)"), tr("邮箱"), tr("密码"), tr("再次输入新密码"), tr("登录"),
                          tr("注册"));
    m_pForget->setTexts(tr("邮箱"), tr("发送"), tr("为了保护账号安全，我们将发送一条验证码至邮箱"));
    m_pReset->setTexts(tr("密码"), tr("再次输入密码"), tr("完成"));
    m_pVerify->setTexts(tr("请输入邮箱收到的验证码"), tr("发送"), tr("没有收到验证码？"));
    m_pNotice->setTexts(tr("1.邮箱地址不正确。2.验证邮箱因为延迟等原因还没有发出。3.验证邮箱被接收的邮箱服务器判断为垃圾邮件，"
                           "自动转入到垃圾箱中，可以在垃圾箱查看是否有验证邮箱。"),
                        tr("如果以上方式都没能找到验证邮件，可以在验证界面点击重新发送或者使用其他邮箱地址重新注册。"),
                        tr("上一步"));
}

void UserDialog::slot_ChangePage(int position)
{
    QString title;
    QString eventName;
    // Positions not named here are logged and leave the page, title and back button as they were.
    switch (position) {
    case LoginPage:
        ui->widget_2->move(LoginBoxPosition);
        ui->BackButton->hide();
        title = tr("登录");
        eventName = QStringLiteral("用户登录");
        break;
    case RegisterPage:
        ui->widget_2->move(RegisterBoxPosition);
        ui->BackButton->hide();
        title = tr("注册");
        eventName = QStringLiteral("用户注册");
        break;
    // The verify and forgot pages leave the form box where the login or register page last placed
    // it.
    case UserVerifyPage:
        ui->BackButton->show();
        title = tr("验证");
        eventName = QStringLiteral("用户验证");
        break;
    case ForgetPasswordPage:
        ui->BackButton->show();
        title = tr("忘记密码");
        eventName = QStringLiteral("忘记密码");
        break;
    // The reset page leaves the back button as the previous page set it.
    case ResetPasswordPage:
        title = tr("重新设置密码");
        eventName = QStringLiteral("重置密码");
        break;
    // No title is set here, so the title label is cleared for this page.
    case ForgetPasswordWarningPage:
        ui->BackButton->show();
        eventName = QStringLiteral("收不到验证码");
        break;
    default:
        qDebug() << "UserDialog: no page" << position;
        return;
    }
    setLabelText(ui->TitleLabel, title);
    ui->stackedWidget_2->setCurrentIndex(position);
    sendUIEventMessageToGA(eventName + PageSuffix, GA_User);
}

void UserDialog::on_BackButton_clicked()
{
    // Back steps one page along the reset flow: verification to forgot, forgot to login, and reset
    // or the no-code notice to verification; anything else goes to login.
    switch (ui->stackedWidget_2->currentIndex()) {
    case UserVerifyPage:
        slot_ChangePage(ForgetPasswordPage);
        break;
    case ForgetPasswordPage:
        slot_ChangePage(LoginPage);
        break;
    case ResetPasswordPage:
    case ForgetPasswordWarningPage:
        slot_ChangePage(UserVerifyPage);
        break;
    default:
        slot_ChangePage(LoginPage);
        break;
    }
}

void UserDialog::on_CloseButton_clicked()
{
    sendUIEventMessageToGA(QStringLiteral("关闭用户界面") + GA_Button, GA_User);
    close();
}

void UserDialog::sendUIEventMessageToGA(QString action, QString label)
{
    // Every UI event carries this dialog's screen name.
    GAnalytics::instance()->sendUIEvent(action, label, ScreenName);
}

void UserDialog::sendOperationEventMessageToGA(QString action, QString label)
{
    // A non-empty label is prefixed with the action, so action "X" with label "Success" sends
    // "X_Success"; that text is passed as both the second and the third argument.
    if (!label.isEmpty())
        label = action + QStringLiteral("_") + label;
    GAnalytics::instance()->sendOperationEvent(action, label, label);
}
