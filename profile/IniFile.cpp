#include "profile/IniFile.h"

#include "profile/FileHelpers.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTextCodec>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Far beyond the few milliseconds a writer holds the lock.
constexpr int LockWaitMsec = 5000;

const char HexDigits[] = "0123456789ABCDEF";

// QSettings' own key form: no empty parts, no leading or trailing "/".
QString normalizedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// The ini text below follows what QSettings writes and reads (qsettings.cpp of Qt 5.15), so
// that files written here and by QSettings read back alike.

void appendEscapedKey(const QString &key, QByteArray &out)
{
    for (const QChar c : key) {
        ushort ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                   || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += HexDigits[ch / 16];
            out += HexDigits[ch % 16];
        } else {
            out += "%U";
            char digits[4];
            for (int i = 3; i >= 0; --i, ch >>= 4)
                digits[i] = HexDigits[ch % 16];
            out.append(digits, 4);
        }
    }
}

QString variantToIniString(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size())
               + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            text = QLatin1String("@String(") + text + QLatin1Char(')');
        else if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        const bool dateTime = value.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(")
               + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    }
}

bool isHexDigit(ushort ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

void appendEscapedString(const QString &text, QByteArray &out, QTextCodec *codec)
{
    const bool useCodec = codec && !text.startsWith(QLatin1String("@ByteArray("))
                          && !text.startsWith(QLatin1String("@Variant("));
    bool needsQuotes = false;
    // After a numeric escape a hex digit would be read as part of it.
    bool escapeNextIfDigit = false;
    const int start = out.size();
    for (int i = 0; i < text.size(); ++i) {
        const ushort ch = text.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !useCodec)) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (ch >= 0x7F) {
                // A surrogate pair is encoded whole.
                const int length = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                           && text.at(i + 1).isLowSurrogate() ? 2 : 1;
                out += codec->fromUnicode(text.constData() + i, length);
                i += length - 1;
            } else {
                out += char(ch);
            }
        }
    }
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(const QVariant &value, QByteArray &out, QTextCodec *codec)
{
    const int type = value.userType();
    if (type != QMetaType::QStringList && (type != QMetaType::QVariantList || value.toList().size() == 1)) {
        appendEscapedString(variantToIniString(value), out, codec);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        out += "@Invalid()"; // how QSettings tells an empty list from a list of one empty text
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendEscapedString(variantToIniString(items.at(i)), out, codec);
    }
}

// Keys without a group first, under [General]; then one section per group.
QByteArray iniText(const QVariantMap &values, QTextCodec *codec)
{
    QMap<QString, QVariantMap> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!text.isEmpty())
            text += '\n';
        QByteArray name;
        appendEscapedKey(section.key(), name);
        if (name.isEmpty())
            text += "[General]";
        else if (qstricmp(name.constData(), "general") == 0)
            text += "[%General]"; // a group really named so
        else
            text += '[' + name + ']';
        text += '\n';
        for (auto it = section->cbegin(); it != section->cend(); ++it) {
            appendEscapedKey(it.key(), text);
            text += '=';
            appendValue(it.value(), text, codec);
            text += '\n';
        }
    }
    return text;
}

// QLockFile holds an flock on its lock file for as long as it holds the lock. A lock file
// that can be flocked here therefore belongs to no one: a process killed while creating or
// holding it left it behind, maybe empty, and QLockFile alone would wait until it is 30 s
// old. Kept only when it names a running process (a file system without flock).
void removeLockOfNoLiveProcess(const QString &lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        const qint64 pid = n > 0 ? QByteArray(buffer, int(n)).split('\n').value(0).toLongLong() : 0;
        const bool ownerRunning = pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!ownerRunning) {
            qDebug() << "IniFile: removed a lock left by a process that is gone" << lockPath;
            ::unlink(native.constData());
        }
    }
    ::close(fd);
}

} // namespace

namespace IniFile {

bool setValues(const QString &path, const QVariantMap &values, const char *codecName)
{
    // Threads of this process write one at a time, so none meets another's lock file in the
    // moment between its creation and its flock.
    static QMutex writers;
    QMutexLocker serial(&writers);

    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath())) {
        qWarning() << "IniFile: cannot create the folder of" << path;
        return false;
    }
    const QString lockPath = file.absoluteFilePath() + QStringLiteral(".lock");
    removeLockOfNoLiveProcess(lockPath);
    QLockFile lock(lockPath);
    // Its age says nothing about its holder; a lock of no live process was cleared above.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockWaitMsec)) {
        qWarning() << "IniFile: lock not free, nothing written" << lockPath << lock.error();
        return false;
    }

    QTextCodec *codec = codecName ? QTextCodec::codecForName(codecName) : nullptr;
    QVariantMap all;
    {
        QSettings current(path, QSettings::IniFormat);
        if (codec)
            current.setIniCodec(codec);
        // A file that cannot be read would be replaced by the new keys alone.
        if (current.status() != QSettings::NoError) {
            qWarning() << "IniFile: cannot read, nothing written" << path << current.status();
            return false;
        }
        const QStringList keys = current.allKeys();
        for (const QString &key : keys)
            all.insert(key, current.value(key));
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        all.insert(normalizedKey(it.key()), it.value());
    return replaceFileAtomically(path, iniText(all, codec));
}

bool setValue(const QString &path, const QString &key, const QVariant &value, const char *codecName)
{
    return setValues(path, QVariantMap{{key, value}}, codecName);
}

} // namespace IniFile
