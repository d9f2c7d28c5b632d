#include "platform/ServiceUrl.h"

#include "platform/ControlCharacters.h"

namespace ServiceUrl {

bool isWebUrl(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isWebUrl(const QString &url)
{
    return isWebUrl(QUrl(url, QUrl::TolerantMode));
}

QString safeFileNameFromUrl(const QString &url)
{
    // A backslash is an ordinary character on Linux but a separator where the files may travel
    // to, so it ends the name just like "/".
    const int cut = qMax(url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')));
    const QString name = url.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || hasControlCharacter(name))
        return QString();
    return name;
}

} // namespace ServiceUrl
