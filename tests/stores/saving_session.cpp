// The program's saving as a user's run does it, for tests that kill it on the way. Run from a
// folder of its own, which is then its application directory.
//   save   saves configurations, the selection and the account nickname in a loop, one line
//          "saved N" after each round
//   start  starts as the program does (folder checks, the configuration store) and prints
//          the configuration list as JSON
// With STOP_IN_RENAME=N in the environment the process stops itself (SIGSTOP) on entering its
// N-th rename: a save's complete temporary is then in place and the old file not yet
// replaced, and the test kills it exactly there.
#include "profile/JsonHandle.h"
#include "profile/OperateToken.h"
#include "profile/PathHelpers.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    static const char *stopSetting = std::getenv("STOP_IN_RENAME");
    static const long stopAt = stopSetting ? std::atol(stopSetting) : 0;
    static long calls = 0;
    if (stopAt > 0 && ++calls == stopAt)
        std::raise(SIGSTOP);
    return real(from, to);
}

namespace {

constexpr MouseType Type = MouseType_Plover;

int saveForever()
{
    MouseConfigControl *configs = MouseConfigControl::instance();
    configs->setMouseType(Type);
    OperateToken account;
    for (int round = 1;; ++round) {
        const int id = round % 3 + 1;
        MouseCommonStruct record = JsonHandle::getMouseCommonStruct(Type, id);
        record.reportRate = std::uint8_t(round % 4);
        JsonHandle::setMouseCommonStruct(record, Type, id);
        configs->setSelectConfigId(id);
        account.SetNickName(QString::asprintf("nick-%06d", round % 1000000));
        std::printf("saved %d\n", round);
        std::fflush(stdout);
    }
}

int startUp()
{
    checkLocalFilesAtStartup();
    MouseConfigControl *configs = MouseConfigControl::instance();
    configs->setMouseType(Type);
    const QJsonObject seen{{"names", QJsonArray::fromStringList(getConfigNameList(Type))},
                           {"selected", configs->getSelectConfigIdFromIni()}};
    std::printf("%s\n", QJsonDocument(seen).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("save"))
        return saveForever();
    if (mode == QLatin1String("start"))
        return startUp();
    return 2;
}
