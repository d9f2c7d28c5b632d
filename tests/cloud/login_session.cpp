// Logs in as the program does, with nothing set by a test: the application folder is this
// program's own folder (its "system/service.ini" names the service) and the token key lives in
// the user's configuration folder (HOME, XDG_CONFIG_HOME). Exit 0 when the login was accepted
// and the stored token, e-mail and nickname read back as the service gave them.
#include "cloud/LoginAccount.h"
#include "profile/OperateToken.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString email = QString::fromUtf8(argv[1]);
    const QString password = QString::fromUtf8(argv[2]);
    const QString token = QString::fromUtf8(argv[3]);
    const QString nickName = QString::fromUtf8(argv[4]);
    int result = 3;
    LoginAccount login;
    QObject::connect(&login, &LoginAccount::sigLoginRet, &app, [&](int code, const QString &) {
        OperateToken stored;
        result = code == 0 && stored.GetToken() == token && stored.GetEmail() == email
                         && stored.GetNickName() == nickName
                     ? 0
                     : 1;
        app.quit();
    });
    login.TkPostLoginJson(email, password);
    app.exec();
    return result;
}
