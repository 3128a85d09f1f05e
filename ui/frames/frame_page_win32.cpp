/*
 * Runs the palette's frame page: it shows the current frame's values and turns typing, dragging
 * and clicks into changes of that frame. FramePageProc receives the messages and passes edits to
 * the handler table, clicks to OnUnitOrImageClick and trackbar moves to OnTrackbar. These change
 * the frame or shared settings, then rewrite the fields through ShowPageFields. Field updates are
 * suspended during the rewrite, as text set by the program also raises EN_CHANGE and would come
 * back as user input. A turned preview exchanges width and height on the page, not in the frame.
 */
#include "ui/frames/frame_page_win32.h"

#include <cstring>
#include <string>
#include <vector>

#include "ui/frames/frame_page_parts_win32.h"
#include "foundation/decimal.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/pstring.h"
#include "frames/frame_panel.h"
#include "frames/panel_name.h"
#include "frames/panel_sizes.h"
#include "frames/scan_type.h"
#include "frames/param_snapshot.h"
#include "session/frame_geometry.h"
#include <commctrl.h>

#include "output/job_manager.h"
#include "foundation/round.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/prescan_busy_state.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/units.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/win32/palette_buttons_win32.h"
#include "frames/orientation/preview_orientation.h"
#include "state/data_source_state.h"

namespace {

// Handed to the scale and output size edits as their limit. Linked scales are limited without
// regard to the frame, a free scale with the frame at hand.
double ClampPanelScale(float scale, bool xAxis, bool linked, const FrameRecord* frame) {
  return linked ? ClampOutputScale(scale, xAxis) : ClampOutputResolution(scale, xAxis, frame);
}

constexpr uint32_t kUntitledFrameString = 711;  // "Rahmen ohne Titel"
constexpr int kSizeUnitLabels[] = {1189, 1190};
constexpr int kRulingUnitLabel = 1191;
constexpr int kResolutionUnitLabel = 1192;
// The images beside the fields: the proportional link of the scales, the
// width and height locks, and the resolution bound to the list.
constexpr int kLinkImage = 1193, kWidthLockImage = 1194, kHeightLockImage = 1195, kListBoundImage = 1411;
constexpr int kLinkedBitmap = 7060, kUnlinkedBitmap = 7061, kLockedBitmap = 7062, kUnlockedBitmap = 7063;
constexpr int kListBoundBitmap = 7064, kListFreeBitmap = 7065;
std::string Decimal(double value, int decimals) {
  unsigned char shown[256];
  char text[256];
  FormatDecimal(shown, value, decimals);
  PStrToText(shown, text);
  return text;
}

void ShowText(HWND page, int id, const std::string& text) { SetItemTextIfChanged(page, id, text.c_str()); }

// Shows the module bitmap in the static unless it shows it already; the
// image it replaces is deleted.
void ShowImage(HWND page, int id, int bitmap) {
  HWND control = GetDlgItem(page, id);
  // The static's user data holds the id of the bitmap it shows. It is written only after the new
  // bitmap has loaded, so a failed load keeps the old image and is tried again at the next call.
  if (!control || GetWindowLongPtrA(control, GWLP_USERDATA) == bitmap) return;
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  HBITMAP image = LoadBitmapA(module ? module : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmap));
  if (!image) return;
  SetWindowLongPtrA(control, GWLP_USERDATA, bitmap);
  auto old = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
  if (old && old != image) DeleteObject(old);
}

// The width and height locks as the two images show them: exchanged while the preview is turned.
bool& LockShownBy(int image) {
  // The comparison acts as an exclusive or: upright, the width image stands for the width lock;
  // turned, it stands for the height lock and the height image for the width lock. Since a
  // reference is returned, a click toggles the very lock the image shows.
  const bool width = (image == kWidthLockImage) != (OrientationSwapAxes() != 0);
  return width ? gFrameSizeLocks.width : gFrameSizeLocks.height;
}

int SizeUnit() { return GetDefault(gDefaults, kDefaultSizeUnit); }
double SizeFactor(const FrameRecord& frame) { return UnitFactor(SizeUnit(), frame.outputResolution); }
// Pixels are whole numbers, the other units show one decimal.
std::string SizeText(double value) { return Decimal(value, SizeUnit() == 4 ? 0 : 1); }

}  // namespace

