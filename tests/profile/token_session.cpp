// Stores a login token and reads it back as the program does, with nothing set by a test:
// the application folder is this program's own folder and the key lives in the user's
// configuration folder (HOME, XDG_CONFIG_HOME). Exit 0 when the token read back is the one
// stored.
#include "profile/OperateToken.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString token = QString::fromUtf8(argv[1]);
    {
        OperateToken writer;
        writer.SetToken(token);
    }
    OperateToken reader;
    return reader.GetToken() == token ? 0 : 1;
}
