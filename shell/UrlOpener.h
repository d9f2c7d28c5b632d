#pragma once

class QUrl;

// The one way the program hands an address to the desktop's web browser. Only absolute
// http/https addresses are opened; anything else (file:, a program's own scheme, a relative
// path) is refused and logged, whoever supplied it.
namespace UrlOpener {

// False when the address was refused or the desktop could not open it.
bool openWebUrl(const QUrl &url);

} // namespace UrlOpener
