#pragma once

// Start-up of the macro library, called once by the main window before it builds its pages:
// registers the types the library's signals carry (queued connections need them) and its
// pictures and style sheets.
//
// The main window then wires, on its page "mMacroView" (a KMacroView, page 2):
//   MouseMacroControl::sig_macroFileChange -> KMacroView::slotReloadView
//   KMacroView::sigJumpToSharePage(ItemType) -> MainWindow::slot_showShareCenter
// and builds a KeySettingDialog per button click (see KeySettingDialog.h).
void registerMacroLibrary();
