#pragma once

#include <QObject>
#include <QString>

// One ini file opened by path; every read and write goes to the file on disk (IniFile).
class OperateIni : public QObject
{
    Q_OBJECT
public:
    explicit OperateIni(QObject *parent = nullptr);

    void Open(const QString &path);
    // "key error or unInit obj" before Open, "NULL" for an absent key, else the stored text.
    QString GetValue(const QString &key) const;
    // False (and the file unchanged) when the text could not be written.
    bool SetValue(const QString &key, const QString &text);

    static QString notOpenText();
    static QString absentText();

private:
    QString m_path;
};
