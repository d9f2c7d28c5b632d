#include "app/StartUp.h"

#include "pages/PagesMetaTypes.h"
#include "platform/AppDir.h"
#include "platform/WinTypes.h"
#include "profile/MouseCommonStruct.h"
#include "profile/PathHelpers.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QList>
#include <QMap>
#include <QMetaEnum>
#include <QNetworkConfigurationManager>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct LanguageName {
    QLocale::Language language;
    const char *name;
};

// Translations the program ships; any other language keeps the Chinese source texts.
constexpr LanguageName kLanguageNames[] = {
    {QLocale::English, "English"},
    {QLocale::Korean, "Korean"},
    {QLocale::German, "German"},
    {QLocale::French, "French"},
    {QLocale::Italian, "Italian"},
    {QLocale::Spanish, "Spanish"},
    {QLocale::Dutch, "Dutch"},
    {QLocale::Portuguese, "Portuguese"},
    {QLocale::Russian, "Russian"},
    {QLocale::Ukrainian, "Ukrainian"},
};

bool isTraditionalChinese(const QLocale &locale)
{
    if (locale.language() != QLocale::Chinese)
        return false;
    if (locale.script() == QLocale::TraditionalChineseScript)
        return true;
    if (locale.script() == QLocale::SimplifiedChineseScript)
        return false;
    const QLocale::Country country = locale.country();
    return country == QLocale::Taiwan || country == QLocale::HongKong || country == QLocale::Macau;
}

} // namespace

namespace {

// Where libdbus looks for the session bus when its address is not set: the user's bus in the
// runtime folder, then dbus-launch, which finds the display's bus or starts one.
bool sessionBusCanBeFound()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return true;
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
}

} // namespace

void applyQtEnvironmentDefaults()
{
    struct Default {
        const char *name;
        QByteArray value;
    };
    const Default defaults[] = {
        {"QT_XCB_GL_INTEGRATION", QByteArrayLiteral("none")},
        // The longest wait a timer takes: the poll never comes.
        {"QT_BEARER_POLL_TIMEOUT", QByteArray::number(std::numeric_limits<int>::max())},
    };
    for (const Default &setting : defaults) {
        if (!qEnvironmentVariableIsSet(setting.name))
            qputenv(setting.name, setting.value);
    }
    // With no session bus to be found, the first accessibility check (the first button text)
    // had libdbus fork the whole program to run a dbus-launch that is not there: some 20 ms
    // on the way to the window, and every page of the heap copied on its next write.
    if (!sessionBusCanBeFound())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void limitHeapArenas()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

void releaseFreedHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void loadFontConfiguration()
{
    FcInit();
}

void loadNetworkConfiguration()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QNetworkConfigurationManager configurations;
    QT_WARNING_POP
}

QString languageNameFor(const QLocale &locale)
{
    if (isTraditionalChinese(locale))
        return QStringLiteral("TraditionalChinese");
    for (const LanguageName &entry : kLanguageNames) {
        if (entry.language == locale.language())
            return QLatin1String(entry.name);
    }
    return QString();
}

QString getSystemLanguageQmPath()
{
    const QLocale locale;
    const QMetaEnum languages = QMetaEnum::fromType<QLocale::Language>();
    qDebug().noquote() << QStringLiteral("fdsfsfsa") << languages.valueToKey(locale.language());
    const QString name = languageNameFor(locale);
    return name.isEmpty() ? QString() : getLanguageQmFilePath(name);
}

void registerMetaTypes()
{
    qRegisterMetaType<QMap<int, QList<int>>>("QMap<int,QList<int> >");
    qRegisterMetaType<COLORREF>("COLORREF");
    qRegisterMetaType<LightColorParam>("LightColorParam");
    qRegisterMetaType<USHORT>("USHORT");
    qRegisterMetaType<DWORD>("DWORD");
    qRegisterMetaType<QList<DWORD>>("QList<DWORD>");
    qRegisterMetaType<QList<BOOL>>("QList<BOOL>");
    qRegisterMetaType<QList<MouseKeyStateAndString>>("QList<MouseKeyStateAndString>");
    qRegisterMetaType<MouseButtonParameterStruct>("MouseButtonParameterStruct");
    // The records of the profile layer and the pages' own types (page numbers) travel too.
    registerProfileMetaTypes();
    registerPagesMetaTypes();
}

QFont loadFontFile(const QString &path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    if (id == -1) {
        qDebug().noquote() << QStringLiteral("error : addApplicationFont") << path;
        return QFont();
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qDebug().noquote() << QStringLiteral("error : QFontDatabase::applicationFontFamilies") << path;
        return QFont();
    }
    QFont font(families.first());
    font.setWeight(50);
    qDebug().noquote() << QStringLiteral("Add Font : ") + font.toString();
    return font;
}

void loadApplicationFonts()
{
    const QDir folder(AppDir::path() + QStringLiteral("/Font"));
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
    for (const QString &name : names)
        loadFontFile(folder.path() + QLatin1Char('/') + name);
}

void centreOnScreen(QWidget *window)
{
    // Panels and docks left out. On a screen smaller than the window its top left stays on the
    // screen: the top bar holds the drag area and the close and minimise buttons.
    const QRect area = window->screen()->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + std::max(0, (area.width() - size.width()) / 2),
                 area.y() + std::max(0, (area.height() - size.height()) / 2));
}