TypedNumber ReadFieldNumber(HWND page, int id) {
  char text[256] = "";
  GetDlgItemTextA(page, id, text, sizeof text);
  unsigned char number[256];
  PStrFromC(number, text);
  // One digit is enough to count as a number: "12" is valid, while an empty field, blanks or a
  // lone "-" are not. The value is filled in either way, so callers have to look at the flag
  // first.
  const bool valid = std::strspn(text, " ") < std::strlen(text) && std::strpbrk(text, "0123456789") != nullptr;
  return TypedNumber{valid, ParseDecimal(number)};
}

std::string OutputSizeText(const FrameRecord& frame, bool width) {
  const double extent = width ? frame.width : frame.height;
  const double scale = width ? frame.outputScaleX : frame.outputScaleY;
  // The scale is a percentage, hence the 0.01: an extent of 4 at 50 percent with a size factor of
  // 2.54 gives 5.08, shown with one decimal or, in unit 4, none.
  return SizeText(scale * extent * 0.01 * SizeFactor(frame));
}

// Here width means the frame's own width, with no exchange for a turned preview. The page is not
// redrawn; a caller that wants the new values shown there uses RefreshFramePage.
bool ApplyOutputSizeField(FrameRecord* frame, bool width, TypedNumber typed) {
  return ApplyOutputSizeEdit(frame, CurrentPanelLimits(), width, typed, SizeFactor(*frame), gFrameSizeLocks.link,
                             ClampPanelScale);
}

bool ApplyScreenRulingField(FrameRecord* frame, TypedNumber typed, double unitFactor) {
  return ApplyScreenRulingEdit(frame, CurrentPanelLimits(), typed, unitFactor);
}

