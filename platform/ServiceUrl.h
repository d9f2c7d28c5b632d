#pragma once

#include <QString>
#include <QUrl>

// The one place that decides which addresses from the service we fetch, and what a file
// named after such an address may be called. Used by every cloud and sharing component.
namespace ServiceUrl {

// True only for absolute http/https URLs with a host. file:, qrc:, data: and relative
// addresses from the service are never fetched.
bool isWebUrl(const QUrl &url);
bool isWebUrl(const QString &url);

// The last segment of `url` (after its last "/" or "\"), usable as a file name inside one
// folder: empty when nothing usable is left ("", ".", "..", or a name with control characters),
// and the caller must then refuse the file.
QString safeFileNameFromUrl(const QString &url);

} // namespace ServiceUrl
