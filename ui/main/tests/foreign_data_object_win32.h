// Another program's data in a drag: a picture only, or a settings block of
// its own making (size and version chosen, or a whole record as given).
// Lives on the test's stack.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <cstring>

#include "ui/main/win32/scan_params_ole_win32.h"

// Plays the dragging program for a drop target under test. One format is on offer, chosen at
// construction; GetData asks QueryGetData first, then gives either the set failure or a newly
// allocated global block. The settings format is read from gScanParamsClipFormat at each call, so
// it must be registered before a settings block is offered. The remaining data and advise calls
// answer E_NOTIMPL.
class ForeignDataObject final : public IDataObject {
 public:
  ForeignDataObject(bool record, SIZE_T size, uint32_t version) : record_(record), size_(size), version_(version) {}
  // Keeps a pointer, not a copy: the record must outlive this object.
  explicit ForeignDataObject(const FrameRecord& whole)
      : record_(true), size_(sizeof whole), version_(whole.version), whole_(&whole) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts, since the object lives on the stack and Release must not delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Offers its data but answers GetData with the failure.
  void FailGetData(HRESULT failure) { failure_ = failure; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    // Comes before the set failure, so a format not on offer still gets DV_E_FORMATETC.
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    if (failure_ != S_OK) return failure_;
    medium->tymed = TYMED_HGLOBAL;
    // With no release object, the receiver frees the block, as ReleaseStgMedium does.
    medium->pUnkForRelease = nullptr;
    medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size_);
    void* block = GlobalLock(medium->hGlobal);
    // A whole record fits because its constructor set size_ to the record's size. Otherwise only
    // the version is written, if four bytes fit, and the rest stays zero.
    if (whole_) {
      std::memcpy(block, whole_, sizeof *whole_);
    } else if (size_ >= 4) {
      *static_cast<uint32_t*>(block) = version_;
    }
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // Compares the clipboard format alone; the medium type and aspect asked for play no part.
    const CLIPFORMAT offered = record_ ? static_cast<CLIPFORMAT>(gScanParamsClipFormat) : CLIPFORMAT(CF_DIB);
    return format->cfFormat == offered ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  bool record_;
  SIZE_T size_;
  uint32_t version_;
  const FrameRecord* whole_ = nullptr;
  HRESULT failure_ = S_OK;
};