namespace {

constexpr int kResolutionTrackbar = 1044;
constexpr int kScanTypeLabel = 1578;
constexpr uint32_t kScanTypeLabelString = 81;  // "Bildmodus:"

// Set while the trackbar is dragged: its first message took the snapshot.
bool gTrackbarDragging = false;

// The trackbar's position: the output resolution's entry of the list, count + 1 beyond it.
void ShowTrackbar(HWND page, const FrameRecord& frame) {
  const int count = gResolutionList.count;
  HWND trackbar = GetDlgItem(page, kResolutionTrackbar);
  if (!trackbar || count == 0) return;
  SendMessageA(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(1, count + 1));
  // Takes the first entry that is not below the output resolution, which needs an ascending list.
  // With 100, 200 and 300, a resolution of 250 gives position 3 and 400 gives position 4, one past
  // the list.
  int position = count + 1;
  for (int p = 1; p <= count; ++p)
    if (gResolutionList.values[p - 1] >= frame.outputResolution) {
      position = p;
      break;
    }
  SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
}

std::string DataSizeText(const FrameRecord& frame) {
  unsigned char size[256];
  char text[256];
  // A copy of the frame settles its scan size; the frame itself stays as it is.
  FrameRecord settled = frame;
  ChooseScanResolution(&settled);
  FormatDataSize(size, DataSizeMegabytes(settled.scanPixelWidth, settled.scanPixelHeight, settled,
                                         GetDefault(gDefaults, kDefaultOutputCmsMode)));
  PStrToText(size, text);
  return text;
}

// Writes one group of the page's fields from the current frame; the field
// being typed (except) keeps its text.
void ShowPageFields(HWND page, PanelFields fields, int except) {
  const FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  // A field's id stands for its place on the page; FieldShowsWidth tells which of the frame's axes
  // that place shows at present.
  const bool swapped = OrientationSwapAxes() != 0;
  // Leaves out the field being typed, whose text and caret a rewrite would disturb. Callers pass 0
  // to spare no field.
  auto show = [&](int id, const std::string& text) {
    if (id != except) ShowText(page, id, text);
  };
  // False closes the field updates and true at the end opens them again. A return between the two
  // would leave the page deaf to typing.
  SuspendFieldUpdates(false);
  switch (fields) {
    case PanelFields::kScales:
      for (int id : {kScaleXField, kScaleYField})
        show(id, Decimal(FieldShowsWidth(id, swapped) ? frame->outputScaleX : frame->outputScaleY, 1));
      break;
    case PanelFields::kQFactor: show(kQualityFactorField, Decimal(frame->qualityFactor, 1)); break;
    case PanelFields::kOutputSize:
      for (int id : {kOutputWidthField, kOutputHeightField})
        show(id, OutputSizeText(*frame, FieldShowsWidth(id, swapped)));
      break;
    case PanelFields::kOriginalSize:
      for (int id : {kOriginalWidthField, kOriginalHeightField})
        show(id, SizeText((FieldShowsWidth(id, swapped) ? frame->width : frame->height) * SizeFactor(*frame)));
      break;
    case PanelFields::kDataSize: show(kDataSizeField, DataSizeText(*frame)); break;
    case PanelFields::kResolution:
      // Ruling and resolution are divided by the factor of the unit shown: a stored 300 with a
      // factor of 2.54 gives 118.1 and shows as 118.
      show(kScreenRulingField, std::to_string(TruncRound(frame->screenRuling / PerUnitFactor(RulingUnit()))));
      show(kOutputResolutionField,
           std::to_string(TruncRound(frame->outputResolution / PerUnitFactor(ResolutionUnit()))));
      ShowTrackbar(page, *frame);
      break;
    case PanelFields::kFrameName:
      // The length is bounded to 47 characters, so a name that fills its field without a
      // terminator is not read past that. A missing or empty name shows the untitled text instead.
      show(kFrameNameField, frame->hasName && frame->name[0] ? std::string(frame->name, strnlen(frame->name, 47))
                                                             : ModuleString(kUntitledFrameString));
      break;
    case PanelFields::kUnits:
      // Labels and images are written without the check for the typed field, since nobody types in
      // them.
      for (int label : kSizeUnitLabels) ShowText(page, label, ModuleString(SizeUnitString(SizeUnit())));
      ShowText(page, kRulingUnitLabel, ModuleString(RulingUnitString()));
      ShowText(page, kResolutionUnitLabel, ModuleString(ResolutionUnitString()));
      ShowImage(page, kLinkImage, gFrameSizeLocks.link ? kLinkedBitmap : kUnlinkedBitmap);
      for (int image : {kWidthLockImage, kHeightLockImage})
        ShowImage(page, image, LockShownBy(image) ? kLockedBitmap : kUnlockedBitmap);
      ShowImage(page, kListBoundImage, frame->scalesFollowList ? kListBoundBitmap : kListFreeBitmap);
      break;
  }
  SuspendFieldUpdates(true);
}

// Every field of the page but the one being typed.
void ShowFields(HWND page, int except) {
  for (PanelFields fields : {PanelFields::kScales, PanelFields::kQFactor, PanelFields::kOutputSize,
                             PanelFields::kOriginalSize, PanelFields::kDataSize, PanelFields::kResolution,
                             PanelFields::kFrameName, PanelFields::kUnits})
    ShowPageFields(page, fields, except);
}

// The panel's field writers, while the page exists.
void ShowFieldsOfPage(PanelFields fields) {
  if (gPaletteFramePage) ShowPageFields(PaletteFramePage(), fields, 0);
}

}  // namespace

namespace frame_page {

std::vector<uint32_t> gFilterKinds;

void RefreshPage() {
  if (gPaletteFramePage) ShowFields(PaletteFramePage(), 0);
}

void UpdatePageEnabling() {
  HWND page = PaletteFramePage();
  const FrameRecord* frame = gCurrentFrame;
  if (!page || !frame) return;
  // Filtering is offered at 8 bits per channel, and at 16 bits only with depth choice 0; at other
  // depths the combo is greyed. The selections below come from the frame and raise no
  // CBN_SELCHANGE, so they do not run the choice handlers again.
  const bool filterable = frame->bitsPerChannel == 8 || (frame->bitsPerChannel == 16 && frame->bitDepthChoice == 0);
  EnableWindow(GetDlgItem(page, kFilterCombo), filterable);
  ComboSelect(page, kFilterCombo, FilterComboIndex(gFilterKinds, frame->filterMode));
  ComboSelect(page, kScanTypeCombo, BitDepthComboIndex(*frame));
  ComboSelect(page, kImageTypeCombo, frame->imageType + 1);
}

}  // namespace frame_page

