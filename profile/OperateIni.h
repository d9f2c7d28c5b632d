#pragma once

#include <QObject>
#include <QString>

class QSettings;

// Thin wrapper around one ini-format settings object.
class OperateIni : public QObject
{
    Q_OBJECT
public:
    explicit OperateIni(QObject *parent = nullptr);
    ~OperateIni() override;

    void Open(const QString &path);
    // "key error or unInit obj" before Open, "NULL" for an absent key, else the stored text.
    QString GetValue(const QString &key) const;
    // False (and the file unchanged) when the text could not be written.
    bool SetValue(const QString &key, const QString &text);

    static QString notOpenText();
    static QString absentText();

private:
    void release();

    QSettings *m_settings = nullptr;
};
