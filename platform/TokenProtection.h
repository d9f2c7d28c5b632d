#pragma once

#include <QString>

// Per-user protection of the login token kept in "system/system.ini".
// The token is sealed with a random key that lives in the user's configuration folder
// (mode 0600), so a copied ini file alone does not give the token away.
namespace TokenProtection {

// Text form stored in the ini: marker + base64(nonce | sealed bytes). An empty token stays empty.
QString protect(const QString &token);

// Inverse of protect(). A value without the marker is a plain token from an older file and is
// returned as it stands. A marked value that does not open (other user's key, damaged text)
// gives an empty text: it can never be a usable token.
QString unprotect(const QString &stored);

// True when the text carries the protection marker.
bool isProtected(const QString &stored);

// Folder holding the key file (default: the generic configuration location + "/CorvoDriver").
QString keyDirectory();

// Test-only: keep the key in `dir` instead; an empty text restores the default.
void setKeyDirectoryForTesting(const QString &dir);

} // namespace TokenProtection
