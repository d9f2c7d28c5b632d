#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class FileDownloader;
class LastVersion;
class QThread;

namespace Ui {
class SupportWidget;
}

// Page "支持": program and firmware versions, the firmware check against the service, the
// download of newer firmware into the update folders, factory reset and the web-site link.
class SupportWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SupportWidget(QWidget *parent = nullptr);
    ~SupportWidget() override;

    // Where a downloaded firmware of `mouseType` is kept; empty for a type without a model word.
    static QString firmwareDestination(int mouseType);

signals:
    void sig_ShowWarningWidgetOnSupportWidget(int type);
    void sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget(int type, QString message);
    void sig_closeUpdateWidget();
    void sig_CheckLastFirmVersion(QString);
    void sig_ShowUpdateWidget(bool isChangeable, bool isLocalUpdateState, int mouseType, bool isUpdateNow);
    void sig_CheckSoftwareIsLastVersion();

public slots:
    void setVersionNumber(int versionNumber);
    void slot_StartUpdateFirmWare();

private slots:
    void on_CheckUpdateButton_clicked();
    void slot_LastVersionRet(int rCode, QString rMsg, QString version, QString path, QString versionDate);
    void slot_saveFile();
    void on_OfficialWebsiteButton_clicked();
    void on_ResetToOriginalButton_clicked();
    void on_CheckSoftwareUpdateButton_clicked();

private:
    void failDownload(const QString &why);

    std::unique_ptr<Ui::SupportWidget> ui;
    LastVersion *m_lastVersion = nullptr; // lives in m_versionThread; deleted when it ends
    QThread *m_versionThread = nullptr;
    std::unique_ptr<FileDownloader> m_downloader;
    int m_firmwareVersionNumber = 0;
    QString m_firmwareDownloadPath;
    QString m_firmwareVersionDate;
    QString m_cloudUpdateFolder;
};
