#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

namespace Restarter {

// The restarter's own, reduced JSON reader: only the text table's array reader.
class JsonHandle
{
public:
    // Anything larger is not a text table; reading it whole could exhaust memory.
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

    // The whole file, or empty content when it cannot be opened or is over kMaxFileBytes.
    static QByteArray readFileBytes(const QString &filePath);

    // Sets target to the array at index row of the file's top-level array. A file that does not
    // parse leaves target alone; a row that is missing or not an array empties it.
    static void readJsonArrayRow(const QString &filePath, QJsonArray &target, int row);
};

} // namespace Restarter
