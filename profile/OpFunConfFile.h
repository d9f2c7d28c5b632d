#pragma once

#include "profile/OperateIni.h"

#include <QObject>

// Function settings of five buttons, group SET of "system/system.ini". A stored value reads
// "name-index-tag"; the properties hand it out as a small JSON text.
class OpFunConfFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString GetMidKeyVal READ GetMidKeyVal)
    Q_PROPERTY(QString GetMidWheelVal READ GetMidWheelVal)
    Q_PROPERTY(QString GetSideDownkeyVal READ GetSideDownkeyVal)
    Q_PROPERTY(QString GetSideUpkeyVal READ GetSideUpkeyVal)
    Q_PROPERTY(QString GetSideWheel READ GetSideWheel)
public:
    explicit OpFunConfFile(QObject *parent = nullptr);

    Q_INVOKABLE void SetMidKeyVal(const QString &val);
    Q_INVOKABLE void SetMidWheelVal(const QString &val);
    Q_INVOKABLE void SetSideDownkeyVal(const QString &val);
    Q_INVOKABLE void SetSideUpkeyVal(const QString &val);
    Q_INVOKABLE void SetSideWheel(const QString &val);
    Q_INVOKABLE void SetDefault();

    QString GetMidKeyVal() const;
    QString GetMidWheelVal() const;
    QString GetSideDownkeyVal() const;
    QString GetSideUpkeyVal() const;
    QString GetSideWheel() const;

    static QString formatFunctionValue(const QString &text);

private:
    void openSystemIni();
    QString formatted(const char *key) const;

    OperateIni m_ini;
};
