#pragma once

#include <QtGlobal>

class QNetworkReply;

// Bounds every request to the service gets: a deadline for the whole exchange, counted from
// its start (a reply that trickles a byte at a time would otherwise never end), and a
// largest size of what comes back (a runaway reply would otherwise fill the memory). A
// request past either is aborted and ends as a network error (OperationCanceledError),
// through the same path as any failed request.
namespace ReplyLimits {

// Deadline of a request unless its owner sets another.
constexpr int DefaultDeadlineMsec = 30000;
// Largest JSON answer: a page of the sharing center or an account answer is a few KiB.
constexpr qint64 JsonReplyBytes = 1024 * 1024;

// Watches `reply` until it ends; 0 or less leaves that bound off.
void apply(QNetworkReply *reply, int deadlineMsec, qint64 maxBytes);

} // namespace ReplyLimits
