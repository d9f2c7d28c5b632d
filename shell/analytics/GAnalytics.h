#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Usage events sent to the analytics collector (Measurement Protocol, version 1).
// Callers in any thread only queue hits; the GUI thread posts them one at a time.
// Hits carry an anonymous client id and user id of their own, never account data.
// No QML parser-status side: the program has no QML to create one, and linking the QML
// runtime for it cost every start about 4 ms and 1.3 MB of resident memory.
class GAnalytics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LogLevel logLevel READ logLevel WRITE setLogLevel NOTIFY logLevelChanged)
    Q_PROPERTY(QString viewportSize READ viewportSize WRITE setViewportSize NOTIFY viewportSizeChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString trackingID READ trackingID WRITE setTrackingID NOTIFY trackingIDChanged)
    Q_PROPERTY(QString userID READ userID WRITE setUserID NOTIFY userIDChanged)
    Q_PROPERTY(int sendInterval READ sendInterval WRITE setSendInterval NOTIFY sendIntervalChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)

public:
    enum LogLevel { Debug = 0, Info = 1, Error = 2 };
    Q_ENUM(LogLevel)

    class Private;

    explicit GAnalytics(QObject *parent = nullptr);
    ~GAnalytics() override;

    static GAnalytics *instance();

    LogLevel logLevel() const;
    void setLogLevel(LogLevel level);
    QString viewportSize() const;
    void setViewportSize(const QString &size);
    QString language() const;
    void setLanguage(const QString &language);
    QString trackingID() const;
    void setTrackingID(const QString &id);
    QString userID();
    void setUserID(const QString &id);
    int sendInterval() const;
    void setSendInterval(int msec);
    bool isSending() const;

    // For tests: the queue and the sender.
    Private *privatePart() const { return d; }

public slots:
    void sendEvent(const QString &category, const QString &action, const QString &label = QString(),
                   const QVariant &value = QVariant(), const QVariantMap &customValues = QVariantMap());
    void sendUIEvent(const QString &action, const QString &label, const QString &screenName);
    void sendOperationEvent(const QString &action, const QString &label, const QString &forhead);
    void sendPageView(const QString &pageName, const QVariantMap &customValues = QVariantMap());
    void sendException(const QString &exceptionDescription, bool exceptionFatal = false,
                       const QVariantMap &customValues = QVariantMap());
    void startSession();
    void endSession();

signals:
    void logLevelChanged();
    void viewportSizeChanged();
    void languageChanged();
    void trackingIDChanged();
    void userIDChanged();
    void sendIntervalChanged();
    void isSendingChanged(bool isSending);

private:
    friend class Private;
    Private *d; // Qt child
};
