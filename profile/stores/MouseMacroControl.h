#pragma once

#include "profile/TransferModel.h"
#include "profile/stores/SharingSeam.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class SharedItemPublisher;

// Publishes macros of the local library and stores shared macros in "默认文件夹".
// GUI thread only; the macro files it writes are written under JsonHandle::fileMutex(), the
// lock of every configuration and macro file.
class MouseMacroControl : public QObject
{
    Q_OBJECT

public:
    static MouseMacroControl *instance();
    ~MouseMacroControl() override;

    void shareMacroFile(const QString &path);
    // Sharing-center dialogs; each returns whether a dialog was shown.
    bool showMacroShareDialog(TransferModel item);
    bool showSharedMacroInfo(TransferModel item);
    void uploadSharedMacro(TransferModel item);
    void downloadSharedMacro(TransferModel item);

    // Test-only: time after which a silent service counts as a failed request.
    void setRequestTimeoutForTesting(int msec);

    // Candidate names tried in the default folder: the name itself, then with 2 to 98 appended.
    static constexpr int MaxNameNumber = 98;

signals:
    void sig_macroFileChange();

private:
    MouseMacroControl();

    void onMacroDownloaded(bool ok, const QString &message, const TransferModel &item,
                           QByteArray data);

    std::unique_ptr<SharedItemPublisher> m_publisher;
    SeamRequest<SharedFileDownload> m_downloadFile{&SharingSeam::createDownload, "macro download"};
};

// "Name" of a macro file; empty when it has none or is not a JSON object.
QString getMacroName(const QString &path);

// Drops the cursor-position events of a macro file while a Corvo mouse is the current type,
// which cannot play them; other types and text that is not a JSON object are left as they are.
void removeCoordinateMacroEvents(QByteArray &contents);
