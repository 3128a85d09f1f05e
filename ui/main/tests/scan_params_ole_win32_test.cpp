// The objects of a frame drag called as OLE calls them: the data object and
// its formats, the format enumerator, the drop source's answers, the drop
// target's refusal of data without frame settings, and the reference counts
// (the test program counts what is deleted).
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "frames/frame_list.h"
#include "state/data_source_state.h"
#include "ui/main/tests/foreign_data_object_win32.h"
#include "ui/main/win32/scan_params_ole_win32.h"

namespace {

// The blocks given back to the heap while counting.
void* gDeleted[64];
int gDeletedCount = 0;
bool gCounting = false;

// Keeps only the address, for later comparison. The array has a fixed size, so noting a delete
// needs no heap. After 64 entries nothing more is noted until gDeletedCount is set back to 0.
void NoteDelete(void* p) {
  if (gCounting && p && gDeletedCount < 64) gDeleted[gDeletedCount++] = p;
}

bool WasDeleted(const void* p) {
  for (int i = 0; i < gDeletedCount; ++i)
    if (gDeleted[i] == p) return true;
  return false;
}

}  // namespace

// A replacement of operator delete has to stand at global scope, so the unnamed namespace closes
// before it. It serves the whole test program, and gCounting limits what is recorded to the time a
// test runs.
void operator delete(void* p) noexcept {
  NoteDelete(p);
  std::free(p);
}
// The compiler may call this sized form where it knows the object's size, so both forms must note
// the block.
void operator delete(void* p, std::size_t) noexcept {
  NoteDelete(p);
  std::free(p);
}

namespace {

class ScanParamsOle : public testing::Test {
 protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, which OLE returns when the thread is already initialized.
    // That call counts too and needs its own OleUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    RegisterScanParamsFormat();
    ResetDataSourceState();
    DeleteAllFrames();
    // Clears padding bytes as well, because the data object's copy is later compared with the
    // record byte by byte.
    std::memset(&record_, 0, sizeof record_);
    record_.version = kFrameRecordVersion;
    // 1.25 is exact in binary, so the tests can compare it with EXPECT_EQ to see that the listed
    // frame is unchanged.
    record_.originX = 1.25;
    record_.hasName = 1;
    gDeletedCount = 0;
    gCounting = true;
  }
  void TearDown() override {
    gCounting = false;
    DeleteAllFrames();
    ResetDataSourceState();
    OleUninitialize();
  }
  // Starts at 1, counts up and down, and is deleted at 0.
  template <typename T>
  void ExpectCounted(T* object) {
    gDeletedCount = 0;  // an address given back earlier may be in use again
    // The caller must hold the only reference and loses it here. If anything else still held one,
    // AddRef would return 3 instead of 2.
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_FALSE(WasDeleted(object));
    EXPECT_EQ(object->Release(), 0u);
    // The pointer is dangling by now; only its address is looked up, nothing is read through it.
    EXPECT_TRUE(WasDeleted(object));
  }

  // The list holding the test's frame alone, and a new drop target (null
  // when either could not be made).
  ScanParamsDropTarget* TargetOverOneFrame() {
    // The list takes the node, and DeleteAllFrames in TearDown empties the list. The returned
    // target carries one reference, which the test has to give back through ExpectCounted or
    // Release.
    FrameListNode* only = NewFrameNode(record_);
    if (!only) return nullptr;
    AppendFrameNode(only);
    return NewDropTarget();
  }

  FrameRecord record_;
};

