// The options dialog (template 345, "Voreinstellungen"): the data source's
// standing preferences on four tabbed pages, edited in place in the frame
// state area and restored from copies on Abbruch and Reset.
#pragma once

#include <windows.h>

#include <string>

// What only the opener knows: whether the host takes CMYK images by memory
// transfer, how the main window shows the applied options (its caption,
// tool strip and palette buttons), and how the palette shows its zoom button
// (1060) released when a new prescan ends the zoom; null when nothing beyond
// the panel shows them.
struct OptionsDialogCaller {
  bool hostTakesCmykMemory = false;
  void (*refreshMainWindow)() = nullptr;
  void (*releaseZoomButton)() = nullptr;
};

// Runs the dialog modally, owned by the owner (the palette); nothing while it is open.
void RunOptionsDialog(HWND owner, const OptionsDialogCaller& caller);
// true when every profile the chosen colour-management modes need is set;
// otherwise the message naming what is missing (caption "Fehler") and false.
bool CheckColorManagementSettings(HWND owner);
// Asks whether to prescan now; Yes ends the zoom (releaseZoomButton, when
// given, shows it) and posts the prescan command to the main window. True
// when it was posted.
bool AskPrescanNow(HWND owner, void (*releaseZoomButton)());
// After the default settings record (defaults +1832) changed since the last
// apply: the default frame and the current frame (keeping its rectangle)
// start again from it, and the tone tools and the panel follow.
void ApplyDefaultSettingsChange();
