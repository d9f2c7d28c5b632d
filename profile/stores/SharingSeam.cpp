/*
 * Keeps the process's one sharing seam and sends dialog requests through it. install swaps in a
 * new seam and returns the old one, and require logs a refusal when none is set. openDialog builds
 * that log text from the dialog's name and the item's configuration name before asking the seam to
 * run the dialog.
 */
#include "profile/stores/SharingSeam.h"

#include "profile/DebugLog.h"

#include <atomic>

namespace {
// Atomic, so install and the lookups always see a whole pointer; the seam is only pointed to here,
// never deleted.
std::atomic<SharingSeam *> g_seam{nullptr};
}

const char *sharingDialogName(SharingDialog dialog)
{
    switch (dialog) {
    case SharingDialog::TraditionShare: return "GSMDialogTraditionShare";
    case SharingDialog::SmartShared: return "GSMDialogSmartShared";
    case SharingDialog::SmartInfo: return "GSMDialogSmartInfo";
    case SharingDialog::TraditionInfo: return "GSMDialogTraditionInfo";
    case SharingDialog::MacroShared: return "GSMDialogMacroShared";
    case SharingDialog::MacroInfo: return "GSMDialogMacroInfo";
    case SharingDialog::OLEDShared: return "GSMDialogOLEDShared";
    case SharingDialog::OLEDShared2: return "GSMDialogOLEDShared2";
    case SharingDialog::OLEDPreview: return "GSMDialogOLEDPreview";
    case SharingDialog::OLEDPreview2: return "GSMDialogOLEDPreview2";
    }
    // The switch has no default, so this is reached only for a value outside the listed
    // enumerators.
    return "dialog";
}

SharingSeam *SharingSeam::install(SharingSeam *seam)
{
    return g_seam.exchange(seam);
}

SharingSeam *SharingSeam::installed()
{
    return g_seam.load();
}

SharingSeam *SharingSeam::require(const QString &what)
{
    SharingSeam *seam = g_seam.load();
    if (!seam)
        debugLog(QStringLiteral("error : no sharing service installed, refused: ") + what);
    return seam;
}

bool SharingSeam::openDialog(SharingDialog dialog, const TransferModel &item)
{
    SharingSeam *seam = require(QLatin1String(sharingDialogName(dialog)) + QLatin1Char(' ') + item.configName);
    return seam && seam->execDialog(dialog, item);
}