TEST_F(ScanParamsOle, TheTwoFormatsOfferedAreGlobalMemoryOfTheContent) {
  // Registering the same name again yields the same number, so this finds the format SetUp
  // registered.
  EXPECT_EQ(gScanParamsClipFormat, RegisterClipboardFormatA("QB_ScanParameters"));
  EXPECT_NE(gScanParamsClipFormat, 0u);
  const FORMATETC formats[2] = {ScanParamsFormatEtc(), DibFormatEtc()};
  EXPECT_EQ(formats[0].cfFormat, gScanParamsClipFormat);
  EXPECT_EQ(formats[1].cfFormat, CF_DIB);
  for (const FORMATETC& f : formats) {
    EXPECT_EQ(f.ptd, nullptr);
    EXPECT_EQ(f.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(f.lindex, -1);
    EXPECT_EQ(f.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  }
}

TEST_F(ScanParamsOle, TheDataObjectGivesTheRecordInExactlyTheMediumAsked) {
  ScanParamsDataObject* data = NewScanParamsDataObject(&record_);
  ASSERT_NE(data, nullptr);
  FORMATETC format = ScanParamsFormatEtc();
  STGMEDIUM medium;
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  // A null pUnkForRelease makes the receiver the owner of the memory, so ReleaseStgMedium below
  // frees the block itself.
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  // Fatal on a mismatch, since the comparison below would otherwise read past a shorter block.
  ASSERT_EQ(GlobalSize(medium.hGlobal), sizeof(FrameRecord));
  EXPECT_EQ(std::memcmp(GlobalLock(medium.hGlobal), &record_, sizeof record_), 0);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);

  struct Case {
    const char* name;
    CLIPFORMAT format;
    DWORD aspect, tymed;
    HRESULT query, get;
  };
  // The two answers differ on purpose in the first row: TYMED_HGLOBAL \| TYMED_ISTREAM is 1 \| 4 =
  // 5, which contains the offered medium and satisfies QueryGetData, but is not equal to it, so
  // GetData refuses. In the last row the picture is an offered format, yet fetching it fails.
  const Case cases[] = {
      {"several media", static_cast<CLIPFORMAT>(gScanParamsClipFormat), DVASPECT_CONTENT,
       TYMED_HGLOBAL | TYMED_ISTREAM, S_OK, DV_E_FORMATETC},
      {"a stream only", static_cast<CLIPFORMAT>(gScanParamsClipFormat), DVASPECT_CONTENT, TYMED_ISTREAM,
       DV_E_FORMATETC, DV_E_FORMATETC},
      {"an icon", static_cast<CLIPFORMAT>(gScanParamsClipFormat), DVASPECT_ICON, TYMED_HGLOBAL, DV_E_FORMATETC,
       DV_E_FORMATETC},
      {"text", CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC, DV_E_FORMATETC},
      {"a picture nobody can render", CF_DIB, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK, E_UNEXPECTED},
  };
  for (const Case& c : cases) {
    FORMATETC asked = {c.format, nullptr, c.aspect, -1, c.tymed};
    EXPECT_EQ(data->QueryGetData(&asked), c.query) << c.name;
    // Filled with garbage so that a null hGlobal afterwards can only come from GetData. Each row
    // expects GetData to fail, so there is no medium to release.
    std::memset(&medium, 0xAB, sizeof medium);
    EXPECT_EQ(data->GetData(&asked, &medium), c.get) << c.name;
    EXPECT_EQ(medium.hGlobal, nullptr) << c.name << ": the medium is cleared";
  }
  EXPECT_EQ(data->GetDataHere(&format, &medium), DV_E_FORMATETC);
  FORMATETC canonical = format;
  // Any non-null value would do; it is there to show that the call overwrites ptd with null, and
  // it is never followed.
  canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(&canonical);
  EXPECT_EQ(data->GetCanonicalFormatEtc(&format, &canonical), E_NOTIMPL);
  EXPECT_EQ(canonical.ptd, nullptr);
  EXPECT_EQ(data->SetData(&format, &medium, FALSE), E_NOTIMPL);
  IEnumFORMATETC* formats = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
  // 7 is neither DATADIR_GET (1) nor DATADIR_SET (2), so it is a bad argument rather than an
  // unsupported direction.
  EXPECT_EQ(data->EnumFormatEtc(7, &formats), E_INVALIDARG);
  DWORD connection = 0;
  EXPECT_EQ(data->DAdvise(&format, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->DUnadvise(connection), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(data->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
  EXPECT_EQ(unknown, nullptr);
  ExpectCounted(data);
}

TEST_F(ScanParamsOle, TheEnumeratorStepsThroughTheFormatsAndItsClonesKeepThePosition) {
  ScanParamsDataObject* data = NewScanParamsDataObject(&record_);
  ASSERT_NE(data, nullptr);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  // The enumerator is used after its data object has lost the test's reference, so it must not
  // depend on the caller keeping that object.
  data->Release();
  FORMATETC got[3];
  ULONG fetched = 99;
  EXPECT_EQ(formats->Next(1, nullptr, &fetched), E_INVALIDARG);
  // Asking for 3 of 2 formats delivers both, and S_FALSE tells the caller to look at the fetched
  // count.
  EXPECT_EQ(formats->Next(3, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].cfFormat, gScanParamsClipFormat);
  EXPECT_EQ(got[1].cfFormat, CF_DIB);
  EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(formats->Reset(), S_OK);
  // Position 0 after Reset becomes 1, so the clone made next starts at CF_DIB, the second format.
  EXPECT_EQ(formats->Skip(1), S_OK);
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(formats->Clone(&clone), S_OK);
  EXPECT_EQ(formats->Clone(nullptr), E_INVALIDARG);
  // COM allows a null count only when a single element is asked for, as here.
  EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, CF_DIB) << "the clone goes on where the original was";
  // The clone's Next did not move the original, which still stands at position 1 with one format
  // left. Skipping 5 runs out, and the position stops at the end.
  EXPECT_EQ(formats->Skip(5), S_FALSE);
  EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE) << "never past the end";
  ExpectCounted(clone);
  ExpectCounted(formats);

  // Target devices are copies: the enumerator frees its own, the caller the ones it was given.
  struct {
    // The name lies directly behind the header, and the header's first field holds the size of
    // both: 16 + 12 = 28 bytes. A copy of sizeof(DVTARGETDEVICE) alone would lose the name, which
    // the memcmp below would notice.
    DVTARGETDEVICE header;
    char name[12];
  } device = {{sizeof device, 0, 0, 0, 0, {0}}, "Drucker"};
  FORMATETC withDevice = DibFormatEtc();
  withDevice.ptd = &device.header;
  ScanParamsFormatEnum* own = NewFormatEnum(1, &withDevice);
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->Next(1, got, nullptr), S_OK);
  ASSERT_NE(got[0].ptd, nullptr);
  EXPECT_NE(got[0].ptd, &device.header);
  EXPECT_EQ(std::memcmp(got[0].ptd, &device, sizeof device), 0);
  // Next handed over a separate copy that belongs to the caller. It is freed before the enumerator
  // goes, which must then free only its own.
  ComFree(got[0].ptd);
  ExpectCounted(own);
  EXPECT_EQ(CopyTargetDevice(nullptr), nullptr);
}

TEST_F(ScanParamsOle, TheDropSourceDropsOnReleaseAndCancelsOnEscape) {
  ScanParamsDropSource* source = NewDropSource();
  ASSERT_NE(source, nullptr);
  // Escape is tested with the button still down, so cancelling has to take precedence over
  // carrying on.
  EXPECT_EQ(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
  // Only the left button counts: Control held without it still drops, and Shift held with it below
  // keeps the drag going.
  EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_CONTROL), DRAGDROP_S_DROP);
  EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON | MK_SHIFT), S_OK);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
  ExpectCounted(source);
}

