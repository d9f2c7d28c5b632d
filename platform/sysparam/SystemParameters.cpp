/*
 * Keeps the pointer speed and wheel lines in a small key=value file. Every get reads the file
 * afresh. Every set reads it, changes one value and rewrites the whole file atomically, so the
 * other value survives. One process-wide mutex wraps each read or read-modify-write, so two
 * setters in this process cannot lose each other's change. After saving, setMouseSpeed also hands
 * the speed to the desktop, outside the lock, so a slow desktop tool does not hold up other
 * callers.
 */
#include "platform/sysparam/SystemParameters.h"

#include "platform/AtomicFile.h"
#include "platform/sysparam/DesktopPointerSettings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace SystemParameters {

namespace {

const QByteArray kSpeedKey = QByteArrayLiteral("MouseSpeed");
const QByteArray kWheelKey = QByteArrayLiteral("WheelScrollLines");

// Starts at the defaults, so a missing file or a bad line leaves them in place.
struct Values {
    int speed = kDefaultMouseSpeed;
    UINT wheelLines = kDefaultWheelScrollLines;
};

QMutex &fileMutex()
{
    // Function-local static: built on first use and shared by every call in the process.
    static QMutex mutex;
    return mutex;
}

bool isValidSpeed(int speed)
{
    return speed >= kMinMouseSpeed && speed <= kMaxMouseSpeed;
}

bool isValidWheelLines(UINT lines)
{
    return lines == kWheelPageScroll || (lines >= 1 && lines <= kMaxWheelScrollLines);
}

// "key=value" lines; anything unreadable or out of range keeps the default.
Values readValues()
{
    Values values;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return values;
    // Only the first 4096 bytes count. The "[Mouse]" header has no '=' and is skipped. A key given
    // twice keeps its last valid value.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    for (const QByteArray &line : lines) {
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        bool ok = false;
        const qlonglong number = line.mid(eq + 1).trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        // number == int(number) rejects values that only wrap into range: 4294967306 truncates to
        // 10, which isValidSpeed accepts, but the comparison fails. For wheel lines, -1 becomes
        // UINT all bits set, which is kWheelPageScroll; 0 and other negatives are rejected.
        if (key == kSpeedKey && isValidSpeed(int(number)) && number == int(number))
            values.speed = int(number);
        // Stored signed, so one screen per notch reads as -1 in the file.
        else if (key == kWheelKey && number >= -1 && number <= qlonglong(kMaxWheelScrollLines)
                 && isValidWheelLines(UINT(number)))
            values.wheelLines = UINT(number);
    }
    return values;
}

bool writeValues(const Values &values)
{
    const QString path = filePath();
    // Creates the folder on the first save; a folder that already exists is no failure.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning() << "SystemParameters: cannot create the folder of" << path;
        return false;
    }
    // qint32 turns kWheelPageScroll into -1 in the file, which readValues maps back.
    const QByteArray content = "[Mouse]\n" + kSpeedKey + '=' + QByteArray::number(values.speed) + '\n'
                               + kWheelKey + '=' + QByteArray::number(qint32(values.wheelLines)) + '\n';
    if (!replaceFileAtomically(path, content)) {
        qWarning() << "SystemParameters: cannot write" << path;
        return false;
    }
    return true;
}

} // namespace

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/CorvoDriver/SystemParameters.ini");
}

BOOL getMouseSpeed(int *speed)
{
    // A null pointer returns FALSE without touching the file.
    if (!speed)
        return FALSE;
    QMutexLocker lock(&fileMutex());
    *speed = readValues().speed;
    return TRUE;
}

BOOL getWheelScrollLines(UINT *lines)
{
    if (!lines)
        return FALSE;
    QMutexLocker lock(&fileMutex());
    *lines = readValues().wheelLines;
    return TRUE;
}

BOOL setMouseSpeed(int speed)
{
    // Checked before the lock and the file, so a rejected value leaves the saved values as they
    // were.
    if (!isValidSpeed(speed)) {
        qWarning() << "SystemParameters: pointer speed" << speed << "is outside" << kMinMouseSpeed << "to"
                   << kMaxMouseSpeed;
        return FALSE;
    }
    {
        QMutexLocker lock(&fileMutex());
        // Read first so the saved wheel value is kept in the rewrite.
        Values values = readValues();
        values.speed = speed;
        if (!writeValues(values))
            return FALSE;
    }
    // Runs after the lock is released; TRUE is returned whether or not the desktop takes the
    // speed, since the saved value stands.
    DesktopPointerSettings::applyMouseSpeed(speed);
    return TRUE;
}

BOOL setWheelScrollLines(UINT lines)
{
    if (!isValidWheelLines(lines)) {
        qWarning() << "SystemParameters: wheel lines" << lines << "are outside 1 to" << kMaxWheelScrollLines;
        return FALSE;
    }
    QMutexLocker lock(&fileMutex());
    Values values = readValues();
    values.wheelLines = lines;
    // No desktop takes wheel lines through a standard interface: the saved value is all.
    return writeValues(values) ? TRUE : FALSE;
}

} // namespace SystemParameters
