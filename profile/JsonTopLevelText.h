#pragma once

#include <QByteArray>
#include <QString>

// The text of one key at the top level of a JSON object, found without building the document:
// a list of configurations asks every file of a model folder for its name, and parsing each
// whole costs twenty times more.
//
// Answers only where the answer is certainly QJsonDocument's own: a well-formed object in the
// plain form this program writes (no \u escapes, no exponents, no key twice at the top, at most
// 64 levels deep). Then it returns true and *text is what QJsonObject::value(key).toString()
// gives: the string, or the empty text when the key is absent or holds no string. Anything
// else, malformed documents included, returns false: the caller parses with QJsonDocument.
bool topLevelText(const QByteArray &json, const QString &key, QString *text);