TEST_F(ScanParamsOle, TheTargetRefusesDataWithoutWholeFrameSettings) {
  ScanParamsDropTarget* target = TargetOverOneFrame();
  ASSERT_NE(target, nullptr);
  struct Case {
    const char* name;
    bool record;
    SIZE_T size;
    uint32_t version;
    DWORD keys;
  };
  const Case cases[] = {
      {"a picture only", false, 64, 0, 0},
      {"a picture only, copied", false, 64, 0, MK_CONTROL},
      {"a short block", true, 100, kFrameRecordVersion, MK_CONTROL},
      {"another version", true, sizeof(FrameRecord), 5, MK_CONTROL},
      {"a link", true, sizeof(FrameRecord), kFrameRecordVersion, MK_CONTROL | MK_SHIFT},
  };
  for (const Case& c : cases) {
    // The data object lives on the stack for one row, so the target must not use it once the row
    // is over.
    ForeignDataObject data(c.record, c.size, c.version);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->EnableDrops();
    EXPECT_EQ(target->DragEnter(&data, c.keys, POINTL{10, 10}, &effect), S_OK);
    // A missing format already shows when the drag enters. For the other rows only the result of
    // Drop is checked, not the effect on entering.
    if (!c.record) {
      EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << c.name;
    }
    // The effect is both input and output: DragEnter has overwritten the allowed effects, so they
    // are offered afresh to Drop.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(&data, c.keys, POINTL{20, 20}, &effect), E_INVALIDARG) << c.name;
    EXPECT_EQ(CountFrames(), 1) << c.name << ": the list stays as it was";
    EXPECT_EQ(FrameListHead()->frame.originX, 1.25) << c.name;
  }
  ExpectCounted(target);
}

