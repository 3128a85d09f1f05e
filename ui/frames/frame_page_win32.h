// The palette's frame page (dialog 1547): the current frame's name, sizes,
// scale, quality factor, screen ruling, resolution and data size, and the
// scan-type, filter and settings combos. Until the floating palette hosts
// its pages, whoever creates the page gives it a parent.
#pragma once

#include <windows.h>

#include <string>

#include "frames/panel_bounds.h"
#include "state/data_source_state.h"

enum : int {
  kFramePageTemplate = 1547,
  kFilterCombo = 1032,
  kScanTypeCombo = 1033,
  kSettingsCombo = 1034,
  kImageTypeCombo = 1045,
};

// The page while it exists (gPaletteFramePage), as a window.
inline HWND PaletteFramePage() { return static_cast<HWND>(gPaletteFramePage); }

// Creates the page as a child of the parent and fills it; null when it cannot.
HWND CreateFramePage(HWND parent);
// The frame panel shows the current frame through the palette's frame page
// whenever that page exists.
void InstallFramePageView();
INT_PTR CALLBACK FramePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// A pending typed value whose time has come: the field and those that
// depend on it show what the frame now holds (the value as limited) and the
// edit is no longer pending. False while field updates are suspended.
bool ApplyFieldEdit(HWND page, uint16_t id);

// The first fill of the panel's pages that exist; the main window runs its
// own share (caption and layout) before it.
void InitFramePanel();
// The scan-type, filter, settings and image-type combos of the page.
void FillImageCombos(HWND page);

// The combos of the page.
void FillScanTypeCombo(HWND page);
void FillFilterCombo(HWND page);
// The settings records of the application store, then "Löschen..." and
// "Speichern"; the record that equals the current frame is selected, else the last item.
void FillSettingsComboWithCommands(HWND page);
void FillSettingsComboOfPanel(HWND page);
// The tone tools' subjects, the frame's image type selected.
void FillImageTypeCombo(HWND page);
// The frame keeps its image type while its tone blocks still hold what that
// type's automatic adjustment set; otherwise it takes type 0. The combo shows it.
void SyncImageTypeCombo(HWND page);
// The page shows the current frame's fields again, when it exists.
void RefreshFramePage();

// For the windows that edit the frame's output beside the page (the guided
// palette's output size dialog): an edit field's number, a frame's output
// width or height in the size unit as the page shows it, and the page's
// handlers for a typed output size (width or height) and screen ruling
// (unitFactor: ruling units per inch). The handlers return whether the typed
// value was limited, so that the field stays pending.
TypedNumber ReadFieldNumber(HWND dialog, int id);
std::string OutputSizeText(const FrameRecord& frame, bool width);
bool ApplyOutputSizeField(FrameRecord* frame, bool width, TypedNumber typed);
bool ApplyScreenRulingField(FrameRecord* frame, TypedNumber typed, double unitFactor);

// Selects the filter of that kind in the page's filter combo as a user's choice does.
void ChooseFilterKind(HWND page, uint32_t kind);
