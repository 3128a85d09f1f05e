#include "ui/sharpen/negative_curves_page_win32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_preview.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "tone/gamma_tables.h"
#include "tone/tone_curve.h"
#include "ui/color/color_wheel_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_window_win32.h"

namespace {

enum : int {
  kPlot = 1332,
  kEditToggle = 1333,
  kSmoothButton = 1334,
  kResetButton = 1335,
  kSaveOverButton = 1336,
  kSaveAsButton = 1337,
  kBar = 1338,
  kWheel = 1339,
  kZoomIn = 1340,
  kZoomOut = 1341,
  kAllButton = 1342,  // 1342 .. 1345: all, red, green, blue
};
constexpr int kUndoCommand = 40001;
constexpr int kPreviewControl = 1047;
constexpr UINT_PTR kUpkeepTimer = 5005;
constexpr UINT kUpkeepMs = 250;
constexpr uint32_t kRenderRestMs = 200;
constexpr double kDisplayGamma = 2.0;
constexpr int kPointCursor = 225;
constexpr int kColourRounds = 10;
constexpr int kPageMargin = 6;
constexpr int kTableSize = 16384;

// The buttons with two pictures, in the order the message filter tests them.
constexpr int kButtons[8] = {1342, 1343, 1344, 1345, kSmoothButton, kResetButton, kSaveOverButton, kSaveAsButton};
constexpr int kActiveFaces[8] = {206, 204, 208, 210, 351, 356, 357, 367};
constexpr int kInactiveFaces[8] = {382, 386, 383, 381, 368, 369, 370, 380};
constexpr int kToggleFace = 350;
constexpr int kSubclassed[3] = {kPlot, kWheel, kBar};
const COLORREF kChannelColours[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

struct CurvesPage {
  HWND page = nullptr;
  bool editing = false;
  bool colourMode = false;
  int channel = 0;
  int curveIndex = 0;
  float shownExposure = -1.0f;
  FilmPointList* editStart = nullptr;
  FilmPointList* undo = nullptr;
  RECT plot = {};
  std::vector<POINT> marks[4];
  std::vector<uint16_t> traces[4];
  bool dirty = false;
  double pickX = 0, pickY = 0;
  ColorWheel* wheel = nullptr;
  WNDPROC procs[3] = {};
  HBITMAP active[8] = {}, inactive[8] = {}, toggle = nullptr;
  HHOOK hook = nullptr;
  HCURSOR plotClassCursor = nullptr;
  bool undoTranslated = false;
};
CurvesPage gPage;

HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

int32_t LoadedProfileId() {
  const int32_t id = gCurrentFrame ? static_cast<int32_t>(gCurrentFrame->filmProfileRef) : 0;
  return id ? id : 1;
}

FilmCurve* Curve() {
  const int curves = FilmCurveCount(gNegativeToolProfile);
  if (!gNegativeToolProfile || curves < 1) return nullptr;
  return FilmCurveAt(gNegativeToolProfile, std::min(gPage.curveIndex, curves - 1));
}

void Replace(FilmPointList** slot, FilmPointList* list) {
  FreeFilmPointList(*slot);
  *slot = list;
}

void SaveUndoCopy() { Replace(&gPage.undo, CopyFilmPointList(gNegativeToolProfile)); }

void ReloadProfile() { LoadFilmProfile(&gNegativeToolProfile, LoadedProfileId()); }

bool ProfileChanged() { return FilmProfileChanged(gNegativeToolProfile, gPage.editStart); }

CurvesPageButtons ButtonStates() {
  return CurvesPageButtonStates(gPage.editing, ProfileChanged(), LoadedProfileId());
}

bool ButtonActive(int id) {
  const CurvesPageButtons b = ButtonStates();
  switch (id) {
    case kEditToggle: return b.toggle;
    case kSmoothButton: return b.smooth;
    case kResetButton: return b.reset;
    case kSaveOverButton: return b.saveOver;
    case kSaveAsButton: return b.saveAs;
    default: return b.channels;
  }
}

void ShowButtonFaces(HWND page) {
  for (int i = 0; i < 8; ++i)
    SetButtonImageIfChanged(page, kButtons[i], ButtonActive(kButtons[i]) ? gPage.active[i] : gPage.inactive[i]);
  SetButtonImageIfChanged(page, kEditToggle, gPage.toggle);
}

// The pick point's converted colour through the frame's conversion tables
// with the gamma given; with linear the inputs' positions on the curve.
bool SamplePickPoint(double gamma, bool linear, double out[3]) {
  HWND preview = gMainDialog ? GetDlgItem(static_cast<HWND>(gMainDialog), kPreviewControl) : nullptr;
  RECT r;
  if (!preview || !GetClientRect(preview, &r)) return false;
  const auto x = static_cast<int16_t>(r.left + static_cast<int>((r.right - r.left) * gPage.pickX + 0.5));
  const auto y = static_cast<int16_t>(r.top + static_cast<int>((r.bottom - r.top) * gPage.pickY + 0.5));
  uint16_t sample[3];
  if (!ReadPreviewPixel(sample, x, y, GetDefault(gDefaults, kDefaultDensitometerRadius))) return false;
  std::vector<uint16_t> table(kTableSize);
  gNegativeToolLinear = linear ? 1 : 0;
  for (int c = 0; c < 3; ++c) {
    BuildGammaTableForMode(table.data(), kTableSize, gamma, static_cast<int16_t>(c + 1), 1, gCurrentFrame);
    out[c] = table[sample[c] / 4] * (1.0 / (kTableSize - 1));
  }
  gNegativeToolLinear = 0;
  return true;
}

void GiveWheelPickValues(bool centre) {
  double v[3];
  if (!gPage.wheel || !SamplePickPoint(1.0, false, v)) return;
  gPage.wheel->FreeWheelBitmap();
  gPage.wheel->SetWheelValues(v[0], v[1], v[2]);
  if (centre) gPage.wheel->CentreWheelOnColour(v[0], v[1], v[2]);
  gPage.wheel->InvalidateWheel();
  gPage.wheel->InvalidateBar();
}

RECT ControlRect(HWND page, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(page, id), &r);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The colour area shown inside the page or cut off below the curve display.
void ShowColourArea(HWND page, bool shown) {
  for (int id : {int{kWheel}, int{kBar}, int{kZoomIn}, int{kZoomOut}})
    ShowWindow(GetDlgItem(page, id), shown ? SW_SHOWNA : SW_HIDE);
  int bottom = ControlRect(page, kPlot).bottom;
  if (shown)
    for (int id : {int{kWheel}, int{kBar}, int{kZoomOut}}) bottom = std::max<int>(bottom, ControlRect(page, id).bottom);
  RECT window;
  GetWindowRect(page, &window);
  SetWindowPos(page, nullptr, 0, 0, window.right - window.left, bottom + kPageMargin,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceNegativeToolPage();
}

void RecomputeDisplay() {
  const FilmCurve* curve = Curve();
  const int width = gPage.plot.right - gPage.plot.left, height = gPage.plot.bottom - gPage.plot.top;
  const int n = FilmCurvePointCount(curve);
  for (int channel = 0; channel < 4; ++channel) {
    gPage.marks[channel].clear();
    gPage.traces[channel].clear();
    double x = 0, y = 0;
    for (int k = 1; k < n - 1; ++k)
      if (FilmCurveMarkAt(curve, k, channel, kDisplayGamma, &x, &y))
        gPage.marks[channel].push_back(POINT{gPage.plot.left + static_cast<int>(width * x + 0.5),
                                             gPage.plot.bottom - static_cast<int>(height * y + 0.5)});
    if (!curve || width < 1) continue;
    gPage.traces[channel].assign(static_cast<size_t>(width) + 1, 0);
    ComputeNegativeCurves(gPage.traces[channel].data(), 0, width, 0, height, static_cast<int16_t>(channel), nullptr,
                          kDisplayGamma);
  }
}

void RedrawPlot() {
  RecomputeDisplay();
  gPage.dirty = false;
  InvalidateRect(GetDlgItem(gPage.page, kPlot), nullptr, FALSE);
}

void PaintPlot(HWND control) {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(control, &paint);
  RECT client;
  GetClientRect(control, &client);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const RECT& p = gPage.plot;
  const int width = p.right - p.left, height = p.bottom - p.top;
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(221, 221, 221));
  HGDIOBJ oldPen = SelectObject(dc, grid);
  for (int i = 0; i <= 5; ++i) {
    const int x = p.left + static_cast<int>(width * i / 5.0 + 0.5);
    const int y = p.top + static_cast<int>(height * i / 5.0 + 0.5);
    MoveToEx(dc, x, p.top, nullptr);
    LineTo(dc, x, p.bottom);
    MoveToEx(dc, p.left, y, nullptr);
    LineTo(dc, p.right, y);
  }
  if (!gPage.dirty) {
    for (int step = 1; step <= 4; ++step) {
      const int channel = (gPage.channel + step) % 4;
      const std::vector<uint16_t>& trace = gPage.traces[channel];
      HPEN pen = CreatePen(PS_SOLID, 1, kChannelColours[channel]);
      SelectObject(dc, pen);
      if (!trace.empty()) {
        MoveToEx(dc, p.left, p.bottom, nullptr);
        for (int i = 1; i <= width && i < static_cast<int>(trace.size()); ++i) LineTo(dc, p.left + i, p.bottom - trace[i]);
      }
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
    if (gPage.editing) {
      HPEN dot = CreatePen(PS_SOLID, 5, kChannelColours[gPage.channel]);
      SelectObject(dc, dot);
      for (const POINT& mark : gPage.marks[gPage.channel]) {
        MoveToEx(dc, mark.x, mark.y, nullptr);
        LineTo(dc, mark.x, mark.y);
      }
      SelectObject(dc, oldPen);
      DeleteObject(dot);
    }
  }
  double input[3], output[3];
  if (gPage.colourMode && SamplePickPoint(1.0, true, input) && SamplePickPoint(kDisplayGamma, false, output)) {
    for (int c = 0; c < 3; ++c) {
      HPEN pen = CreatePen(PS_SOLID, 1, kChannelColours[c + 1]);
      SelectObject(dc, pen);
      const int x = p.left + static_cast<int>(width * input[c] + 0.5);
      MoveToEx(dc, x, p.bottom, nullptr);
      LineTo(dc, x, p.bottom - static_cast<int>(height * output[c] + 0.5));
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
  }
  SelectObject(dc, oldPen);
  DeleteObject(grid);
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(control, &paint);
}

LRESULT CALLBACK PaintedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = GetDlgCtrlID(control);
  const int slot = static_cast<int>(std::find(kSubclassed, kSubclassed + 3, id) - kSubclassed);
  if (message == WM_PAINT && slot < 3) {
    if (id == kPlot) {
      PaintPlot(control);
      return 0;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (gPage.colourMode && gPage.wheel) {
      if (id == kWheel)
        gPage.wheel->PaintWheel(dc);
      else
        gPage.wheel->PaintBar(dc);
    }
    EndPaint(control, &paint);
    return 0;
  }
  return CallWindowProcA(gPage.procs[slot < 3 ? slot : 0], control, message, wParam, lParam);
}

// The preview follows a gesture's changes once the pointer has rested.
void RefreshPreview() {
  if (NegativeHighBitSource())
    RenderPreview(true);
  else
    RefreshFramesPreview(1);
}

// Follows the left button until it is let go; step reports a change.
template <typename Step>
void TrackLeftButton(Step step) {
  bool changed = false, pending = false;
  uint32_t lastChange = TickCountMs();
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    if (step()) {
      changed = pending = true;
      lastChange = TickCountMs();
    } else if (pending && TickCountMs() - lastChange >= kRenderRestMs) {
      RefreshPreview();
      pending = false;
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
    SleepMs(10);
  }
  if (changed) RefreshPreview();
}

// The index of the selected channel's mark under a point of the plot, or -1.
int MarkAt(POINT at) {
  const std::vector<POINT>& marks = gPage.marks[gPage.channel];
  for (size_t k = 0; k < marks.size(); ++k)
    if (at.x >= marks[k].x - 2 && at.x <= marks[k].x + 3 && at.y >= marks[k].y - 2 && at.y <= marks[k].y + 3)
      return static_cast<int>(k);
  return -1;
}

POINT ScreenToControl(HWND page, int id, POINT screen) {
  ScreenToClient(GetDlgItem(page, id), &screen);
  return screen;
}

void DragPoint(POINT press, int mark) {
  FilmCurve* curve = Curve();
  if (!curve) return;
  const bool single = IsKeyDown(VK_CONTROL);
  SaveUndoCopy();
  std::vector<uint8_t> pressed(FilmCurveSize(curve));
  std::memcpy(pressed.data(), curve, pressed.size());
  const double width = std::max<LONG>(gPage.plot.right - gPage.plot.left, 1);
  const double height = std::max<LONG>(gPage.plot.bottom - gPage.plot.top, 1);
  POINT last = press;
  TrackLeftButton([&] {
    const WinPoint at = CursorScreenPosition();
    if (at.x == last.x && at.y == last.y) return false;
    last = POINT{at.x, at.y};
    FilmCurve* now = Curve();
    if (!now) return false;
    DragFilmCurvePoint(now, reinterpret_cast<const FilmCurve*>(pressed.data()), mark + 1, gPage.channel, single,
                       (at.x - press.x) / width, (press.y - at.y) / height, kDisplayGamma);
    RedrawPlot();
    return true;
  });
}

// Bends the three colours' outputs until the pick point converts to target
// (null: the grey of its present mean).
void FitPickColour(const double* target) {
  std::vector<uint16_t> table(65536);
  for (int round = 0; round < kColourRounds; ++round) {
    double present[3];
    FilmCurve* curve = Curve();
    if (!curve || !SamplePickPoint(1.0, false, present)) return;
    const double grey = (present[0] + present[1] + present[2]) / 3;
    ToneCurve tone(1);
    CurvePoint point = {};
    for (int c = 0; c < 3; ++c) {
      point.source[c + 1] = present[c];
      point.target[c + 1] = target ? target[c] : grey;
    }
    tone.AddCurvePoint(&point);
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < 65536; ++i) table[i] = static_cast<uint16_t>(i);
      if (tone.BuildPointCorrectionTable(table.data(), 1, 65536, 65536, 0, 65535, 0, 65535, nullptr,
                                         static_cast<int16_t>(c + 1)))
        RemapFilmCurveOutputs(curve, c + 1, table.data());
    }
  }
}

void DragColour(bool bar) {
  SaveUndoCopy();
  POINT last{-100000, -100000};
  TrackLeftButton([&] {
    const WinPoint at = CursorScreenPosition();
    if (at.x == last.x && at.y == last.y) return false;
    last = POINT{at.x, at.y};
    if (bar) {
      gPage.wheel->TrackBarMouse(&last);
    } else {
      gPage.wheel->TrackWheelMouse(&last);
      gPage.wheel->InvalidateBar();
    }
    double target[3];
    gPage.wheel->GetWheelValues(&target[0], &target[1], &target[2]);
    FitPickColour(target);
    RedrawPlot();
    return true;
  });
}

void OnButtonDown(HWND page, LPARAM lParam) {
  POINT screen{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  const POINT client = screen;
  ClientToScreen(page, &screen);
  RECT plot;
  GetWindowRect(GetDlgItem(page, kPlot), &plot);
  if (PtInRect(&plot, screen)) {
    // Points are dragged only while editing, where their marks show.
    const int mark = gPage.editing ? MarkAt(ScreenToControl(page, kPlot, screen)) : -1;
    if (mark >= 0) DragPoint(screen, mark);
    return;
  }
  if (!gPage.colourMode || !gPage.wheel) return;
  const RECT wheel = ControlRect(page, kWheel), bar = ControlRect(page, kBar);
  if (PtInRect(&wheel, client)) return DragColour(false);
  if (PtInRect(&bar, client)) return DragColour(true);
}

bool OnSetCursor(HWND page) {
  POINT screen;
  GetCursorPos(&screen);
  RECT plot;
  GetWindowRect(GetDlgItem(page, kPlot), &plot);
  if (gPage.editing && PtInRect(&plot, screen) && MarkAt(ScreenToControl(page, kPlot, screen)) >= 0)
    SetCursorById(kPointCursor);
  else
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
  return true;
}

void EndEditing() {
  gPage.editing = false;
  gPage.colourMode = false;
  ShowColourArea(gPage.page, false);
  Replace(&gPage.undo, nullptr);
  Replace(&gPage.editStart, nullptr);
  ReloadProfile();
}

void ToggleEditing() {
  if (!gPage.editing) {
    gPage.editing = true;
    Replace(&gPage.editStart, CopyFilmPointList(gNegativeToolProfile));
    Replace(&gPage.undo, nullptr);
  } else {
    EndEditing();
    RefreshPreview();
  }
  RefreshCurvesPage();
}

void SaveProfile(bool overwrite) {
  if (!gPage.editing) return;
  if (ProfileChanged()) {
    auto id = static_cast<int16_t>(LoadedProfileId());
    if (!SaveFilmProfile(gNegativeToolProfile, &id, overwrite)) return RefreshCurvesPage();
    if (gCurrentFrame) gCurrentFrame->filmProfileRef = static_cast<uint32_t>(id);
    gSessionFrame.filmProfileRef = static_cast<uint32_t>(id);
    SetPendingFilmProfile(id);
  }
  EndEditing();
  RefreshCurvesPage();
}

void Undo() {
  if (!gPage.undo) return;
  std::swap(gNegativeToolProfile, gPage.undo);
  SelectCurvesPageCurve(true);
  RefreshCurvesPage();
  if (NegativeHighBitSource()) RenderPreview(true);
}

void OnCommand(HWND page, int id) {
  if (id > kUndoCommand) return;
  if (id == kUndoCommand) {
    gPage.undoTranslated = true;
    return Undo();
  }
  if (id == kEditToggle) return ToggleEditing();
  if (id >= kZoomIn && id <= kZoomOut) {
    if (!gPage.colourMode || !gPage.wheel) return;
    if (id == kZoomIn) {
      GiveWheelPickValues(true);
      gPage.wheel->ZoomWheelIn();
    } else {
      gPage.wheel->ZoomWheelOut();
    }
    return;
  }
  if (!gPage.editing) return;
  switch (id) {
    case kSmoothButton:
      SaveUndoCopy();
      SmoothFilmCurve(Curve());
      RefreshCurvesPage();
      RefreshPreview();
      return;
    case kResetButton:
      SaveUndoCopy();
      ReloadProfile();
      if (gPage.colourMode) GiveWheelPickValues(true);
      RefreshCurvesPage();
      RefreshPreview();
      return;
    case kSaveOverButton: return SaveProfile(true);
    case kSaveAsButton: return SaveProfile(false);
  }
  if (id >= kAllButton && id <= kAllButton + 3) {
    gPage.channel = id - kAllButton;
    RefreshCurvesPage();
  }
  (void)page;
}

// Accelerators for the page (only undo is taken) and presses on the buttons,
// which act only while active, before the buttons see them.
LRESULT CALLBACK PageMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && gPage.page && message) {
    gPage.undoTranslated = false;
    if (gMainAccelerators[0] &&
        TranslateAcceleratorA(gPage.page, static_cast<HACCEL>(gMainAccelerators[0]), message) &&
        gPage.undoTranslated)
      return 1;
    if (message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONDBLCLK) {
      for (int id : {1342, 1343, 1344, 1345, int{kEditToggle}, int{kSmoothButton}, int{kResetButton},
                     int{kSaveOverButton}, int{kSaveAsButton}}) {
        if (message->hwnd != GetDlgItem(gPage.page, id)) continue;
        if (ButtonActive(id)) PostMessageA(gPage.page, WM_COMMAND, id, 0);
        return 1;
      }
    }
  }
  return CallNextHookEx(gPage.hook, code, wParam, lParam);
}

void OnUpkeep(HWND page) {
  SelectCurvesPageCurve(false);
  if (IsWindowVisible(page) && gPage.dirty) RedrawPlot();
  ShowButtonFaces(page);
}

void InitPage(HWND page) {
  gPage = CurvesPage{};
  gPage.page = page;
  AddDialogTooltips(kNegativeCurvesPage, page);
  for (int i = 0; i < 8; ++i) {
    gPage.active[i] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kActiveFaces[i]));
    gPage.inactive[i] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kInactiveFaces[i]));
  }
  gPage.toggle = LoadBitmapA(Module(), MAKEINTRESOURCEA(kToggleFace));
  ShowButtonFaces(page);
  GetClientRect(GetDlgItem(page, kPlot), &gPage.plot);
  gPage.plot.left += 3;
  gPage.plot.top += 3;
  gPage.plot.right -= 4;
  gPage.plot.bottom -= 4;
  ShowColourArea(page, false);
  gPage.wheel = new ColorWheel();
  gPage.wheel->AttachColorWheel(page, kWheel, kBar, kDisplayGamma, 0, 0);
  gPage.wheel->SetWheelLowerLimits(0, 0, 0);
  gPage.wheel->SetWheelUpperLimits(1, 1, 1);
  SetTimer(page, kUpkeepTimer, kUpkeepMs, nullptr);
  gPage.hook = SetWindowsHookExA(WH_MSGFILTER, PageMessageFilter, nullptr, GetCurrentThreadId());
  for (int i = 0; i < 3; ++i)
    gPage.procs[i] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(GetDlgItem(page, kSubclassed[i]), GWLP_WNDPROC,
                                                                 reinterpret_cast<LONG_PTR>(PaintedControlProc)));
  // The page sets the cursor over the curve display itself.
  gPage.plotClassCursor =
      reinterpret_cast<HCURSOR>(SetClassLongPtrA(GetDlgItem(page, kPlot), GCLP_HCURSOR, 0));
  SelectCurvesPageCurve(true);
}

