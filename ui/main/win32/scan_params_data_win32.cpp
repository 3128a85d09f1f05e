// The data side of the drag: the format, the COM memory helpers, the data
// object that carries a frame's record and the enumerator of its formats.
#include <cstring>
#include <new>

#include "session/scan_session.h"
#include "ui/main/win32/scan_params_ole_win32.h"

// Zero until RegisterScanParamsFormat has run. The offered formats and GetData compare against it,
// so registration must come before the first drag.
UINT gScanParamsClipFormat = 0;

UINT RegisterScanParamsFormat() {
  // Windows gives the same number for the same name to every program of the session, which lets
  // two programs recognise each other's data.
  gScanParamsClipFormat = RegisterClipboardFormatA("QB_ScanParameters");
  return gScanParamsClipFormat;
}

// OLE expects a target device inside a FORMATETC to be freed by whoever receives it, through the
// task allocator. Blocks handed out that way must therefore come from here and not from new.
void* ComAlloc(SIZE_T size) {
  IMalloc* allocator = nullptr;
  if (FAILED(CoGetMalloc(1, &allocator)) || !allocator) return nullptr;
  void* block = allocator->Alloc(size);
  // This gives back only the allocator's interface; the block stays valid until ComFree.
  allocator->Release();
  return block;
}

void ComFree(void* pointer) {
  if (!pointer) return;
  IMalloc* allocator = nullptr;
  if (FAILED(CoGetMalloc(1, &allocator)) || !allocator) return;
  allocator->Free(pointer);
  allocator->Release();
}

DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device) {
  if (!device) return nullptr;
  auto* copy = static_cast<DVTARGETDEVICE*>(ComAlloc(device->tdSize));
  // The structure is followed by data of varying length, so tdSize bytes are copied and not just
  // the declared members.
  if (copy) std::memcpy(copy, device, device->tdSize);
  return copy;
}

// The plain assignment first brings over the source's own device pointer, which is then replaced
// by a copy, so the two records never share one. When the copy fails the pointer is null and there
// is nothing to free.
bool CopyFormatEtc(FORMATETC* destination, const FORMATETC* source) {
  *destination = *source;
  if (!source->ptd) return true;
  destination->ptd = CopyTargetDevice(source->ptd);
  return destination->ptd != nullptr;
}