using namespace frame_page;

void RefreshFramePage() { RefreshPage(); }

namespace {

// The trackbar chooses the output resolution from the device's list; the
// screen ruling follows by the quality factor.
void OnTrackbar(HWND page, int code) {
  FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  // A trackbar ends its scrolling with TB_ENDTRACK, which has the same value as SB_ENDSCROLL. The
  // settings record is matched only now, not at every step of the drag.
  if (code == SB_ENDSCROLL) {
    gTrackbarDragging = false;
    FillSettingsComboOfPanel(page);
    return;
  }
  // One snapshot serves the whole drag, so it holds the values from before the first step and not
  // those of the step before.
  if (!gTrackbarDragging) SaveParamSnapshot();
  gTrackbarDragging = true;
  const int32_t position = static_cast<int32_t>(SendDlgItemMessageA(page, kResolutionTrackbar, TBM_GETPOS, 0, 0));
  const int32_t resolution = ResolutionAtTrackbar(position);
  // A result of zero or less leaves the frame's resolution and ruling as they are.
  if (resolution <= 0) return;
  frame->outputResolution = static_cast<int16_t>(resolution);
  // Adding 0.5 before the cast rounds to the nearest whole number: 400 at a quality factor of 1.5
  // is 266.67 and becomes 267. With a factor of zero the ruling stays, which also avoids the
  // division.
  if (frame->qualityFactor > 0) frame->screenRuling = static_cast<int16_t>(resolution / frame->qualityFactor + 0.5);
  ShowFields(page, 0);
}

// Only the settings combo's selection is brought up to date here; the items of the combos are not
// filled again.
void ReloadPageCombos() {
  if (!gPaletteFramePage) return;
  SetCancelButtonText(static_cast<HWND>(gPaletteWindow), false);
  FillSettingsComboOfPanel(PaletteFramePage());
}

}  // namespace

bool ApplyFieldEdit(HWND page, uint16_t id) {
  // While updates are suspended nothing happens and the edit stays pending, so the caller can try
  // again later.
  if (!page || !FieldUpdatesAllowed()) return false;
  NotePendingFieldEdit(false, id);
  // Unlike FinishFieldEdit this spares no field: the typed text itself gives way to the value the
  // frame holds.
  ShowFields(page, 0);
  return true;
}