void EndPage(HWND page) {
  RemoveDialogTooltips(kNegativeCurvesPage, page);
  for (int i = 0; i < 8; ++i) {
    DeleteObject(gPage.active[i]);
    DeleteObject(gPage.inactive[i]);
  }
  DeleteObject(gPage.toggle);
  if (gPage.wheel) gPage.wheel->DeleteColorWheel(1);
  if (gPage.hook) UnhookWindowsHookEx(gPage.hook);
  for (int i = 0; i < 3; ++i)
    if (gPage.procs[i])
      SetWindowLongPtrA(GetDlgItem(page, kSubclassed[i]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPage.procs[i]));
  SetClassLongPtrA(GetDlgItem(page, kPlot), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gPage.plotClassCursor));
  KillTimer(page, kUpkeepTimer);
  // Without the page the conversion goes back to the stored profiles.
  Replace(&gNegativeToolProfile, nullptr);
  Replace(&gPage.undo, nullptr);
  Replace(&gPage.editStart, nullptr);
  gPage = CurvesPage{};
}

}  // namespace

INT_PTR CALLBACK NegativeCurvesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitPage(page);
      return TRUE;
    case WM_DESTROY:
      EndPage(page);
      return FALSE;
    case WM_SETCURSOR: return OnSetCursor(page);
    case WM_NOTIFY: return OnTooltipNeedText(kNegativeCurvesPage, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      OnCommand(page, LOWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam != kUpkeepTimer) return FALSE;
      KillTimer(page, kUpkeepTimer);
      OnUpkeep(page);
      SetTimer(page, kUpkeepTimer, kUpkeepMs, nullptr);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnButtonDown(page, lParam);
      return TRUE;
  }
  return FALSE;
}

