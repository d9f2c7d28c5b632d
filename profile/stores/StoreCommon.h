#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What the configuration, macro and picture stores share: tips, the download counter and the
// checks on what the service sends back.

// Largest file the stores upload, and the largest file of the same kinds they accept back.
constexpr qint64 ShareFileSizeLimit = 1048576;
constexpr int StoreTipMsec = 2000;

// Tips go to the notice sink the application installs.
void showStoreFailTip(const QString &msg);
void showStoreSuccessTip(const QString &msg);

// Counts one more download of a shared item; the answer is only logged. The one counter of
// the process comes from the sharing seam at the first count.
void addSharedDownloadCount(int shareId);
void onDownloadCounted(bool ok, const QString &msg, int shareId);
// True while a count is on its way; a count asked for meanwhile is dropped.
bool downloadCountInFlight();

// The text under `key` of a JSON object file; empty (and logged) when the file is missing
// or holds no object.
QString readJsonFileText(const QString &path, const QString &key);

// A downloaded configuration is stored only when it is a JSON object of at most
// ShareFileSizeLimit bytes; anything else from the service is refused whole.
bool isStorableJsonBody(const QByteArray &body, QJsonObject *object = nullptr);
// A configuration also carries its profile (current or legacy form) as an object, and a
// name, when it has one, as text: the file is later written into the mouse.
bool isStorableConfigBody(const QByteArray &body, QJsonObject *object = nullptr);
