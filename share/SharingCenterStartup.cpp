/*
 * Joins the sharing center to the main window at start-up. It first checks that all five objects
 * are present, then hides both configuration panels. It then makes three string-named signal-slot
 * connections and returns false if any object is missing or any connection fails.
 */
#include "share/SharingCenterStartup.h"

#include "share/GSMViewSharedCenter.h"
#include "share/GSMViewSmartConfig.h"
#include "share/GSMViewTraditionConfig.h"

#include <QDebug>

bool registerSharingCenter(QObject *window, QObject *bottomWidget, const SharingCenterViews &views)
{
    // Any null stops the function before anything is hidden or connected.
    if (!window || !bottomWidget || !views.sharePage || !views.smartConfigView || !views.traditionConfigView) {
        qWarning() << "registerSharingCenter: a widget of the sharing center is missing";
        return false;
    }
    views.smartConfigView->hide();
    views.traditionConfigView->hide();

    // The window's slots live above this library, so they are named rather than typed.
    bool connected = true;
    // Because of &=, the remaining connections are still tried after one fails, and the ones
    // already made stay in place; the panels are already hidden either way.
    connected &= bool(QObject::connect(bottomWidget, SIGNAL(sig_shareWidgetStatusChange(bool)), window,
                                       SLOT(slot_shareWidgetStatusChange(bool))));
    connected &= bool(QObject::connect(views.traditionConfigView, SIGNAL(sig_hotShareButtonClicked(ItemType)),
                                       window, SLOT(slot_showShareCenter(ItemType))));
    connected &= bool(QObject::connect(views.traditionConfigView, SIGNAL(sig_itemClicked(TransferModel)), window,
                                       SLOT(slot_itemClicked(TransferModel))));
    if (!connected)
        qWarning() << "registerSharingCenter: the window lacks a slot of the sharing center";
    return connected;
}
