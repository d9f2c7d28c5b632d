/*
 * Produces damaged copies of a valid JSON document that repeat for a given seed. mutate() makes
 * byte edits in about one call of three and tree edits otherwise. Tree edits parse the document,
 * replace or remove nodes reached by a random walk from the root, and write the result back
 * compactly. All randomness comes from the one generator, so the outputs depend only on the seed
 * and on the inputs in call order.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRandomGenerator>

// Damages a valid JSON document the way files get damaged, with a fixed seed: bytes changed,
// cut out, put in or cut off, or nodes of the tree replaced by strange values.
class JsonMutator
{
public:
    explicit JsonMutator(quint32 seed) : m_random(seed) {}

    QByteArray mutate(const QByteArray &valid)
    {
        return m_random.bounded(3) == 0 ? mutateBytes(valid) : mutateTree(valid);
    }

private:
    // Returns 0 for n <= 0, so callers can pass the size of something empty without handing zero
    // to bounded(). Otherwise the value lies in [0, n).
    int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }

    QByteArray mutateBytes(QByteArray bytes)
    {
        // One to four edits. The loop stops early once a removal or truncation empties the bytes,
        // since no index would be left to pick.
        const int edits = 1 + below(4);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = below(bytes.size());
            switch (below(4)) {
            case 0:
                bytes[at] = char(below(256));
                break;
            case 1:
                // remove() cuts only up to the end, so removing up to 16 bytes near the end just
                // shortens the array.
                bytes.remove(at, 1 + below(16));
                break;
            case 2:
                // Inserts one to four copies of a single JSON punctuation or number character; the
                // string holds 12 characters, matching below(12).
                bytes.insert(at, QByteArray(1 + below(4), "{}[]\",:0-9e."[below(12)]));
                break;
            default:
                bytes.truncate(at);
                break;
            }
        }
        return bytes;
    }

    QJsonValue strangeValue()
    {
        switch (below(14)) {
        case 0: return 1e300;
        case 1: return -1e300;
        case 2: return 2147483648.0;
        case 3: return -2147483649.0;
        case 4: return 1.5;
        case 5: return -1;
        case 6: return 65536 + below(1000);
        case 7: return QStringLiteral("Hz1000");
        case 8: return QJsonValue(QJsonValue::Null);
        case 9: return true;
        case 10: return QJsonArray();
        case 11: return QJsonObject();
        case 12: {
            QJsonArray huge;
            const QJsonValue element =
                below(2) ? QJsonValue(below(300) - 20) : QJsonValue(QJsonObject{{"State", 1}});
            for (int i = 0; i < 2000; ++i)
                huge.append(element);
            return huge;
        }
        default: return QStringLiteral("\xe5\xae\x8f\xe6\x8c\x89\xe9\x94\xae");
        }
    }

    // Replaces one node of the tree, picked by walking down from the top at random.
    QJsonValue replaceSomewhere(const QJsonValue &node, int depth)
    {
        // The walk never stops at the root (depth 0), so the top object is replaced only when it
        // is empty or not a container. Below the root, each level has one chance in four to end
        // the walk.
        const bool stopHere = depth > 0 && below(4) == 0;
        if (stopHere || !(node.isObject() || node.isArray()))
            return strangeValue();
        if (node.isObject()) {
            QJsonObject object = node.toObject();
            if (object.isEmpty())
                return strangeValue();
            const QString key = object.keys().at(below(object.size()));
            // One chance in ten removes the chosen key instead of descending into it.
            if (below(10) == 0) {
                object.remove(key);
                return object;
            }
            object.insert(key, replaceSomewhere(object.value(key), depth + 1));
            return object;
        }
        QJsonArray array = node.toArray();
        if (array.isEmpty())
            return strangeValue();
        const int at = below(array.size());
        array.replace(at, replaceSomewhere(array.at(at), depth + 1));
        return array;
    }

    QByteArray mutateTree(const QByteArray &valid)
    {
        // Input that fails to parse, or is not an object, yields an empty object, which
        // replaceSomewhere turns into a strange value at once.
        QJsonValue root = QJsonDocument::fromJson(valid).object();
        const int edits = 1 + below(3);
        for (int e = 0; e < edits; ++e)
            root = replaceSomewhere(root, 0);
        if (root.isObject())
            return QJsonDocument(root.toObject()).toJson(QJsonDocument::Compact);
        if (root.isArray())
            return QJsonDocument(root.toArray()).toJson(QJsonDocument::Compact);
        // A root that became a scalar cannot go into a QJsonDocument, so a fixed JSON string is
        // returned instead.
        return "\"scalar\"";
    }

    QRandomGenerator m_random;
};