// Settings offered but not given when asked: the drop ends with the source's
// failure and no effect, moved or copied, and the list stays.
TEST_F(ScanParamsOle, ADropWhoseSettingsCannotBeHadFailsWithNoEffect) {
  ScanParamsDropTarget* target = TargetOverOneFrame();
  ASSERT_NE(target, nullptr);
  ForeignDataObject data(record_);
  data.FailGetData(E_OUTOFMEMORY);
  // No key asks for a move and Control for a copy; both must pass on the source's own error
  // instead of E_INVALIDARG.
  for (DWORD keys : {DWORD{0}, DWORD{MK_CONTROL}}) {
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->EnableDrops();
    EXPECT_EQ(target->DragEnter(&data, keys, POINTL{10, 10}, &effect), S_OK);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(&data, keys, POINTL{20, 20}, &effect), E_OUTOFMEMORY) << keys;
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << keys;
    EXPECT_EQ(CountFrames(), 1) << keys;
    EXPECT_EQ(FrameListHead()->frame.originX, 1.25) << keys;
  }
  ExpectCounted(target);
}

// Another program's record may carry any bits: the new frame gets them
// repaired as a stored record's are, never NaN or sizes beyond any scan area.
TEST_F(ScanParamsOle, ADroppedRecordIsRepairedAsAStoredOne) {
  ScanParamsDropTarget* target = TargetOverOneFrame();
  ASSERT_NE(target, nullptr);
  FrameRecord foreign = record_;
  // One value of each bad kind: not a number, far too large, negative and infinite. The 250 is in
  // range and shows that repair leaves good values alone.
  foreign.qualityFactor = std::nan("");
  foreign.focusRect[2] = 1e12;
  foreign.tone[0].gammaFactor = -5.0;
  foreign.outputScaleX = std::numeric_limits<float>::infinity();
  foreign.outputScaleY = 250.0f;
  ForeignDataObject data(foreign);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  target->EnableDrops();
  // Control makes this a copy, so the original frame stays and the list grows from one to two.
  ASSERT_EQ(target->DragEnter(&data, MK_CONTROL, POINTL{10, 10}, &effect), S_OK);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(target->Drop(&data, MK_CONTROL, POINTL{20, 20}, &effect), S_OK);
  ASSERT_EQ(CountFrames(), 2);
  // The dropped frame is placed at the head of the list, with the original right behind it.
  const FrameRecord& dropped = FrameListHead()->frame;
  EXPECT_EQ(dropped.qualityFactor, 0.0);
  EXPECT_EQ(dropped.focusRect[2], 0.0);
  EXPECT_EQ(dropped.tone[0].gammaFactor, 1.0);
  EXPECT_EQ(dropped.outputScaleX, kDefaultOutputScale);
  EXPECT_EQ(dropped.outputScaleY, 250.0f) << "a value in range stays";
  EXPECT_EQ(dropped.hasName, 0) << "the copy is untitled";
  EXPECT_EQ(FrameListHead()->next->frame.hasName, 1) << "the frame it came from keeps its name";
  target->Release();
}

}  // namespace
