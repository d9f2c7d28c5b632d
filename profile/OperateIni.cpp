#include "profile/OperateIni.h"

#include <QSettings>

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
    // Flush now: the deferred delete never runs in a thread without an event loop, and the
    // changes would be lost with it.
    m_settings->sync();
    m_settings->deleteLater();
    m_settings = nullptr;
}

void OperateIni::Open(const QString &path)
{
    release();
    m_settings = new QSettings(path, QSettings::IniFormat); // released through release()
    m_settings->setIniCodec("UTF-8");
}

QString OperateIni::GetValue(const QString &key) const
{
    if (!m_settings)
        return notOpenText();
    if (!m_settings->contains(key))
        return absentText();
    return m_settings->value(key).toString();
}

void OperateIni::SetValue(const QString &key, const QString &text)
{
    if (!m_settings)
        return;
    m_settings->setValue(key, text);
    m_settings->sync();
}
