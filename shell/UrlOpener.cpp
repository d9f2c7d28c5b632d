/*
 * Hands an address to the desktop browser only once ServiceUrl::isWebUrl accepts it; a refusal and
 * a desktop failure are both logged and both return false.
 */
#include "shell/UrlOpener.h"

#include "platform/ServiceUrl.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

namespace UrlOpener {

bool openWebUrl(const QUrl &url)
{
    if (!ServiceUrl::isWebUrl(url)) {
        qWarning() << "UrlOpener: refused to open" << url.toDisplayString();
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qWarning() << "UrlOpener: the desktop could not open" << url.toDisplayString();
        return false;
    }
    return true;
}

} // namespace UrlOpener
