/*
 * Runs the densitometer panel, either docked as a palette tab or inside a floating window of its
 * own. CreateDensitometer picks the place, and PanelInit then subclasses two controls, loads the
 * images and, when floating, measures the window. Clicks arrive in PanelCommand, which changes the
 * model, the shown ink, the conversion view or the frame's orientation and redraws what depends on
 * it. The panel's handle and resources are globals, set during WM_INITDIALOG and cleared during
 * WM_DESTROY, so creation and destruction must stay paired.
 */
#include "ui/main/win32/densitometer_panel_win32.h"

#include <commctrl.h>

#include "color/color_profile_set.h"
#include "color/output_colour_space.h"
#include "foundation/log/module_string.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "frames/frame_panel.h"
#include "frames/param_snapshot.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/floating_palette.h"
#include "ui/main/main_commands.h"
#include "ui/main/palette_info.h"
#include "ui/main/win32/floating_palette_win32.h"
#include "ui/main/win32/main_caption_win32.h"
#include "ui/main/win32/palette_pages_win32.h"
#include "ui/main/win32/tool_bitmaps_win32.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"

namespace {

constexpr int kDensitometerTab = 2;
constexpr uint32_t kDensitometerTabString = 2202;  // "Densitometer"
constexpr int kWindowSlot = 22;
constexpr UINT_PTR kHintTimer = 5011;
constexpr UINT kHintMs = 250;
constexpr int kNavigator = 1055;
constexpr int kConversionButton = 1107;
constexpr int kMirrorVertical = 1207, kTurn = 1208, kMirrorHorizontal = 1209, kNavigatorSwitch = 1210;
constexpr int kOrientationButtons[] = {kMirrorVertical, kTurn, kMirrorHorizontal, kNavigatorSwitch};
constexpr int kModelCount = 7;

// The output-conversion images (on, off).
constexpr int kConversionOnBitmap = 323, kConversionOffBitmap = 1093;

// The window the panel floats in, its first height and the readout's row pitch.
struct FloatingWindow {
  HWND window = nullptr;
  // Both measures are taken once in PanelInit; later heights are computed from them and not from
  // the current height, so repeated model changes do not add up.
  LONG firstHeight = 0;
  LONG rowPitch = 0;
};
FloatingWindow gFloating;

// What the panel replaced and loaded: given back and freed when it goes.
struct PanelResources {
  // The controls' own procedures: they handle all messages but WM_PAINT and are put back before
  // the panel goes.
  WNDPROC navigatorProc = nullptr;
  WNDPROC swatchProc = nullptr;
  HBITMAP conversion[2] = {};  // on, off
};
PanelResources gPanelResources;

HWND Panel() { return static_cast<HWND>(gDensitometerPanel); }
HWND Palette() { return static_cast<HWND>(gPaletteWindow); }
HWND MainDialog() { return static_cast<HWND>(gMainDialog); }
HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

HBITMAP LoadBitmapResource(int id) {
  return static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}

// In screen coordinates, good for differences between two items.
LONG ItemTop(HWND panel, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(panel, id), &r);
  return r.top;
}

// The floating window's height follows the model's rows.
void SizeFloatingWindow() {
  // Docked, there is no window to size.
  if (!gFloating.window) return;
  RECT r;
  GetWindowRect(gFloating.window, &r);
  const LONG height = DensitometerWindowHeight(gFloating.firstHeight, gFloating.rowPitch, gDensitometerModel);
  if (height != r.bottom - r.top)
    SetWindowPos(gFloating.window, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER);
}

// The output-conversion switch applies only while the output is converted.
bool ConversionApplies() {
  const int16_t mode = GetDefault(gDefaults, kDefaultOutputCmsMode);
  // Modes 2 and 5 count, and even then not while the output is plain RGB.
  return (mode == 2 || mode == 5) && !IsOutputRgb();
}

void ShowConversionButton(HWND panel) {
  HWND button = GetDlgItem(panel, kConversionButton);
  SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(gPanelResources.conversion[gOutputConversionView ? 0 : 1]));
  ShowWindow(button, ConversionApplies() ? SW_SHOW : SW_HIDE);
}

void ShowReadoutAgain() {
  ForceReadoutRedraw();
  LayoutReadout(gDensitometerPanel);
  UpdateDensitometerReadout(gDensitometerPanel);
}

void SetModel(uint16_t model) {
  // Wraps around, so stepping on from model 6 gives 7 % 7 = 0.
  gDensitometerModel = model % kModelCount;
  SizeFloatingWindow();
  ShowReadoutAgain();
}

