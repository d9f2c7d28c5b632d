#pragma once

class GSMViewSharedCenter;
class GSMViewSmartConfig;
class GSMViewTraditionConfig;
class QObject;

// The sharing center's widgets on the main window's form.
struct SharingCenterViews {
    GSMViewSharedCenter *sharePage = nullptr;              // "mSharePage", page 3 of the stack
    GSMViewSmartConfig *smartConfigView = nullptr;         // "mSmartConfigView"
    GSMViewTraditionConfig *traditionConfigView = nullptr; // "mTraditionConfigView"
};

// The main window's start-up of the sharing center, called from its constructor after the
// device-missing overlay is up: hides both configuration panels and makes the window's
// connections of the sharing center (the window has the page fetch the shared configuration
// lists once it has painted):
//   bottom bar  sig_shareWidgetStatusChange(bool)        -> window slot_shareWidgetStatusChange(bool)
//   own list    sig_hotShareButtonClicked(ItemType)      -> window slot_showShareCenter(ItemType)
//   own list    sig_itemClicked(TransferModel)           -> window slot_itemClicked(TransferModel)
// False, with a log line, when a widget is missing or the window lacks one of those slots.
bool registerSharingCenter(QObject *window, QObject *bottomWidget, const SharingCenterViews &views);
