#pragma once

#include <QString>

// The checks every new password goes through, in the order a user meets their texts: the
// repetition first, then the length. Empty when the password may be sent. The texts are
// translated in `context`, the class of the page that shows them.
constexpr int MinPasswordLength = 6;
constexpr int MaxPasswordLength = 16;

QString newPasswordProblem(const char *context, const QString &password, const QString &repeated);