void RedrawNavigator(HWND panel) { InvalidateRect(GetDlgItem(panel, kNavigator), nullptr, TRUE); }

// Controls 1055 and 1102 paint what the readout shows.
LRESULT CALLBACK NavigatorProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CallWindowProcA(gPanelResources.navigatorProc, control, message, wParam, lParam);
  PAINTSTRUCT paint;
  // BeginPaint validates the area and EndPaint closes the painting before PaintNavigator draws;
  // the rectangle stays readable in the structure and is passed on, the device context is not.
  BeginPaint(control, &paint);
  FillRect(paint.hdc, &paint.rcPaint, GetSysColorBrush(COLOR_3DFACE));
  EndPaint(control, &paint);
  const WinRect area{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom};
  PaintNavigator(&area);
  return 0;
}

LRESULT CALLBACK SwatchProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CallWindowProcA(gPanelResources.swatchProc, control, message, wParam, lParam);
  PAINTSTRUCT paint;
  // This empty pair only validates the control. Without it Windows would keep sending WM_PAINT.
  BeginPaint(control, &paint);
  EndPaint(control, &paint);
  HWND panel = GetParent(control);
  PaintReadoutSwatch(panel);
  RECT r;
  GetWindowRect(control, &r);
  // A null source window means screen coordinates; the rectangle is converted as two points into
  // the panel's client area.
  MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
  HDC dc = GetDC(panel);
  // The edge lies 2 pixels outside the control, so it is drawn with the panel's device context;
  // the control's own would clip it away.
  RECT frame = {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  ReleaseDC(panel, dc);
  return 0;
}

