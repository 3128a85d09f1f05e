// The drag side: the drop source of a frame drag out of the preview, the
// main dialog's drop target with its outline on the preview, and the drag.
#include <cstring>
#include <new>

#include "frames/frame_list.h"
#include "frames/frame_storage.h"
#include "state/data_source_state.h"
#include "ui/frames/frame_outline_win32.h"
#include "ui/main/frame_drag_drop.h"
#include "ui/main/frame_mouse_edit.h"
#include "ui/main/win32/frame_edit_view_win32.h"
#include "ui/main/win32/frame_overlay_win32.h"
#include "ui/main/win32/scan_params_ole_win32.h"
#include "ui/shell/frame_region_refresh.h"
#include "ui/shell/preview_geometry.h"

namespace {

constexpr int kPreviewControl = 1047;
constexpr uint16_t kSingleFrameStyle = 8;

HWND PreviewControl() {
  HWND dialog = static_cast<HWND>(gMainDialog);
  return dialog ? GetDlgItem(dialog, kPreviewControl) : nullptr;
}

// Set while this window drags a frame: the drag itself shows the outcome.
bool gOwnFrameDrag = false;

RECT ToRect(const Rect16& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The outline's rectangle in inches, clipped to the preview.
void OutlineToFrame(const RECT& outline, FrameRecord* frame) {
  Rect16 packed;
  // The preview conversion works on 16-bit rectangles, so the outline is packed first. The four
  // inches come back as left, top, width and height.
  RectToRect16(WinRect{outline.left, outline.top, outline.right, outline.bottom}, &packed);
  double inches[4];
  PreviewRectToFrame(inches, packed, true);
  frame->originX = inches[0];
  frame->originY = inches[1];
  frame->width = inches[2];
  frame->height = inches[3];
}

}  // namespace

// The drop source.

ScanParamsDropSource* NewDropSource() { return new (std::nothrow) ScanParamsDropSource; }

HRESULT ScanParamsDropSource::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ScanParamsDropSource::AddRef() { return ++references_; }

ULONG ScanParamsDropSource::Release() {
  if (--references_) return references_;
  delete this;
  return 0;
}

HRESULT ScanParamsDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // Escape is tested first, so it cancels even when the button is let go at the same moment.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT ScanParamsDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// The drop target.

ScanParamsDropTarget* gScanParamsDropTarget = nullptr;

ScanParamsDropTarget* NewDropTarget() { return new (std::nothrow) ScanParamsDropTarget; }

HRESULT ScanParamsDropTarget::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ScanParamsDropTarget::AddRef() { return ++references_; }

ULONG ScanParamsDropTarget::Release() {
  if (--references_) return references_;
  delete this;
  return 0;
}

bool ScanParamsDropTarget::ChooseDropEffect(DWORD keyState, DWORD* effect) {
  // DWORD and uint32_t are different types of the same size, so the value passes through a local.
  // The leading colons pick the free function; without them the method would find its own name.
  uint32_t chosen = *effect;
  const bool taken = ::ChooseDropEffect(acceptable_ != 0, keyState, &chosen);
  *effect = chosen;
  return taken;
}

// Inverting the same outline twice restores the picture. Moving an outline therefore means passing
// its old and its new place together, and each outline drawn must later be inverted once more at
// the very same place.
void ScanParamsDropTarget::InvertOutlines(bool singleStyle, const RECT* first, const RECT* second) {
  HWND control = PreviewControl();
  HDC dc = control ? GetDC(control) : nullptr;
  if (!dc) return;
  SetFrameLineMode(true);
  BeginXorPen(dc, CurrentFrameAnimatedStyle());
  if (singleStyle) {
    SetFrameDrawStyle(kSingleFrameStyle);
    DrawFrameOutline(dc, &frameRect_);
  }
  SetFrameDrawStyle(CurrentFrameAnimatedStyle());
  if (first) DrawFrameOutline(dc, first);
  if (second) DrawFrameOutline(dc, second);
  EndXorPen(dc);
  SetFrameLineMode(false);
  ReleaseDC(control, dc);
}

HRESULT ScanParamsDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  FORMATETC format = ScanParamsFormatEtc();
  // Settled once at entry and read by ChooseDropEffect on every later move and at the drop.
  acceptable_ = data && data->QueryGetData(&format) == S_OK;
  ChooseDropEffect(keyState, effect);
  // Leaving the window and coming back within one drag keeps the first origin, so the outline
  // continues from where it was. Only EnableDrops asks for a fresh start.
  if (newDrag_) {
    origin_ = point;
    dx_ = dy_ = 0;
    if (const FrameListNode* head = FrameListHead()) {
      const FrameRecord& f = head->frame;
      frameRect_ = ToRect(FrameToPreviewRect(f.originX, f.originY, f.width, f.height, true, nullptr));
    }
    feedbackRect_ = frameRect_;
    newDrag_ = 0;
  }
  // On a new drag both rectangles are equal and cancel out, which leaves just the mark in the
  // single-frame style. On a return the outline at its last place appears again.
  if (acceptable_) InvertOutlines(true, &frameRect_, &feedbackRect_);
  return S_OK;
}

