#pragma once

#include "profile/stores/SharingSeam.h"

class QWidget;

// The stores' sharing seam as the program runs it: the cloud layer's request objects
// (KDownloadFile, KUploadFile, KSetSharedConfig, KAddSharedDownloadCount, KWebImage) and the
// sharing-center dialogs, run modally over the main window.
class SharingCenterSeam : public SharingSeam
{
public:
    std::unique_ptr<SharedFileDownload> createDownload() override;
    std::unique_ptr<SharedFileUpload> createUpload() override;
    std::unique_ptr<SharedItemPublish> createPublish() override;
    std::unique_ptr<SharedDownloadCount> createDownloadCount() override;
    std::unique_ptr<SharedPictureLoader> createPictureLoader() override;
    bool execDialog(SharingDialog dialog, const TransferModel &item) override;
};

// Installs what the layers below need of the sharing center: the seam above for the stores
// and the toast notifier (GSMWidgetTipsCtl) as the notice sink. The application calls it at
// start-up, before any store is used.
void installSharingCenterSeams();

// The parent of the sharing-center dialogs: the first top-level widget that is a main
// window, or none.
QWidget *getMainWindow();
