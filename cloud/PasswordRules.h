#pragma once

#include <QString>

// The checks every new password goes through, in the order a user meets their texts: the
// repetition first, then the length. Empty when the password may be sent.
constexpr int MinPasswordLength = 6;
constexpr int MaxPasswordLength = 16;

QString newPasswordProblem(const QString &password, const QString &repeated);