HRESULT ScanParamsDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  if (!ChooseDropEffect(keyState, effect)) return S_OK;
  HWND control = PreviewControl();
  if (!control || !FrameListHead()) return S_OK;
  if (point.x == origin_.x && point.y == origin_.y) return S_OK;
  // Measured from the start of the drag and not from the last move, so corrections at the edge do
  // not add up. From (100, 100) to (130, 90) gives 30 and -10, and a frame whose left edge is 40
  // shows at 70.
  int32_t dx = point.x - origin_.x, dy = point.y - origin_.y;
  RECT client;
  GetClientRect(control, &client);
  // Both offsets are passed by address and may come back changed.
  KeepOutlineInside(WinRect{frameRect_.left, frameRect_.top, frameRect_.right, frameRect_.bottom},
                    WinRect{client.left, client.top, client.right, client.bottom}, &dx, &dy);
  // At an edge the mouse can move on while the corrected offset stays the same; inverting then
  // would only flicker.
  if (dx == dx_ && dy == dy_) return S_OK;
  const RECT old = feedbackRect_;
  feedbackRect_ = frameRect_;
  OffsetRect(&feedbackRect_, dx, dy);
  // One call takes the old outline away and draws the new one.
  InvertOutlines(false, &old, &feedbackRect_);
  dx_ = dx;
  dy_ = dy;
  return S_OK;
}

HRESULT ScanParamsDropTarget::DragLeave() {
  // The same outlines as at entry are inverted again, which removes them. Their order makes no
  // difference.
  if (acceptable_) InvertOutlines(true, &feedbackRect_, &frameRect_);
  acceptable_ = 0;
  return S_OK;
}

HRESULT ScanParamsDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL, DWORD* effect) {
  if (!ChooseDropEffect(keyState, effect)) return E_INVALIDARG;
  FORMATETC format = ScanParamsFormatEtc();
  STGMEDIUM medium;
  // The data is fetched for a move too, although only a copy reads it: a source that cannot
  // deliver stops either kind of drop.
  const HRESULT result = data->GetData(&format, &medium);
  if (FAILED(result)) {
    *effect = DROPEFFECT_NONE;
    return result;
  }
  if (*effect == DROPEFFECT_COPY) {
    // The block may come from another program: only a whole record of our version is taken.
    const SIZE_T size = GlobalSize(medium.hGlobal);
    const auto* record = static_cast<const FrameRecord*>(GlobalLock(medium.hGlobal));
    // The order of the tests matters: the version is read only once the block is known to exist
    // and to be large enough. A larger block passes, since global memory may be rounded up.
    const bool whole = record && size >= sizeof(FrameRecord) && record->version == kFrameRecordVersion;
    // DropAsNewFrame copies the record, so the block can be unlocked straight after.
    if (whole) DropAsNewFrame(record);
    if (record) GlobalUnlock(medium.hGlobal);
    if (!whole) {
      ReleaseStgMedium(&medium);
      *effect = DROPEFFECT_NONE;
      return E_INVALIDARG;
    }
  } else {
    // A move needs nothing from the block: it changes the place of the frame at the head of the
    // list.
    MoveFrameToDrop();
  }
  ReleaseStgMedium(&medium);
  // Another program's drop: nothing else shows the new frame list.
  if (!gOwnFrameDrag && gMainDialog) {
    PreviewEditView view(static_cast<HWND>(gMainDialog), kPreviewControl);
    ShowFramesAfterListChange(view);
  }
  return result;
}

void ScanParamsDropTarget::DropAsNewFrame(const FrameRecord* record) {
  // Another program's block is repaired as a stored record is.
  FrameRecord dropped = *record;
  // The repair works on a local copy, as the block still belongs to the medium.
  RepairStoredFrame(&dropped);
  FrameListNode* node = NewFrameNode(dropped);
  if (!node) return;
  // The outline's place replaces the one in the record before the frame joins the list, so it is
  // never listed at the source's position.
  OutlineToFrame(feedbackRect_, &node->frame);
  // The new frame does not take over the name of the one it was copied from.
  node->frame.hasName = 0;
  AppendFrameNode(node);
  MakeFrameCurrent(0, node);
}

void ScanParamsDropTarget::MoveFrameToDrop() {
  FrameListNode* head = FrameListHead();
  if (!head) return;
  // Kept because the next call overwrites the place, and the old area must still be restored
  // afterwards.
  const FrameRecord before = head->frame;
  OutlineToFrame(feedbackRect_, &head->frame);
  // With no rectangles given, this inverts only frameRect_ in the single-frame style.
  InvertOutlines(true, nullptr, nullptr);
  // The preview draws its outlines over the picture, so inverting cannot take
  // the old one away: the old place shows the bare picture again.
  if (gMainDialog) {
    PreviewEditView view(static_cast<HWND>(gMainDialog), kPreviewControl);
    RestoreFrameArea(before, view);
  }
}

void ScanParamsDropTarget::EnableDrops() { newDrag_ = 1; }

// The drag of the current frame out of the preview.

uint32_t DoFrameDragDrop(const FrameRecord& frame, uint32_t allowedEffects) {
  // Either object may be null when memory runs out; the drag is then left out, and whichever one
  // exists is still released below.
  ScanParamsDataObject* data = NewScanParamsDataObject(&frame);
  ScanParamsDropSource* source = NewDropSource();
  DWORD effect = DROPEFFECT_NONE;
  HRESULT result = E_OUTOFMEMORY;
  if (data && source) {
    // DoDragDrop returns only when the drag is over, so a drop on our own dialog runs inside this
    // call and finds the flag set.
    gOwnFrameDrag = true;
    result = DoDragDrop(data, source, allowedEffects, &effect);
    gOwnFrameDrag = false;
  }
  // This gives up our own reference only; an object that OLE still holds lives on until that one
  // is released.
  if (source) source->Release();
  if (data) data->Release();
  // Runs after a cancelled drag as well, so the next one measures from its own starting point.
  if (gScanParamsDropTarget) gScanParamsDropTarget->EnableDrops();
  // The effect counts only after a real drop; a cancelled or failed drag reports none, whatever
  // was chosen on the way.
  return result == DRAGDROP_S_DROP ? static_cast<uint32_t>(effect) : uint32_t{kDropEffectNone};
}
