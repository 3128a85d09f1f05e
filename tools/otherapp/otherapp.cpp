// The other application of a frame drag: one top-level window that takes
// drops of a frame's settings ("QB_ScanParameters") and of pictures (CF_DIB),
// writes what came into its folder, and drags the settings it holds back out
// when it is pressed.
//   otherapp <folder> [x y width height]
// Files in the folder: scanparams.bin (the settings' bytes as they came) and
// picture.bmp (the DIB with a file header in front). A scanparams.bin already
// there is the settings it holds from the start. Each drop and drag is
// reported on stdout as it happens.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The length of the settings held: gRecord has either no bytes or exactly this many.
constexpr size_t kRecordSize = 2080;

// Zero until main registers the name; the drop target and the data object both compare against it.
UINT gScanParamsFormat = 0;
std::string gFolder;
std::vector<unsigned char> gRecord;  // the settings held, empty when none
HWND gWindow = nullptr;
std::string gStatus = "nothing received";

// Asks for the whole content (index -1) in global memory, the one medium that BlockBytes can read.
FORMATETC FormatOf(UINT format) {
  return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

void Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

// Writes two pieces back to back, so a file header can go in front of its data without joining
// them in memory; a secondSize of 0 leaves the second out. A failed write can leave a partial file
// behind.
bool SaveFile(const std::string& name, const void* first, size_t firstSize, const void* second, size_t secondSize) {
  FILE* file = std::fopen((gFolder + "\\" + name).c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(first, 1, firstSize, file) == firstSize &&
                       (!secondSize || std::fwrite(second, 1, secondSize, file) == secondSize);
  // fclose comes first in the condition, so the file is closed even after a failed write; its own
  // result counts because buffered bytes may reach the disk only here.
  return std::fclose(file) == 0 && written;
}

void LoadStoredRecord() {
  FILE* file = std::fopen((gFolder + "\\scanparams.bin").c_str(), "rb");
  if (!file) return;
  std::vector<unsigned char> bytes(kRecordSize);
  // A shorter file is ignored and nothing is held; of a longer one the first kRecordSize bytes are
  // taken.
  if (std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) gRecord = bytes;
  std::fclose(file);
}

// The bytes of a medium's global block; empty when it cannot be read.
std::vector<unsigned char> BlockBytes(const STGMEDIUM& medium) {
  // GlobalSize may be more than the source asked for, since the allocation can be rounded up, so
  // the copy can have extra bytes at its end.
  const SIZE_T size = medium.tymed == TYMED_HGLOBAL ? GlobalSize(medium.hGlobal) : 0;
  const auto* bytes = size ? static_cast<const unsigned char*>(GlobalLock(medium.hGlobal)) : nullptr;
  if (!bytes) return {};
  std::vector<unsigned char> copy(bytes, bytes + size);
  GlobalUnlock(medium.hGlobal);
  return copy;
}

// The file gets every byte that came, while gRecord takes just the first kRecordSize. A shorter
// drop still replaces the file but leaves the settings held in memory as they were.
void TakeSettings(const std::vector<unsigned char>& bytes) {
  Report("dropped QB_ScanParameters: %u bytes\n", static_cast<unsigned>(bytes.size()));
  SaveFile("scanparams.bin", bytes.data(), bytes.size(), nullptr, 0);
  if (bytes.size() >= kRecordSize) gRecord.assign(bytes.begin(), bytes.begin() + kRecordSize);
}

// A packed DIB saved as a .bmp file: the file header says where the pixels start.
void TakePicture(const std::vector<unsigned char>& dib) {
  Report("dropped CF_DIB: %u bytes\n", static_cast<unsigned>(dib.size()));
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
  DWORD colours = header->biClrUsed;
  // A zero biClrUsed means a full palette at 8 bits or fewer: 256 colours for 8 bits, 16 for 4.
  if (!colours && header->biBitCount <= 8) colours = 1u << header->biBitCount;
  const DWORD masks = header->biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(sizeof file + dib.size());
  // With a 40-byte header, an 8-bit picture with a full palette has its pixels at 14 + 40 + 1024 =
  // 1078, and a 24-bit one without a palette at 54.
  file.bfOffBits = static_cast<DWORD>(sizeof file + header->biSize + masks + colours * sizeof(RGBQUAD));
  SaveFile("picture.bmp", &file, sizeof file, dib.data(), dib.size());
}

// Takes drops for the window. DragEnter asks the source once which formats it has and keeps the
// answers; DragOver and Drop choose their effect from those flags, so they rely on the DragEnter
// of the same drag.
class DropTarget final : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget) ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (--references_) return references_;
    // The count is a member and is gone after this, so the return below is a literal 0.
    delete this;
    return 0;
  }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC settings = FormatOf(gScanParamsFormat), picture = FormatOf(CF_DIB);
    settings_ = data->QueryGetData(&settings) == S_OK;
    picture_ = data->QueryGetData(&picture) == S_OK;
    *effect = Choose(*effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = Choose(*effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    *effect = Choose(*effect);
    if (*effect == DROPEFFECT_NONE) return S_OK;
    // A source that offers both formats delivers both in one drop, the settings first.
    for (UINT format : {gScanParamsFormat, static_cast<UINT>(CF_DIB)}) {
      if (format == gScanParamsFormat ? !settings_ : !picture_) continue;
      FORMATETC asked = FormatOf(format);
      STGMEDIUM medium = {};
      const HRESULT result = data->GetData(&asked, &medium);
      if (FAILED(result)) {
        Report("GetData of %s: 0x%08lx\n", format == CF_DIB ? "CF_DIB" : "QB_ScanParameters", result);
        // One format that fails does not stop the other from being fetched.
        continue;
      }
      const std::vector<unsigned char> bytes = BlockBytes(medium);
      // The bytes are already copied, so the medium can be freed before they are used.
      ReleaseStgMedium(&medium);
      if (format == CF_DIB) {
        TakePicture(bytes);
      } else {
        TakeSettings(bytes);
      }
    }
    Report("drop effect %lu\n", *effect);
    // The text follows what is held, not what this drop brought: after a picture alone, settings
    // from earlier can still be dragged.
    gStatus = gRecord.empty() ? "no settings received" : "settings held: press here to drag them back";
    InvalidateRect(gWindow, nullptr, TRUE);
    return S_OK;
  }

 private:
  // A copy when the source allows one: the source keeps what it has.
  DWORD Choose(DWORD allowed) const {
    if (!settings_ && !picture_) return DROPEFFECT_NONE;
    // Copy wins when copy and move are both allowed; a source that allows only links gets no drop.
    if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
    return allowed & DROPEFFECT_MOVE ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  }

  // The creator's own reference, which main gives up with Release.
  ULONG references_ = 1;
  bool settings_ = false, picture_ = false;
};

