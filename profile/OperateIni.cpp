/*
 * Wraps IniFile: Open only stores a path. Each GetValue or SetValue passes that path and a UTF-8
 * codec to IniFile, and fixed texts come back when there is no path or the key is absent.
 */
#include "profile/OperateIni.h"

#include "platform/ini/IniFile.h"

namespace {
const char IniCodec[] = "UTF-8";
} // namespace

OperateIni::OperateIni(QObject *parent)
    : QObject(parent)
{
}

QString OperateIni::notOpenText()
{
    return QStringLiteral("key error or unInit obj");
}

QString OperateIni::absentText()
{
    return QStringLiteral("NULL");
}

void OperateIni::Open(const QString &path)
{
    m_path = path;
}

QString OperateIni::GetValue(const QString &key) const
{
    // An empty path, whether Open was never called or was given an empty text, gives the not-open
    // text without reading.
    if (m_path.isEmpty())
        return notOpenText();
    const QVariant value = IniFile::value(m_path, key, absentText(), IniCodec);
    return value.toString();
}

bool OperateIni::SetValue(const QString &key, const QString &text)
{
    if (m_path.isEmpty())
        return false;
    return IniFile::setValue(m_path, key, text, IniCodec);
}
