#include "profile/OpFunConfFile.h"

#include "profile/SystemIniPath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

constexpr const char *kSetKeys[] = {
    "/SET/Mid_key",
    "/SET/Mid_wheel",
    "/SET/Side_downkey",
    "/SET/Side_upkey",
    "/SET/Side_wheel",
};

// The text as a JSON string literal, quotes included.
QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

OpFunConfFile::OpFunConfFile(QObject *parent)
    : QObject(parent)
{
    openSystemIni();
}

void OpFunConfFile::openSystemIni()
{
    m_ini.Open(systemIniPath());
}

QString OpFunConfFile::formatFunctionValue(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return QString();
    // These values come from the service: name and tag are escaped so that no quote or
    // backslash in them can break the object. The index goes in unquoted as stored; only
    // digits (or nothing, which old files hold) may stand there, anything else would let
    // the service splice its own members into the text, so it gives the empty text.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (!digits.match(parts.at(1)).hasMatch())
        return QString();
    return QStringLiteral("{\"name\":") + jsonString(parts.at(0)) + QStringLiteral(",\"index\":") + parts.at(1)
           + QStringLiteral(",\"tag\":") + jsonString(parts.at(2)) + QLatin1Char('}');
}

QString OpFunConfFile::formatted(const char *key) const
{
    return formatFunctionValue(m_ini.GetValue(QLatin1String(key)));
}

void OpFunConfFile::SetMidKeyVal(const QString &val) { m_ini.SetValue(QLatin1String(kSetKeys[0]), val); }
void OpFunConfFile::SetMidWheelVal(const QString &val) { m_ini.SetValue(QLatin1String(kSetKeys[1]), val); }
void OpFunConfFile::SetSideDownkeyVal(const QString &val) { m_ini.SetValue(QLatin1String(kSetKeys[2]), val); }
void OpFunConfFile::SetSideUpkeyVal(const QString &val) { m_ini.SetValue(QLatin1String(kSetKeys[3]), val); }
void OpFunConfFile::SetSideWheel(const QString &val) { m_ini.SetValue(QLatin1String(kSetKeys[4]), val); }

void OpFunConfFile::SetDefault()
{
    for (const char *key : kSetKeys)
        m_ini.SetValue(QLatin1String(key), QString());
}

QString OpFunConfFile::GetMidKeyVal() const { return formatted(kSetKeys[0]); }
QString OpFunConfFile::GetMidWheelVal() const { return formatted(kSetKeys[1]); }
QString OpFunConfFile::GetSideDownkeyVal() const { return formatted(kSetKeys[2]); }
QString OpFunConfFile::GetSideUpkeyVal() const { return formatted(kSetKeys[3]); }
QString OpFunConfFile::GetSideWheel() const { return formatted(kSetKeys[4]); }