FORMATETC ScanParamsFormatEtc() {
  // The index -1 asks for the whole content, not a single page or piece.
  return FORMATETC{static_cast<CLIPFORMAT>(gScanParamsClipFormat), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

FORMATETC DibFormatEtc() { return FORMATETC{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

namespace {

bool IsOfferedFormat(CLIPFORMAT format) { return format == gScanParamsClipFormat || format == CF_DIB; }

}  // namespace

// The data object.

ScanParamsDataObject* NewScanParamsDataObject(const FrameRecord* record) {
  // The object keeps its own copy of the record, so later changes to the caller's frame do not
  // reach a drag under way. The pointer must not be null.
  return new (std::nothrow) ScanParamsDataObject(*record);
}

HRESULT ScanParamsDataObject::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ScanParamsDataObject::AddRef() { return ++references_; }

ULONG ScanParamsDataObject::Release() {
  // The zero is returned as a literal because references_ is gone once the object has deleted
  // itself.
  if (--references_) return references_;
  delete this;
  return 0;
}

HRESULT ScanParamsDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  // Clearing also leaves pUnkForRelease null, which tells the receiver that it owns the memory and
  // frees it with ReleaseStgMedium.
  std::memset(medium, 0, sizeof *medium);
  if (format->dwAspect != DVASPECT_CONTENT || format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  if (format->cfFormat == gScanParamsClipFormat) {
    // GlobalAlloc may round the size up, so a receiver can find the block larger than the record
    // but not smaller.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof record_);
    if (!block) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(block), &record_, sizeof record_);
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
  }
  if (format->cfFormat == CF_DIB) {
    void* dib = nullptr;
    // The picture is rendered only when a target asks for it. Its memory then passes to the medium
    // and is not freed here.
    if (!RenderFrameDib(&dib) || !dib) return E_UNEXPECTED;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = static_cast<HGLOBAL>(dib);
    return S_OK;
  }
  return DV_E_FORMATETC;
}

HRESULT ScanParamsDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }

HRESULT ScanParamsDataObject::QueryGetData(FORMATETC* format) {
  // A bit test of the medium here; GetData wants it exactly.
  if (IsOfferedFormat(format->cfFormat) && format->dwAspect == DVASPECT_CONTENT && (format->tymed & TYMED_HGLOBAL))
    return S_OK;
  return DV_E_FORMATETC;
}

HRESULT ScanParamsDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  // COM wants the device pointer null even when the call is not supported, so that the caller does
  // not free a stray one.
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT ScanParamsDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT ScanParamsDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (direction == DATADIR_SET) return E_NOTIMPL;
  if (direction != DATADIR_GET) return E_INVALIDARG;
  // A local array is enough, since NewFormatEnum makes its own deep copy.
  const FORMATETC formats[2] = {ScanParamsFormatEtc(), DibFormatEtc()};
  *out = NewFormatEnum(2, formats);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// No change notices are offered: the record is set by the constructor and no method alters it.
HRESULT ScanParamsDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT ScanParamsDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT ScanParamsDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

// The format enumerator.

ScanParamsFormatEnum* NewFormatEnum(uint32_t count, const FORMATETC* formats) {
  auto* formatEnum = new (std::nothrow) ScanParamsFormatEnum;
  if (!formatEnum) return nullptr;
  // An empty list still gets room for one entry, so a null pointer here can only mean that memory
  // ran out.
  formatEnum->formats_ = static_cast<FORMATETC*>(ComAlloc(sizeof(FORMATETC) * (count ? count : 1)));
  bool copied = formatEnum->formats_ != nullptr;
  for (uint32_t i = 0; copied && i < count; ++i) {
    copied = CopyFormatEtc(&formatEnum->formats_[i], &formats[i]);
    // Counts only finished copies. If the second of two fails, count_ stays 1 and Release frees
    // the device of the first alone.
    formatEnum->count_ = copied ? i + 1 : i;
  }
  if (!copied) {
    // The only reference is dropped, so Release clears up the partly filled list.
    formatEnum->Release();
    return nullptr;
  }
  return formatEnum;
}

HRESULT ScanParamsFormatEnum::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumFORMATETC)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ScanParamsFormatEnum::AddRef() { return ++references_; }

ULONG ScanParamsFormatEnum::Release() {
  if (--references_) return references_;
  // The devices go before the array that holds their pointers; ComFree passes over the null ones.
  for (uint32_t i = 0; formats_ && i < count_; ++i) ComFree(formats_[i].ptd);
  ComFree(formats_);
  delete this;
  return 0;
}

HRESULT ScanParamsFormatEnum::Next(ULONG count, FORMATETC* out, ULONG* fetched) {
  if (!out) return E_INVALIDARG;
  ULONG copied = 0;
  // Asked for 3 with 2 left, this copies 2 and returns S_FALSE. A failed copy ends the loop too,
  // and position_ stays on the entry that failed. The caller owns the copied devices.
  while (copied < count && position_ < count_ && CopyFormatEtc(&out[copied], &formats_[position_])) {
    ++copied;
    ++position_;
  }
  if (fetched) *fetched = copied;
  return copied == count ? S_OK : S_FALSE;
}

HRESULT ScanParamsFormatEnum::Skip(ULONG count) {
  // position_ never passes count_, so this cannot wrap below zero. With 1 entry left, Skip(5)
  // moves by 1 and returns S_FALSE.
  const ULONG left = count_ - position_;
  const ULONG skipped = count < left ? count : left;
  position_ += skipped;
  return skipped == count ? S_OK : S_FALSE;
}

HRESULT ScanParamsFormatEnum::Reset() {
  position_ = 0;
  return S_OK;
}

HRESULT ScanParamsFormatEnum::Clone(IEnumFORMATETC** out) {
  if (!out) return E_INVALIDARG;
  // The clone gets its own copies of the devices, so either enumerator may be released first.
  ScanParamsFormatEnum* clone = NewFormatEnum(count_, formats_);
  *out = clone;
  if (!clone) return E_OUTOFMEMORY;
  clone->position_ = position_;
  return S_OK;
}
