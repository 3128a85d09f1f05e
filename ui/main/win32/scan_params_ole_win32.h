// Drag and drop of a frame's settings between windows: the record travels
// under the registered format "QB_ScanParameters", its rendered picture as
// CF_DIB. The four objects of the drag (drop source, drop target, data
// object, format enumerator) start with one reference and delete themselves
// when the last one is released. The main dialog is the drop target.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>

#include "records/frame_record.h"

extern UINT gScanParamsClipFormat;
UINT RegisterScanParamsFormat();

// The COM task allocator; ComFree ignores null.
void* ComAlloc(SIZE_T size);
void ComFree(void* pointer);
// A copy of the block (its first u32 is its size in bytes), or null.
DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device);
// The record copied with its target device duplicated; false without memory.
bool CopyFormatEtc(FORMATETC* destination, const FORMATETC* source);
// The two formats offered, in the order the enumerator gives them.
FORMATETC ScanParamsFormatEtc();
FORMATETC DibFormatEtc();

class ScanParamsDropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

 private:
  ULONG references_ = 1;
};

class ScanParamsDropTarget final : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  // *effect: the allowed effects in, the chosen one out; false when refused.
  virtual bool ChooseDropEffect(DWORD keyState, DWORD* effect);
  // A new current frame with the dropped settings at the outline's place.
  virtual void DropAsNewFrame(const FrameRecord* record);
  // The current frame moved to the outline's place.
  virtual void MoveFrameToDrop();
  // The next drag that enters takes its origin and the frame afresh.
  virtual void EnableDrops();

 private:
  // Outlines on the preview control with the inverting pen: frameRect in
  // the single-frame style (when asked), then the rectangles in the current
  // frame's style.
  void InvertOutlines(bool singleStyle, const RECT* first, const RECT* second);

  ULONG references_ = 1;
  uint32_t newDrag_ = 1;
  uint32_t acceptable_ = 0;
  POINTL origin_ = {0, 0};
  RECT frameRect_ = {0, 0, 0, 0};
  RECT feedbackRect_ = {0, 0, 0, 0};
  int32_t dx_ = 0, dy_ = 0;
};
static_assert(sizeof(void*) != 4 || sizeof(ScanParamsDropTarget) == 64, "the target's 64 bytes on the product");

class ScanParamsDataObject final : public IDataObject {
 public:
  explicit ScanParamsDataObject(const FrameRecord& record) : record_(record) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

 private:
  ULONG references_ = 1;
  FrameRecord record_;
};

class ScanParamsFormatEnum final : public IEnumFORMATETC {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;

 private:
  friend ScanParamsFormatEnum* NewFormatEnum(uint32_t count, const FORMATETC* formats);
  ULONG references_ = 1;
  uint32_t position_ = 0;
  uint32_t count_ = 0;
  FORMATETC* formats_ = nullptr;
};

// The main dialog's drop target, from its creation to its end.
extern ScanParamsDropTarget* gScanParamsDropTarget;

// Null without memory.
ScanParamsDropSource* NewDropSource();
ScanParamsDropTarget* NewDropTarget();
ScanParamsDataObject* NewScanParamsDataObject(const FrameRecord* record);
ScanParamsFormatEnum* NewFormatEnum(uint32_t count, const FORMATETC* formats);