// Returns the procedure that was in place before, so the same call serves to install and to
// restore.
WNDPROC Subclass(HWND panel, int id, WNDPROC proc) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(GetDlgItem(panel, id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

void PanelInit(HWND panel) {
  gDensitometerPanel = panel;
  UpdateOrientationButtons(panel);
  gPanelResources.conversion[0] = LoadBitmapResource(kConversionOnBitmap);
  gPanelResources.conversion[1] = LoadBitmapResource(kConversionOffBitmap);
  gPanelResources.navigatorProc = Subclass(panel, kNavigator, NavigatorProc);
  gPanelResources.swatchProc = Subclass(panel, kReadoutSwatch, SwatchProc);
  // The switch is about to be hidden in this case, and a view left on could not be turned off with
  // it.
  if (!ConversionApplies() && gOutputConversionView) {
    gOutputConversionView = 0;
    SetMainCaption();
  }
  ShowConversionButton(panel);
  ShowWindow(GetDlgItem(panel, kReadoutGamutMark), SW_HIDE);
  AddDialogTooltips(kDensitometerPanelTemplate, panel);
  LayoutReadout(panel);
  // Relies on CreateDensitometer storing the window before it creates the panel. A docked panel
  // gets neither sizing nor the hint timer.
  if (gFloating.window) {
    RECT r;
    GetWindowRect(gFloating.window, &r);
    gFloating.firstHeight = r.bottom - r.top;
    // The distance between the third and fourth label is taken as the pitch of all rows.
    gFloating.rowPitch = ItemTop(panel, kReadoutFirstLabel + 3) - ItemTop(panel, kReadoutFirstLabel + 2);
    SizeFloatingWindow();
    SetTimer(panel, kHintTimer, kHintMs, nullptr);
  }
}

// WM_DESTROY reaches a parent before its children, so the controls still exist here and can be
// restored and relieved of their images.
void PanelDestroy(HWND panel) {
  RemoveDialogTooltips(kDensitometerPanelTemplate, panel);
  // For a docked panel no such timer exists and the call merely fails.
  KillTimer(panel, kHintTimer);
  if (gPanelResources.navigatorProc) Subclass(panel, kNavigator, gPanelResources.navigatorProc);
  if (gPanelResources.swatchProc) Subclass(panel, kReadoutSwatch, gPanelResources.swatchProc);
  // Neither the buttons nor the statics free the images they show.
  DropButtonImages(panel, kOrientationButtons, sizeof kOrientationButtons / sizeof kOrientationButtons[0]);
  // Detached first, so that the button does not hold a bitmap deleted on the next line.
  SendDlgItemMessageA(panel, kConversionButton, BM_SETIMAGE, IMAGE_BITMAP, 0);
  for (HBITMAP image : gPanelResources.conversion) DeleteObject(image);
  gPanelResources = PanelResources{};
  // When the floating window is destroyed, its own WM_DESTROY comes first and has already cleared
  // the handle. The comparison also spares the handle of another panel.
  if (gDensitometerPanel == panel) gDensitometerPanel = nullptr;
}

// A single click on a CMYK row shows that ink alone; the sum or a double click shows all.
void ShowSeparation(HWND panel, int id, int code) {
  if (gDensitometerModel != kReadoutCmyk) return;
  const bool all = id == kReadoutAllChannels || code == STN_DBLCLK;
  // The third label gives channel 2. A double click sends STN_CLICKED before STN_DBLCLK, so the
  // single ink is selected first and then replaced by all.
  gColorProfileSet.proofChannel = all ? kProofAllInks : static_cast<uint16_t>(id - kReadoutFirstLabel);
  SetMainCaption();
  RedrawMainPreview();
  RedrawNavigator(panel);
}

void TurnFrame(HWND panel, int id) {
  FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  // Taken before the change, so that the snapshot holds the old orientation.
  SaveParamSnapshot();
  if (id == kMirrorVertical) frame->mirrorV = !frame->mirrorV;
  if (id == kMirrorHorizontal) frame->mirrorH = !frame->mirrorH;
  // With Shift the turn goes backwards: adding 3 modulo 4 takes 1 to 0 and 0 to 3 without a
  // negative value.
  if (id == kTurn) frame->quarterTurns = static_cast<uint16_t>((frame->quarterTurns + (IsKeyDown(VK_SHIFT) ? 3 : 1)) % 4);
  ShowFrameOrientation(MainDialog());
  RedrawNavigator(panel);
}

void PanelCommand(HWND panel, int id, int code) {
  switch (id) {
    case kReadoutModelButton:
    case kReadoutTotalBase:
      SetModel(static_cast<uint16_t>(gDensitometerModel + 1));
      return;
    case kReadoutFirstLabel:
    case kReadoutFirstLabel + 1:
    case kReadoutFirstLabel + 2:
    case kReadoutFirstLabel + 3:
    case kReadoutAllChannels:
      ShowSeparation(panel, id, code);
      return;
    case kConversionButton:
      // The view affects the caption, the preview and the readout, so all three are refreshed
      // along with the button.
      gOutputConversionView = !gOutputConversionView;
      ShowConversionButton(panel);
      SetMainCaption();
      RedrawMainPreview();
      ShowReadoutAgain();
      return;
    case kMirrorVertical:
    case kTurn:
    case kMirrorHorizontal:
      TurnFrame(panel, id);
      return;
    case kNavigatorSwitch:
      gNavigatorShown = !gNavigatorShown;
      ShowFrameOrientation(MainDialog());
      RedrawNavigator(panel);
      TrackCursorForDensitometer();
      return;
    case IDCANCEL:
      // "Freistellen": the panel moves to its other place once this message is done.
      if (Palette()) PostMessageA(Palette(), WM_COMMAND, kPaletteDensitometerPlace, 0);
      return;
    default:
      // Choices from the model menu arrive here, as the first id plus the model number.
      if (id >= kDensitometerModelFirst && id < kDensitometerModelFirst + kModelCount)
        SetModel(static_cast<uint16_t>(id - kDensitometerModelFirst));
      return;
  }
}

}  // namespace

void CreateDensitometer(HWND tabs) {
  HWND palette = GetParent(tabs);
  if (gPaletteInfo.densitometerDocked) {
    char text[64] = "";
    LoadResourceString(GetModuleInstance(), kDensitometerTabString, text, sizeof text);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    SendMessageA(tabs, TCM_INSERTITEMA, kDensitometerTab, reinterpret_cast<LPARAM>(&item));
    // The returned handle is not needed: PanelInit stores it during WM_INITDIALOG.
    CreateDialogParamA(Module(), MAKEINTRESOURCEA(kDensitometerPanelTemplate), palette, DensitometerPanelProc, 0);
    return;
  }
  // An owned window stays above its owner, so the main dialog is preferred and the palette serves
  // when there is none.
  HWND owner = gMainDialog ? static_cast<HWND>(gMainDialog) : palette;
  // Must be stored before the panel is created below, because PanelInit reads it to tell floating
  // from docked.
  gFloating.window =
      CreateDialogParamA(Module(), MAKEINTRESOURCEA(kDensitometerWindowTemplate), owner, DensitometerWindowProc, 0);
  if (!gFloating.window) return;
  HWND panel = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kDensitometerPanelTemplate), gFloating.window,
                                  DensitometerPanelProc, 0);
  if (panel) ShowWindow(panel, SW_SHOW);
  ShowWindow(gFloating.window, SW_SHOW);
}