namespace {

// A typed value has gone into the frame; the dependent fields follow at once
// unless the field stays pending (the palette's timer rewrites it later).
void FinishFieldEdit(HWND page, int id, bool pending) {
  NotePendingFieldEdit(pending, static_cast<uint16_t>(id));
  // A pending edit leaves the other fields alone too, so they keep their former values until
  // ApplyFieldEdit runs.
  if (!pending) ShowFields(page, id);
}

bool AxisIsWidth(int id) { return FieldShowsWidth(id, OrientationSwapAxes() != 0); }

void OnFrameNameEdited(HWND page) {
  char text[256] = "";
  GetDlgItemTextA(page, kFrameNameField, text, sizeof text);
  const bool pending = ApplyFrameNameEdit(gCurrentFrame, text);
  FinishFieldEdit(page, kFrameNameField, pending);
  // A name emptied by the user shows as "Rahmen ohne Titel" at once.
  if (!pending && !gCurrentFrame->hasName) ShowPageFields(page, PanelFields::kFrameName, 0);
}

// The original size of the axis the field shows, within the scan area.
void EditOriginalSize(HWND page, int id) {
  const bool width = AxisIsWidth(id);
  // The limit goes by the frame's axis, not by the field's place: on a turned preview the width
  // field edits the frame's height and is held to the area's height.
  const double area = width ? gScanAreaInches.width : gScanAreaInches.height;
  const TypedNumber typed = ReadFieldNumber(page, id);
  FinishFieldEdit(page, id, ApplyOriginalSizeEdit(gCurrentFrame, width, typed, SizeFactor(*gCurrentFrame), area));
}
void OnOriginalWidthEdited(HWND page) { EditOriginalSize(page, kOriginalWidthField); }
void OnOriginalHeightEdited(HWND page) { EditOriginalSize(page, kOriginalHeightField); }

void EditScale(HWND page, int id) {
  // The edit runs as an argument, so the frame already holds the new scale when FinishFieldEdit
  // shows the dependent fields.
  FinishFieldEdit(page, id,
                  ApplyScaleEdit(gCurrentFrame, CurrentPanelLimits(), AxisIsWidth(id), ReadFieldNumber(page, id),
                                 gFrameSizeLocks.link, ClampPanelScale));
}
void OnScaleXEdited(HWND page) { EditScale(page, kScaleXField); }
void OnScaleYEdited(HWND page) { EditScale(page, kScaleYField); }

void EditOutputSize(HWND page, int id) {
  // The output size shown is computed from scale and extent, so a typed one passes the same link
  // setting and scale limits as a typed scale.
  FinishFieldEdit(page, id,
                  ApplyOutputSizeEdit(gCurrentFrame, CurrentPanelLimits(), AxisIsWidth(id), ReadFieldNumber(page, id),
                                      SizeFactor(*gCurrentFrame), gFrameSizeLocks.link, ClampPanelScale));
}
void OnOutputWidthEdited(HWND page) { EditOutputSize(page, kOutputWidthField); }
void OnOutputHeightEdited(HWND page) { EditOutputSize(page, kOutputHeightField); }

void OnQFactorEdited(HWND page) {
  const TypedNumber typed = ReadFieldNumber(page, kQualityFactorField);
  FinishFieldEdit(page, kQualityFactorField, ApplyQualityFactorEdit(gCurrentFrame, CurrentPanelLimits(), typed));
}

void OnScreenRulingEdited(HWND page) {
  // The factor has to be the one ShowPageFields divides by; otherwise the typed number would be
  // taken in another unit than the one beside the field.
  FinishFieldEdit(page, kScreenRulingField,
                  ApplyScreenRulingEdit(gCurrentFrame, CurrentPanelLimits(), ReadFieldNumber(page, kScreenRulingField),
                                        PerUnitFactor(RulingUnit())));
}

void OnOutputResolutionEdited(HWND page) {
  FinishFieldEdit(page, kOutputResolutionField,
                  ApplyOutputResolutionEdit(gCurrentFrame, CurrentPanelLimits(),
                                            ReadFieldNumber(page, kOutputResolutionField),
                                            PerUnitFactor(ResolutionUnit())));
}

// The handler of each edit field of the page.
struct FieldHandler {
  int id;
  void (*edited)(HWND page);
};
// An edit field without an entry here is display only: typing in it changes nothing in the frame.
// The data size field is such a case.
constexpr FieldHandler kFieldHandlers[] = {
    {kFrameNameField, OnFrameNameEdited},          {kOriginalWidthField, OnOriginalWidthEdited},
    {kOriginalHeightField, OnOriginalHeightEdited}, {kScaleXField, OnScaleXEdited},
    {kScaleYField, OnScaleYEdited},                {kOutputWidthField, OnOutputWidthEdited},
    {kOutputHeightField, OnOutputHeightEdited},    {kQualityFactorField, OnQFactorEdited},
    {kScreenRulingField, OnScreenRulingEdited},    {kOutputResolutionField, OnOutputResolutionEdited},
};

void OnFieldEdited(HWND page, int id) {
  // The handlers use the current frame without a check of their own, so this test has to come
  // before each of them.
  if (!gCurrentFrame) return;
  for (const FieldHandler& field : kFieldHandlers)
    if (field.id == id) field.edited(page);
}

// The unit labels step their unit; the images toggle what they show.
void OnUnitOrImageClick(HWND page, int id) {
  FrameRecord* frame = gCurrentFrame;
  switch (id) {
    case kSizeUnitLabels[0]:
    case kSizeUnitLabels[1]:
      // Steps through the units in order and starts again at 0 after kUnitPixels. The choice is
      // stored as a default, so it holds for each frame and not just the current one.
      SetDefault(gDefaults, kDefaultSizeUnit, static_cast<uint8_t>((SizeUnit() + 1) % (kUnitPixels + 1)));
      ShowFields(page, 0);
      RevalidateJobEntries();
      return;
    case kRulingUnitLabel:
    case kResolutionUnitLabel:
      // Both labels take the same step, so a click on either can change what the ruling and the
      // resolution show.
      NextRulingUnit();
      ShowFields(page, 0);
      return;
    case kLinkImage:
      gFrameSizeLocks.link = !gFrameSizeLocks.link;
      ShowFields(page, 0);
      return;
    case kWidthLockImage:
    case kHeightLockImage: {
      // The snapshot comes before the toggle, while the lock still has its old state.
      SaveParamSnapshot();
      bool& lock = LockShownBy(id);
      lock = !lock;
      ShowFields(page, 0);
      return;
    }
    case kListBoundImage:
      if (!frame) return;
      frame->scalesFollowList = !frame->scalesFollowList;
      // Scales are limited only when the binding is switched on; switching it off leaves them as
      // they are. The settings combo is matched again afterwards, as the changed frame may no
      // longer equal its record.
      if (frame->scalesFollowList) ClampScalesToResolutionRange(frame, CurrentPanelLimits());
      RefreshPage();
      ReloadPageCombos();
      return;
    default:
      return;
  }
}

}  // namespace

