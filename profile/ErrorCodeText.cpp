/*
 * Maps result codes of the cloud service to messages for the account pages. The table holds
 * untranslated Chinese source texts marked for extraction. getErrorCodeText picks one by linear
 * search and translates it in the "QObject" context at call time, and setLabelErrorCodeText hands
 * that text to setLabelText.
 */
#include "profile/ErrorCodeText.h"

#include "profile/TextFitting.h"

#include <QCoreApplication>
#include <QLabel>


namespace {

// One service result code and its source message, looked up by exact code.
struct ErrorCodeEntry
{
    int code;
    const char *message;
};

// The punctuation is the service's: full-width commas in 10006 and 10031 only.
constexpr ErrorCodeEntry errorCodeTable[] = {
    {-1, QT_TRANSLATE_NOOP("QObject", "系统异常")},
    {0, QT_TRANSLATE_NOOP("QObject", "成功")},
    {1, QT_TRANSLATE_NOOP("QObject", "失败")},
    {2, QT_TRANSLATE_NOOP("QObject", "签名错误")},
    {3, QT_TRANSLATE_NOOP("QObject", "远程调用超时")},
    {4, QT_TRANSLATE_NOOP("QObject", "错误的请求")},
    {5, QT_TRANSLATE_NOOP("QObject", "请求已过期")},
    {6, QT_TRANSLATE_NOOP("QObject", "没有访问权限")},
    {7, QT_TRANSLATE_NOOP("QObject", "缺少必要的参数")},
    {10001, QT_TRANSLATE_NOOP("QObject", "用户不存在")},
    {10002, QT_TRANSLATE_NOOP("QObject", "无效的用户")},
    {10003, QT_TRANSLATE_NOOP("QObject", "邮箱或密码错误")},
    {10004, QT_TRANSLATE_NOOP("QObject", "用户登录失败")},
    {10005, QT_TRANSLATE_NOOP("QObject", "注册失败")},
    {10006, QT_TRANSLATE_NOOP("QObject", "该邮箱已经注册过，请换个邮箱注册")},
    {10007, QT_TRANSLATE_NOOP("QObject", "新旧密码相同")},
    {10008, QT_TRANSLATE_NOOP("QObject", "您不是会员,请先注册")},
    {10009, QT_TRANSLATE_NOOP("QObject", "两次密码输入不一致")},
    {10010, QT_TRANSLATE_NOOP("QObject", "邮箱格式错误")},
    {10011, QT_TRANSLATE_NOOP("QObject", "登录超时")},
    {10012, QT_TRANSLATE_NOOP("QObject", "旧密码错误")},
    {10013, QT_TRANSLATE_NOOP("QObject", "邮箱不能为空")},
    {10014, QT_TRANSLATE_NOOP("QObject", "密码不能为空")},
    {10015, QT_TRANSLATE_NOOP("QObject", "验证码已过有效期")},
    {10016, QT_TRANSLATE_NOOP("QObject", "验证码发送次数超额,请明天再尝试")},
    {10017, QT_TRANSLATE_NOOP("QObject", "验证码错误")},
    {10018, QT_TRANSLATE_NOOP("QObject", "您已验证,无需重复")},
    {10019, QT_TRANSLATE_NOOP("QObject", "验证码错误:请填写您当时核对成功的验证码")},
    {10020, QT_TRANSLATE_NOOP("QObject", "用户被冻结或已被注销")},
    {10021, QT_TRANSLATE_NOOP("QObject", "手机号码长度不能超过20个字符")},
    {10022, QT_TRANSLATE_NOOP("QObject", "邮箱长度不能超过50个字符")},
    {10023, QT_TRANSLATE_NOOP("QObject", "昵称长度不能超过50个字符")},
    {10024, QT_TRANSLATE_NOOP("QObject", "用户名长度不能超过50个字符")},
    {10025, QT_TRANSLATE_NOOP("QObject", "密码长度不能超过20个字符")},
    {10026, QT_TRANSLATE_NOOP("QObject", "平台参数错误")},
    {10027, QT_TRANSLATE_NOOP("QObject", "用户名不能为空")},
    {10028, QT_TRANSLATE_NOOP("QObject", "昵称不能为空")},
    {10029, QT_TRANSLATE_NOOP("QObject", "验证码不能为空")},
    {10030, QT_TRANSLATE_NOOP("QObject", "请输入6位验证码")},
    {10031, QT_TRANSLATE_NOOP("QObject", "该账号操作过于频繁，已被禁用")},
    {10050, QT_TRANSLATE_NOOP("QObject", "昵称不能超过21个字符,一个汉字占3个字符,表情占4个字符")},
};

// The message for any code missing from the table, including gaps such as 8 or 10032 to 10049.
constexpr const char *unknownCodeMessage = QT_TRANSLATE_NOOP("QObject", "系统繁忙");

} // namespace

// Starts from the unknown-code message and replaces it with the first entry whose code matches, so
// every code gets a text. Translation happens only after the search, so a message without a
// translation is shown as its source text.
QString getErrorCodeText(int code)
{
    const char *message = unknownCodeMessage;
    for (const ErrorCodeEntry &entry : errorCodeTable) {
        if (entry.code == code) {
            message = entry.message;
            break;
        }
    }
    return QCoreApplication::translate("QObject", message);
}

// The label is passed on as given; how it is handled is up to setLabelText.
void setLabelErrorCodeText(QLabel *label, int code)
{
    setLabelText(label, getErrorCodeText(code));
}