void DestroyDensitometer(HWND tabs) {
  if (gFloating.window) {
    // The panel goes down with this window, and the two WM_DESTROY handlers clear the globals, so
    // nothing is left to do for the tabs.
    DestroyWindow(gFloating.window);
    return;
  }
  // A count above 2 means that index 2, the densitometer's tab, exists.
  if (tabs && SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) > kDensitometerTab) {
    // Deleting the selected tab would leave none selected, so the selection moves away first.
    if (SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == kDensitometerTab) SelectPaletteTab(1);
    SendMessageA(tabs, TCM_DELETEITEM, kDensitometerTab, 0);
  }
  if (Panel()) DestroyWindow(Panel());
}

// Takes screen coordinates. The area runs from the first label's top left corner to the last
// corrected value's bottom right one, with the right and bottom edges excluded; a hidden or absent
// panel contains no point.
bool IsInDensitometerReadout(int x, int y) {
  HWND panel = Panel();
  if (!panel || !IsWindowVisible(panel)) return false;
  RECT first, last;
  GetWindowRect(GetDlgItem(panel, kReadoutFirstLabel), &first);
  GetWindowRect(GetDlgItem(panel, kReadoutLastCorrected), &last);
  return x >= first.left && x < last.right && y >= first.top && y < last.bottom;
}

void ShowDensitometerModelMenu(HWND panel) {
  POINT at;
  GetCursorPos(&at);
  if (!IsInDensitometerReadout(at.x, at.y)) return;
  HMENU menu = CreatePopupMenu();
  for (int model = 0; model < kModelCount; ++model)
    AppendMenuA(menu, MF_STRING | (model == gDensitometerModel ? MF_CHECKED : 0), kDensitometerModelFirst + model,
                ModuleString(3017 + model).c_str());
  // TrackPopupMenu returns only when the menu has closed, so the flag covers exactly the time it
  // is open. The choice itself comes to the panel as WM_COMMAND.
  SetPopupMenuActive(true);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, panel, nullptr);
  SetPopupMenuActive(false);
  DestroyMenu(menu);
}

INT_PTR CALLBACK DensitometerPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      PanelInit(panel);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(panel, &paint);
      EndPaint(panel, &paint);
      // Runs after the painting is closed, so the readout is brought up to date whenever the panel
      // was uncovered.
      TrackCursorForDensitometer();
      return TRUE;
    }
    case WM_RBUTTONUP: {
      // The coordinates are signed 16-bit values: 0xFFFF has to become -1, not 65535, for the
      // conversion to the screen to be right.
      POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      ClientToScreen(panel, &at);
      if (IsInDensitometerReadout(at.x, at.y)) {
        ShowDensitometerModelMenu(panel);
      } else {
        ShowPaletteContextMenu(panel);
      }
      return TRUE;
    }
    case WM_COMMAND:
      // While the interface is busy the command is dropped, yet still reported as handled.
      if (gUiBusyState == kUiIdle) PanelCommand(panel, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      // The timer is started only for a floating panel, so the parent is the floating window.
      if (wParam == kHintTimer) UpdateHintLine(GetParent(panel), kDensitometerPanelTemplate, panel);
      return TRUE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kDensitometerPanelTemplate, panel, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      PanelDestroy(panel);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK DensitometerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // The position is stored again on each move or size change, including those
      // SizeFloatingWindow makes.
      RestoreDialogPosition(window, kWindowSlot);
      ShowWindow(window, SW_SHOW);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(window, kWindowSlot);
      // FALSE lets the default handling go on, which derives WM_MOVE and WM_SIZE from this
      // message.
      return FALSE;
    case WM_COMMAND:
      // Closing the window docks the panel in the palette again.
      if ((LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kCommandCloseKey) && Palette())
        PostMessageA(Palette(), WM_COMMAND, kPaletteDensitometerPlace, 0);
      return TRUE;
    case WM_DESTROY:
      // Cleared before the panel receives its own WM_DESTROY, so code that runs from there on
      // finds no floating window.
      if (gFloating.window == window) gFloating = FloatingWindow{};
      gDensitometerPanel = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}