void InstallFramePageView() {
  // Each of the three callbacks checks for the page itself, so the view can be installed before
  // the page exists and stay installed after it is gone.
  SetFramePanelView(FramePanelView{ShowFieldsOfPage, UpdatePageEnabling, ReloadPageCombos});
}

HWND CreateFramePage(HWND parent) {
  // WM_INITDIALOG is handled inside this call, so the page is already filled and gPaletteFramePage
  // set when the handle is returned.
  return CreateDialogParamA(static_cast<HINSTANCE>(GetModuleInstance()), MAKEINTRESOURCEA(kFramePageTemplate), parent,
                            FramePageProc, 0);
}

INT_PTR CALLBACK FramePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // This has to come first: UpdatePageEnabling and RefreshPage take the page from this
      // variable and would do nothing while it is null. The combos are filled next, so that the
      // enabling finds the items it selects.
      gPaletteFramePage = page;
      ShowText(page, kScanTypeLabel, ModuleString(kScanTypeLabelString));
      FillImageCombos(page);
      UpdatePageEnabling();
      RefreshPage();
      AddDialogTooltips(kFramePageTemplate, page);
      return TRUE;
    // Owner-drawn combos ask for their item size while they are being created, before
    // WM_INITDIALOG, so nothing here may rely on gPaletteFramePage.
    case WM_MEASUREITEM:
      MeasureOwnerDrawComboItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawOwnerDrawComboItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kFramePageTemplate, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The scroll messages carry the control's handle in lParam, which tells the trackbar from
      // other senders.
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kResolutionTrackbar)
        OnTrackbar(page, LOWORD(wParam));
      return TRUE;
    case WM_COMMAND: {
      // While the interface is busy all commands of the page are swallowed, typed text included.
      if (gUiBusyState) return TRUE;
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      // STN_CLICKED is 0, a code that menu commands carry as well; comparing the handle makes sure
      // that a control of this page sent the message.
      if (code == STN_CLICKED && reinterpret_cast<HWND>(lParam) == GetDlgItem(page, id)) OnUnitOrImageClick(page, id);
      // EN_CHANGE also arrives for text that ShowPageFields writes. The check keeps those from
      // being applied to the frame as edits.
      if (code == EN_CHANGE && FieldUpdatesAllowed()) OnFieldEdited(page, id);
      if (code != CBN_SELCHANGE) return TRUE;
      if (id == kScanTypeCombo) OnScanTypeChange(page);
      if (id == kFilterCombo) OnFilterChange(page);
      if (id == kSettingsCombo) OnSettingsComboChange(page);
      if (id == kImageTypeCombo) OnImageTypeChange(page);
      return TRUE;
    }
    case WM_DESTROY:
      RemoveDialogTooltips(kFramePageTemplate, page);
      // No static frees the image it shows: the state images go with the page.
      for (int id : {kLinkImage, kWidthLockImage, kHeightLockImage, kListBoundImage})
        if (HGDIOBJ image = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(page, id, STM_SETIMAGE, IMAGE_BITMAP, 0)))
          DeleteObject(image);
      // Cleared only while it still names this page, so that the end of an older page does not
      // hide a newer one.
      if (gPaletteFramePage == page) gPaletteFramePage = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}