bool IsCurvesPageToggleOn() { return gPage.page && gPage.editing; }

void NegativeCurvesUpdate(double xFraction, double yFraction) {
  if (!gPage.page || !gPage.editing) return;
  gPage.colourMode = !gPage.colourMode;
  if (gPage.colourMode) {
    gPage.pickX = xFraction;
    gPage.pickY = yFraction;
    GiveWheelPickValues(true);
  }
  ShowColourArea(gPage.page, gPage.colourMode);
  gPage.dirty = true;
}

void RefreshCurvesPage() {
  HWND page = gPage.page;
  if (!page) return;
  for (int c = 0; c < 4; ++c)
    CheckDlgButton(page, kAllButton + c, gPage.editing && gPage.channel == c ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, kEditToggle, gPage.editing ? BST_CHECKED : BST_UNCHECKED);
  gPage.dirty = true;
  if (gPage.colourMode) GiveWheelPickValues(false);
  ShowButtonFaces(page);
}

void SelectCurvesPageCurve(bool force) {
  if (!gPage.page) return;
  const float exposure = gCurrentFrame ? gCurrentFrame->filmProfileValue : gNegativeToolExposure;
  if (exposure == gPage.shownExposure && !force) return;
  gPage.shownExposure = exposure;
  gPage.curveIndex = FilmCurveIndexForExposure(exposure, FilmCurveCount(gNegativeToolProfile));
  gPage.dirty = true;
}
