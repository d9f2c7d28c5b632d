#include "profile/OperateIni.h"

#include "profile/IniFile.h"

#include <QSettings>

namespace {
const char IniCodec[] = "UTF-8";
} // namespace

OperateIni::OperateIni(QObject *parent)
    : QObject(parent)
{
}

OperateIni::~OperateIni()
{
    release();
}

QString OperateIni::notOpenText()
{
    return QStringLiteral("key error or unInit obj");
}

QString OperateIni::absentText()
{
    return QStringLiteral("NULL");
}

void OperateIni::release()
{
    if (!m_settings)
        return;
    // Changes never wait in it (SetValue writes the file itself); the deferred delete only
    // releases it.
    m_settings->deleteLater();
    m_settings = nullptr;
}

void OperateIni::Open(const QString &path)
{
    release();
    m_settings = new QSettings(path, QSettings::IniFormat); // released through release()
    m_settings->setIniCodec(IniCodec);
}

QString OperateIni::GetValue(const QString &key) const
{
    if (!m_settings)
        return notOpenText();
    if (!m_settings->contains(key))
        return absentText();
    return m_settings->value(key).toString();
}

bool OperateIni::SetValue(const QString &key, const QString &text)
{
    if (!m_settings)
        return false;
    const bool written = IniFile::setValue(m_settings->fileName(), key, text, IniCodec);
    // Reads the file again, so this object and every other on it see the new value.
    m_settings->sync();
    return written;
}