// The settings held, offered as "QB_ScanParameters" only.
class SettingsData final : public IDataObject {
 public:
  // Keeps its own copy: the drag may end on this very window, where the drop rewrites gRecord
  // while this object is still in use.
  explicit SettingsData(const std::vector<unsigned char>& record) : record_(record) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject) ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (--references_) return references_;
    delete this;
    return 0;
  }
  // Each call allocates a new block and hands it over. With pUnkForRelease null, the receiver's
  // ReleaseStgMedium frees it, so this object must not keep or free the handle.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, record_.size());
    if (!block) return E_OUTOFMEMORY;
    CopyMemory(GlobalLock(block), record_.data(), record_.size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // tymed is a set of flags, so a caller that accepts other media besides global memory is
    // served too.
    return format->cfFormat == gScanParamsFormat && format->dwAspect == DVASPECT_CONTENT &&
                   (format->tymed & TYMED_HGLOBAL)
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // COM callers expect a null ptd even when the call is not implemented.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    // Only formats to get are listed; SetData takes none.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC offered = FormatOf(gScanParamsFormat);
    return SHCreateStdEnumFmtEtc(1, &offered, out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ULONG references_ = 1;
  std::vector<unsigned char> record_;
};

// Steers the drag that DragSettingsBack starts: Escape cancels it, and letting go of the left
// button drops.
class DropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource) ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (--references_) return references_;
    delete this;
    return 0;
  }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // Tested before the button, so Escape cancels even when the button is released at the same
    // moment.
    if (escape) return DRAGDROP_S_CANCEL;
    return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  ULONG references_ = 1;
};

// Runs a whole drag: DoDragDrop returns only when it has ended, and this window's messages are
// handled inside it meanwhile. The settings stay held afterwards, even when the effect is a move.
void DragSettingsBack() {
  if (gRecord.empty()) {
    Report("drag: no settings held\n");
    return;
  }
  auto* data = new SettingsData(gRecord);
  auto* source = new DropSource;
  DWORD effect = DROPEFFECT_NONE;
  // Both allowed, as a program that does not mind what the target makes of them: the target's keys decide.
  const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  // Gives up the references from new; a target that still holds the data object keeps it alive.
  source->Release();
  data->Release();
  Report("dragged back: result 0x%08lx, effect %lu\n", result, effect);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      DragSettingsBack();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      TextOutA(dc, 10, 10, gStatus.c_str(), static_cast<int>(gStatus.size()));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      // Makes GetMessageA return 0, which ends the loop in main.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: otherapp <folder> [x y width height]\n");
    return 2;
  }
  gFolder = argv[1];
  const int x = argc == 6 ? std::atoi(argv[2]) : CW_USEDEFAULT, y = argc == 6 ? std::atoi(argv[3]) : 0;
  const int width = argc == 6 ? std::atoi(argv[4]) : 400, height = argc == 6 ? std::atoi(argv[5]) : 300;
  // Registering a drop target and DoDragDrop both need OLE set up on this thread; plain COM
  // initialisation is not enough.
  if (FAILED(OleInitialize(nullptr))) return 1;
  // Programs that register the same name get the same number, which is how both ends of the drag
  // recognise the settings.
  gScanParamsFormat = RegisterClipboardFormatA("QB_ScanParameters");
  // Needs gFolder, and comes before the window exists so that the first paint shows the right
  // status.
  LoadStoredRecord();
  if (!gRecord.empty()) gStatus = "settings held: press here to drag them back";

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "QBOtherApp";
  RegisterClassA(&windowClass);
  gWindow = CreateWindowA("QBOtherApp", "Other application", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height,
                          nullptr, nullptr, windowClass.hInstance, nullptr);
  auto* target = new DropTarget;
  if (!gWindow || RegisterDragDrop(gWindow, target) != S_OK) {
    Report("the window or its drop target could not be made\n");
    return 1;
  }
  // Printed only once the window accepts drops, so a reader of stdout can wait for this line
  // before dragging.
  Report("ready%s\n", gRecord.empty() ? "" : ", holding settings");
  MSG message;
  // Stops at 0 for WM_QUIT and also at -1 for an error, which a plain truth test would take for a
  // message.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  RevokeDragDrop(gWindow);
  target->Release();
  OleUninitialize();
  Report("closed\n");
  return 0;
}
