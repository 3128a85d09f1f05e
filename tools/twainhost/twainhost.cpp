// The TWAIN test host: plays the application. It loads a data source by path,
// takes its DS_Entry and drives it as a host does, printing every answer; or
// it reaches the source through a source manager it loads (--manager).
//   twainhost <data source> [options]
//     --product NAME        the host's ProductName (default "twainhost")
//     --manufacturer NAME   the host's Manufacturer (default "Quillbrook Tests")
//     --cycle               open, negotiate, enable, disable and close the source
//     --loop N              load, open, enable, disable, close and unload N times
//     --transfer native|memory  open, enable, press Scan, pull every image the
//                           source announces in that mode and write each to a file
//     --batch               choose the batch mode in the source's scan-mode list
//                           before Scan: every frame of the list
//     --files PATH          choose the file mode ("Normal (Datei)", with --batch
//                           "Stapel Modus (Datei)") in the source's window, press
//                           Scan and answer its save-as dialog: the type by the
//                           extension (.jpg JPEG, .eps EPSF, else TIFF) chosen,
//                           then the path typed as the file name
//     --type NAME           (with --files) choose the save-as type whose text
//                           starts with NAME instead (as "DCS")
//     --palette-press ID    (with --transfer, repeatable) click control ID of the
//                           floating palette with the mouse before Scan; -ID holds Alt
//     --keys CHORD          (with --transfer, repeatable, in order with --palette-press
//                           and --preview-click) type a chord such as "ctrl+z" with
//                           the keyboard into the window that has the focus
//     --preview-click X Y   (with --transfer, the same) click the point X, Y percent
//                           of the way across the source's preview with the mouse
//     --preview-drag X Y X2 Y2  (with --transfer, the same) press the mouse at the
//                           point X, Y percent of the way across the preview (100:
//                           its last pixel), move it to X2, Y2 and release it there
//     --in-dialog TITLE ID TEXT OK  (with --transfer, the same) for the next of the
//                           source's dialogs titled TITLE that a later step opens:
//                           type TEXT with the keyboard into its edit field ID (its
//                           text selected first), then click its button OK (0:
//                           none, for a tool window that is open already); ID 0
//                           types nothing
//     --window-press ID     (with --transfer, the same) click control ID of the
//                           source's window (a tool-strip button) with the mouse
//     --densitometer        (with --transfer) before Scan: click each tab of the
//                           palette and report its page; with the pointer on the
//                           preview, report the densitometer's readout and window
//                           height for each colour model its model button steps
//                           through; close its floating window (it docks), show
//                           its tab, and press "Freistellen" (it floats again)
//     --hints               (with --transfer) before Scan: rest the pointer on the
//                           palette's buttons and on the general page's scan-mode
//                           list and report the main window's hint line over each,
//                           then on Scan until its tooltip shows and report its text;
//                           the same over the main window's tool strip and, with
//                           the options dialog that Option opens, over its page
//                           (closed with Abbruch) (bytes above 127 printed as \xNN)
//     --palette-scan        (with --transfer) press the Scan button of the source's
//                           floating palette with the mouse instead of sending its
//                           click to the window; exits with 77 (skipped) when the
//                           source shows no floating palette
//     --guided PATH         (with --transfer) instead of Scan, work through the
//                           guided palette: report it beside the floating
//                           palette, close and reopen it with the tool strip's
//                           button, keep only its first and last steps in its
//                           Option dialog, press Start and then Stop (nothing
//                           runs), then Start again: its prescan step asks for an
//                           image, answered with PATH, and its scan step follows
//     --negotiate MODE      set pixel type, bit depth and resolution while the source
//                           is open and check every answer and the image against
//                           them: "native" or "memory" runs each of RGB, GRAY and
//                           BW at 50, 100 and 150 dpi by that transfer; "refusals"
//                           sets what the source cannot deliver (CMYK over native,
//                           120 and 0 dpi); "user" has the user pick colour in the
//                           window after the host set grey; "stored" takes a grey
//                           100 dpi image, then opens again and sets nothing: the
//                           stored frame is what the answers and the image give;
//                           "told-native" or "told-memory" sets nothing but the
//                           mechanism: what state 4 tells is what that transfer gives
//     --conformance MECH    every capability CAP_SUPPORTEDCAPS lists, asked with every
//                           message and set to a value taken, one changed and one
//                           refused, in state 4 and (ShowUI FALSE) state 5: the
//                           return and condition codes and the values named before
//                           and after; then Scan and the image, by MECH (native or
//                           memory), against the answers, written to --out
//     --hide-ui             (with --transfer) enable with ShowUI FALSE: the source
//                           shows its window all the same and answers TWRC_CHECKSTATUS
//     --prescan             (with --transfer or --cancel) press Prescan with Alt
//                           held in the source's window before anything else
//     --open PATH           (with --transfer) press Prescan without Alt ("Öffnen")
//                           before Scan and answer the open-image dialog with the
//                           path typed as the file name; an empty PATH cancels it
//     --choose PATH         (with --transfer) answer the open-image dialog that a
//                           source without a recent image shows at MSG_ENABLEDS
//     --negative PATH       (with --transfer or --cancel) choose "Negativ" on the
//                           palette, expand the negative tool with a click and
//                           save it as a .bmp
//     --pixel-type N        (with --cancel) set ICAP_PIXELTYPE to N before enabling
//     --snapshot PATH       (with --transfer or --cancel) the source's window as a
//                           .bmp before Scan or Cancel
//     --progress-snapshot PATH  (with --transfer memory) the source's progress
//                           window as a .bmp once half the image has come
//     --cancel              open, enable, press Cancel in the source's window and
//                           report MSG_CLOSEDSREQ, then disable and close
//     --close-key           the same with Ctrl+W typed in the source's window
//     --quit-click          the same with a mouse click on the palette's "Beenden"
//     --close-box           the same with a mouse click on the close box of the
//                           source's window
//     --manager FILE        load the source manager FILE (as "twain_32.dll") instead
//                           of the source: <data source> is then the ProductName of
//                           the source it lists, every triplet goes through its
//                           DSM_Entry, and the source's messages are those the
//                           manager hands back at MSG_PROCESSEVENT
//     --resize W H          (with --cancel) before Cancel, drag the source window's
//                           bottom-right corner with the mouse (SendInput) until the
//                           window would be W x H, and print the size it took
//     --turn N              (with --cancel) before Cancel, press the turn button N
//                           times and print the window's place and size and the
//                           preview's size after each
//     --field ID TEXT       (with --cancel or --transfer) before Cancel or Scan, type
//                           TEXT into the edit field ID of the source's window (its
//                           text set, as its change notification tells the page)
//                           and print what the field shows afterwards
//     --settings-item TEXT  (with --cancel, repeatable) before Cancel, choose the item
//                           of the frame page's settings list (1034) whose text (bytes
//                           above 127 written \xNN) starts with TEXT, as a user's pick
//                           does; boxes it opens are answered as any other
//     --clean-up N          (with --settings-item) in the clean-up dialog a pick opens,
//                           select its first N entries, press "L\xF6schen", then
//                           "Beenden"; its entries are printed before and after
//     --refused             (with --transfer) Scan is expected to announce no image
//                           (the source refuses it with a box): the host checks that
//                           nothing was announced, then presses Cancel
//     --out PATH            the file of the first image (default "received.bmp" or
//                           "received.pnm"); later images of a batch get "-2", "-3"...
//                           before the extension
//     --interactive         open, enable and hand the source's window to the person
//                           at the screen: the host presses nothing and answers no
//                           box (but the open-image dialog of --choose) until the
//                           person presses Scan, then pulls every image (by
//                           --transfer, native when not given), or closes the
//                           source's window or the host's; then reports what came
// The source's window is a child of the host's own top-level window; the host
// runs that window's messages and forwards each to the source by
// MSG_PROCESSEVENT, and presses the window's buttons with the messages they
// send (keys by SendInput).
// Without --interactive, a message box of the source (as at the end of a batch) is printed as
// "notice: <caption>: <text>" and answered with OK, as a user would, so that
// an unexpected box shows in the report instead of blocking the run.
// Any answer a host would not accept is printed as a line starting with FAIL,
// and the exit code is then 1.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/input_steps_win32.h"
#include "tools/twainhost/source_manager_route.h"
#include "twain/twain_records.h"

namespace {

std::atomic<int> gFailures{0};  // counted by the person's thread of a drag too
// What could not be tried, and why; the exit code is then kSkipped.
std::string gSkipped;
constexpr int kSkipped = 77;

void Fail(const char* what, unsigned got, unsigned wanted) {
  std::printf("FAIL %s: got %u, wanted %u\n", what, got, wanted);
  ++gFailures;
}

// Every wait for an event ends at a deadline that ZIR_WAIT_FACTOR stretches
// where programs run many times slower.
DWORD Stretched(DWORD milliseconds) {
  static const DWORD factor = [] {
    char text[16] = "";
    const DWORD length = GetEnvironmentVariableA("ZIR_WAIT_FACTOR", text, sizeof text);
    const int value = length > 0 && length < sizeof text ? std::atoi(text) : 1;
    return static_cast<DWORD>(value > 1 ? value : 1);
  }();
  return milliseconds * factor;
}

struct Host {
  HMODULE module = nullptr;
  DSENTRYPROC entry = nullptr;
  TW_IDENTITY application = {};
  TW_IDENTITY source = {};
  bool verbose = true;

  TW_UINT16 Call(TW_UINT32 dataGroup, TW_UINT16 dataArgument, TW_UINT16 message, TW_MEMREF data) {
    if (SourceManagerRouteOpen()) return CallThroughSourceManager(&application, dataGroup, dataArgument, message, data);
    return entry(&application, dataGroup, dataArgument, message, data);
  }

  TW_UINT16 ConditionCode() {
    TW_STATUS status = {};
    Call(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    return status.ConditionCode;
  }

  // One triplet whose answer must be the wanted one; prints it.
  void Expect(const char* name, TW_UINT32 dataGroup, TW_UINT16 dataArgument, TW_UINT16 message, TW_MEMREF data,
              TW_UINT16 wanted) {
    Check(name, Call(dataGroup, dataArgument, message, data), wanted);
  }

  void Check(const char* name, TW_UINT16 rc, TW_UINT16 wanted) {
    if (verbose) std::printf("%s: rc=%u\n", name, rc);
    if (rc != wanted) {
      Fail(name, rc, wanted);
      std::printf("  condition code %u\n", ConditionCode());
    }
  }
};

void PrintIdentity(const TW_IDENTITY& identity) {
  std::printf("Identity: version %u.%u \"%.34s\" language %u country %u protocol %u.%u groups %lu\n",
              identity.Version.MajorNum, identity.Version.MinorNum, identity.Version.Info,
              identity.Version.Language, identity.Version.Country, identity.ProtocolMajor,
              identity.ProtocolMinor, static_cast<unsigned long>(identity.SupportedGroups));
  std::printf("Manufacturer: %.34s\nProductFamily: %.34s\nProductName: %.34s\n", identity.Manufacturer,
              identity.ProductFamily, identity.ProductName);
}

const char* ContainerName(TW_UINT16 conType) {
  switch (conType) {
    case TWON_ARRAY:
      return "array";
    case TWON_ENUMERATION:
      return "enumeration";
    case TWON_ONEVALUE:
      return "one value";
    default:
      return "unknown";
  }
}

void PrintItem(const TW_UINT8* item, TW_UINT16 itemType) {
  if (itemType == TWTY_FIX32) {
    TW_FIX32 fix;
    std::memcpy(&fix, item, sizeof fix);
    std::printf(" %.2f", fix.Whole + fix.Frac / 65536.0);
  } else if (itemType == TWTY_INT16) {
    TW_INT16 value;
    std::memcpy(&value, item, sizeof value);
    std::printf(" %d", value);
  } else {
    TW_UINT16 value;
    std::memcpy(&value, item, sizeof value);
    std::printf(" 0x%x", value);
  }
}

TW_UINT32 ItemSize(TW_UINT16 itemType) {
  return itemType == TWTY_FIX32 || itemType == TWTY_INT32 || itemType == TWTY_UINT32 ? 4 : 2;
}

// Prints the container the source built and frees it, as the host must.
void PrintAndFreeContainer(const char* name, TW_CAPABILITY& capability) {
  auto* block = static_cast<const TW_UINT8*>(GlobalLock(capability.hContainer));
  if (!block) {
    std::printf("FAIL %s: no container\n", name);
    ++gFailures;
    return;
  }
  TW_UINT16 itemType;
  std::memcpy(&itemType, block, 2);
  std::printf("%s: %s type %u:", name, ContainerName(capability.ConType), itemType);
  if (capability.ConType == TWON_ONEVALUE) {
    PrintItem(block + 2, itemType);
  } else {
    TW_UINT32 count;
    std::memcpy(&count, block + 2, 4);
    const TW_UINT8* items = block + (capability.ConType == TWON_ENUMERATION ? 14 : 6);
    for (TW_UINT32 i = 0; i < count; ++i) PrintItem(items + i * ItemSize(itemType), itemType);
    if (capability.ConType == TWON_ENUMERATION) {
      TW_UINT32 current, fallback;
      std::memcpy(&current, block + 6, 4);
      std::memcpy(&fallback, block + 10, 4);
      std::printf(" (current %lu, default %lu)", static_cast<unsigned long>(current),
                  static_cast<unsigned long>(fallback));
    }
  }
  std::printf("\n");
  GlobalUnlock(capability.hContainer);
  GlobalFree(capability.hContainer);
}

void AskCapability(Host& host, const char* name, TW_UINT16 message, TW_UINT16 cap) {
  TW_CAPABILITY capability = {cap, 0, nullptr};
  TW_UINT16 rc = host.Call(DG_CONTROL, DAT_CAPABILITY, message, &capability);
  if (rc != TWRC_SUCCESS) {
    Fail(name, rc, TWRC_SUCCESS);
    return;
  }
  if (host.verbose) {
    PrintAndFreeContainer(name, capability);
  } else {
    GlobalFree(capability.hContainer);
  }
}

void SetOneValue(Host& host, const char* name, TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 value) {
  TW_CAPABILITY capability = {cap, TWON_ONEVALUE, GlobalAlloc(GMEM_MOVEABLE, sizeof(TW_ONEVALUE))};
  auto* item = static_cast<TW_ONEVALUE*>(GlobalLock(capability.hContainer));
  item->ItemType = itemType;
  item->Item = value;
  GlobalUnlock(capability.hContainer);
  host.Expect(name, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability, TWRC_SUCCESS);
  GlobalFree(capability.hContainer);
}

// What a host negotiates before it enables the source.
void Negotiate(Host& host) {
  AskCapability(host, "CAP_SUPPORTEDCAPS get", MSG_GET, CAP_SUPPORTEDCAPS);
  AskCapability(host, "CAP_XFERCOUNT get", MSG_GET, CAP_XFERCOUNT);
  AskCapability(host, "CAP_XFERCOUNT current", MSG_GETCURRENT, CAP_XFERCOUNT);
  AskCapability(host, "ICAP_PIXELTYPE get", MSG_GET, ICAP_PIXELTYPE);
  SetOneValue(host, "ICAP_PIXELTYPE set gray", ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY);
  AskCapability(host, "ICAP_PIXELTYPE current", MSG_GETCURRENT, ICAP_PIXELTYPE);
  AskCapability(host, "ICAP_BITDEPTH get", MSG_GET, ICAP_BITDEPTH);
  SetOneValue(host, "ICAP_XFERMECH set memory", ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY);
  AskCapability(host, "ICAP_XFERMECH current", MSG_GETCURRENT, ICAP_XFERMECH);
  AskCapability(host, "ICAP_XRESOLUTION get", MSG_GET, ICAP_XRESOLUTION);
  AskCapability(host, "ICAP_XRESOLUTION current", MSG_GETCURRENT, ICAP_XRESOLUTION);
  AskCapability(host, "ICAP_PHYSICALWIDTH get", MSG_GET, ICAP_PHYSICALWIDTH);
  AskCapability(host, "ICAP_PIXELFLAVOR current", MSG_GETCURRENT, ICAP_PIXELFLAVOR);

  TW_CAPABILITY unknown = {0x1001, 0, nullptr};
  host.Expect("CAP_AUTOFEED get", DG_CONTROL, DAT_CAPABILITY, MSG_GET, &unknown, TWRC_FAILURE);
  TW_UINT16 code = host.ConditionCode();
  if (host.verbose) std::printf("DAT_STATUS: condition %u\n", code);
  if (code != TWCC_BADCAP) Fail("DAT_STATUS after an unknown capability", code, TWCC_BADCAP);
}

// Forwards the thread's pending window messages to the source, as a host's loop does.
void PumpEvents(Host& host) {
  MSG message;
  int forwarded = 0, taken = 0;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TW_EVENT event = {&message, MSG_NULL};
    ++forwarded;
    if (host.Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_DSEVENT) {
      ++taken;
    } else {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  if (host.verbose) std::printf("events: %d forwarded, %d taken by the source\n", forwarded, taken);
}

void Cycle(Host& host, bool negotiate) {
  TW_IDENTITY assigned = host.source;
  assigned.Id = 7;
  host.Expect("MSG_OPENDS", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned, TWRC_SUCCESS);
  if (negotiate) Negotiate(host);

  TW_USERINTERFACE ui = {TRUE, FALSE, GetDesktopWindow()};
  host.Expect("MSG_ENABLEDS", DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui, TWRC_SUCCESS);
  if (host.verbose) std::printf("ModalUI: %u\n", ui.ModalUI);
  TW_UINT32 group = 0;
  host.Expect("DAT_XFERGROUP get", DG_CONTROL, DAT_XFERGROUP, MSG_GET, &group, TWRC_SUCCESS);
  if (group != DG_IMAGE) Fail("DAT_XFERGROUP", group, DG_IMAGE);
  PumpEvents(host);
  host.Expect("MSG_ENABLEDS again", DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui, TWRC_FAILURE);
  TW_UINT16 code = host.ConditionCode();
  if (code != TWCC_SEQERROR) Fail("DAT_STATUS after a second MSG_ENABLEDS", code, TWCC_SEQERROR);

  host.Expect("MSG_DISABLEDS", DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui, TWRC_SUCCESS);
  host.Expect("MSG_CLOSEDS", DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &assigned, TWRC_SUCCESS);
}

// --- transfers ---------------------------------------------------------------

// The items of the source's scan-mode list (combo 1031).
enum ScanModeItem { kScanModeNormal = 1, kScanModeBatch = 2, kScanModeFile = 3, kScanModeBatchFile = 4 };

// --- message boxes of the source -------------------------------------------

// The answer the host gives the source's save-as dialog.
struct SaveAsAnswer {
  std::string path;      // typed as the file name
  std::string typeName;  // the file type whose text starts with it
  volatile LONG answered = 0;
  HWND dialog = nullptr;  // the dialog answered
};
SaveAsAnswer gSaveAs;

// The answer the host gives the source's open-image dialog: the path, or Cancel when empty.
struct OpenAnswer {
  bool expected = false;
  std::string path;
  volatile LONG answered = 0;
  HWND dialog = nullptr;  // answered already: seen again while it closes
  DWORD answeredAt = 0;   // when the answer was last given
};
OpenAnswer gOpenImage;
// Set once any file dialog of this process has been on the screen.
std::atomic<bool> gFileDialogShown{false};

// The person at the screen answers the source's boxes; the host only the open-image dialog it was given a path for.
bool gInteractive = false;
// Set while the hints run works in the options dialog itself.
std::atomic<bool> gVisitingOptions{false};
// Set while a step waits for or works in the dialog of this title (a modal
// tool dialog such as "IT8 Kalibrierung") until it has gone: the box answerer
// leaves it alone.
char gWorkedDialogTitle[128] = "";
std::atomic<bool> gDialogWorked{false};

bool IsFileDialog(HWND window) { return GetDlgItem(window, cmb1) != nullptr; }

std::string ItemText(HWND combo, int index) {
  char text[256] = {};
  if (SendMessageA(combo, CB_GETLBTEXTLEN, index, 0) < static_cast<LRESULT>(sizeof text))
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

// As a user does: the type chosen first (it changes the name's extension), then the name typed, then OK.
// A file dialog the host has no answer for is reported and cancelled.
void AnswerSaveAs(HWND dialog) {
  if (dialog == gSaveAs.dialog) return;
  if (gSaveAs.path.empty() || InterlockedExchange(&gSaveAs.answered, 1) != 0) {
    char caption[128] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    std::printf("notice: %s: a file dialog the host did not expect\n", caption);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  gSaveAs.dialog = dialog;
  HWND types = GetDlgItem(dialog, cmb1);
  const int count = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
  std::string offered;
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    const std::string text = ItemText(types, i);
    offered += (i ? ", " : "") + text;
    if (chosen < 0 && text.compare(0, gSaveAs.typeName.size(), gSaveAs.typeName) == 0) chosen = i;
  }
  std::printf("save-as types: %s\n", offered.c_str());
  if (chosen < 0) {
    std::printf("FAIL save-as: no type %s\n", gSaveAs.typeName.c_str());
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SendMessageA(types, CB_SETCURSEL, chosen, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
  HWND name = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(gSaveAs.path.c_str()));
  std::printf("save-as: %s as %s\n", gSaveAs.path.c_str(), ItemText(types, chosen).c_str());
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// As a user does: the name typed, then OK; or Cancel.
void GiveOpenImageAnswer(HWND dialog) {
  gOpenImage.answeredAt = GetTickCount();
  if (gOpenImage.path.empty()) {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  HWND name = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(gOpenImage.path.c_str()));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void AnswerOpenImage(HWND dialog) {
  if (InterlockedExchange(&gOpenImage.answered, 1) != 0) return;
  gOpenImage.dialog = dialog;
  std::printf("open-image: %s\n", gOpenImage.path.empty() ? "cancelled" : gOpenImage.path.c_str());
  GiveOpenImageAnswer(dialog);
}

// A dialog still open long after its answer did not take it (on a busy
// machine it may have been shown before it could): a person answers again.
void AnswerOpenImageAgain(HWND dialog) {
  if (GetTickCount() - gOpenImage.answeredAt < Stretched(3000)) return;
  std::printf("open-image: still open, answered again\n");
  GiveOpenImageAnswer(dialog);
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM text) {
  char className[16], part[512];
  if (GetClassNameA(child, className, sizeof className) && lstrcmpiA(className, "Static") == 0 &&
      GetWindowTextA(child, part, sizeof part) > 0) {
    reinterpret_cast<std::string*>(text)->append(part);
  }
  return TRUE;
}

BOOL CALLBACK AnswerMessageBox(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[16];
  if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
      !GetClassNameA(window, className, sizeof className) || std::strcmp(className, "#32770") != 0) {
    return TRUE;
  }
  if (gInteractive && !(gOpenImage.expected && !gOpenImage.answered && IsFileDialog(window))) return TRUE;
  if (IsFileDialog(window)) {
    gFileDialogShown = true;
    if (window == gOpenImage.dialog) {
      AnswerOpenImageAgain(window);
      return TRUE;
    }
    if (gOpenImage.expected && !gOpenImage.answered) {
      AnswerOpenImage(window);
    } else {
      AnswerSaveAs(window);
    }
    return TRUE;
  }
  // The guided palette's Option dialog (its "Hilfstexte" box 1307) is the guided run's to work.
  if (GetDlgItem(window, 1307) && GetDlgItem(window, 1287)) return TRUE;
  // So is the options dialog (its tab control 1265 and apply button 4) while the hints run visits it.
  if (gVisitingOptions && GetDlgItem(window, 1265) && GetDlgItem(window, 4)) return TRUE;
  char caption[128] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (gDialogWorked && std::strcmp(caption, gWorkedDialogTitle) == 0) return TRUE;
  // Message boxes have an OK button, or Yes and No for a question (answered
  // No), and no other controls of ours; the source's progress window has a
  // cancel button only.
  HWND ok = GetDlgItem(window, IDOK);
  HWND no = ok ? nullptr : GetDlgItem(window, IDNO);
  if (!ok && !no) return TRUE;
  std::string text;
  EnumChildWindows(window, CollectStaticText, reinterpret_cast<LPARAM>(&text));
  if (ok) std::printf("notice: %s: %s\n", caption, text.c_str());
  else std::printf("question answered No: %s\n", caption);
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(ok ? IDOK : IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(ok ? ok : no));
  return TRUE;
}

// Plays the user in front of the screen: every box the source shows is read and answered.
DWORD WINAPI AnswerMessageBoxes(LPVOID) {
  for (;;) {
    EnumWindows(AnswerMessageBox, 0);
    Sleep(100);
  }
}

std::string NumberedPath(const std::string& first, int image) {
  if (image == 1) return first;
  size_t dot = first.find_last_of('.');
  size_t slash = first.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = first.size();
  return first.substr(0, dot) + "-" + std::to_string(image) + first.substr(dot);
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

void PutU16(std::vector<unsigned char>& bytes, unsigned value) {
  bytes.push_back(value & 0xFF);
  bytes.push_back((value >> 8) & 0xFF);
}
void PutU32(std::vector<unsigned char>& bytes, unsigned long value) {
  PutU16(bytes, value & 0xFFFF);
  PutU16(bytes, (value >> 16) & 0xFFFF);
}

// The packed bitmap as a .bmp file: a file header in front of it.
bool WriteBitmapFile(const std::string& path, HGLOBAL bitmap) {
  auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(bitmap));
  if (!header) return false;
  DWORD colors = header->biClrUsed ? header->biClrUsed : (header->biBitCount <= 8 ? 1u << header->biBitCount : 0);
  DWORD bitsOffset = header->biSize + 4 * colors;
  DWORD stride = ((header->biBitCount * header->biWidth + 31) / 32) * 4;
  DWORD packedSize = bitsOffset + stride * static_cast<DWORD>(std::labs(header->biHeight));
  std::printf("bitmap: %ldx%ld, %u bits, %lu colours, %ld x %ld pixels per metre\n", header->biWidth,
              header->biHeight, header->biBitCount, static_cast<unsigned long>(colors), header->biXPelsPerMeter,
              header->biYPelsPerMeter);
  std::vector<unsigned char> bytes;
  bytes.push_back('B');
  bytes.push_back('M');
  PutU32(bytes, 14 + packedSize);
  PutU32(bytes, 0);
  PutU32(bytes, 14 + bitsOffset);
  auto* packed = reinterpret_cast<const unsigned char*>(header);
  bytes.insert(bytes.end(), packed, packed + packedSize);
  GlobalUnlock(bitmap);
  return WriteFile(path, bytes);
}

// The rows of a memory transfer as a portable anymap (PBM, PGM or PPM; CMYK
// pixels as a PAM of tuple type CMYK).
bool WriteAnymapFile(const std::string& path, const TW_IMAGEINFO& info, const std::vector<unsigned char>& image,
                     TW_UINT32 rowBytes) {
  const int width = info.ImageWidth, height = info.ImageLength, bits = info.BitsPerSample[0];
  const int samples = info.SamplesPerPixel;
  if (samples != 1 && samples != 3 && samples != 4) return false;
  char head[96];
  const char* magic = bits == 1 ? "P4" : samples == 1 ? "P5" : "P6";
  if (samples == 4) {
    std::snprintf(head, sizeof head, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL %d\nTUPLTYPE CMYK\nENDHDR\n", width,
                  height, bits == 16 ? 65535 : 255);
  } else if (bits == 1) {
    std::snprintf(head, sizeof head, "%s\n%d %d\n", magic, width, height);
  } else {
    std::snprintf(head, sizeof head, "%s\n%d %d\n%d\n", magic, width, height, bits == 16 ? 65535 : 255);
  }
  std::vector<unsigned char> bytes(head, head + std::strlen(head));
  const size_t used = bits == 1 ? (width + 7) / 8 : static_cast<size_t>(width) * samples * bits / 8;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = image.data() + static_cast<size_t>(y) * rowBytes;
    for (size_t i = 0; i < used; ++i) {
      if (bits == 16) {
        bytes.push_back(row[(i ^ 1)]);  // big-endian samples in the file
      } else if (bits == 1) {
        bytes.push_back(static_cast<unsigned char>(~row[i]));  // 1 is white in the rows, black in the file
      } else {
        bytes.push_back(row[i]);
      }
    }
  }
  return WriteFile(path, bytes);
}

// --- the source's window ------------------------------------------------------

// Set when the host's window is asked to close: the host disables the source
// first, and the window goes with the session's end.
bool gHostWindowClosed = false;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    gHostWindowClosed = true;
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// The host's own top-level window, the parent of the source's window.
HWND CreateHostWindow() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "TwainHostWindow";
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  RegisterClassA(&windowClass);
  HWND window = CreateWindowA("TwainHostWindow", "twainhost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
  return window;
}

BOOL CALLBACK FindSourceWindow(HWND window, LPARAM found) {
  char className[32];
  if (GetClassNameA(window, className, sizeof className) && std::strcmp(className, "QBDialog") == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

HWND SourceWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindSourceWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Set when the host's loop takes a press of the left button from its queue,
// and when the press's handling has returned.
std::atomic<bool> gPressTaken{false};
std::atomic<bool> gPressReturned{false};

// One message taken off the host's queue: the source is offered it first.
void TakeEvent(Host& host, MSG& message) {
  if (message.message == WM_LBUTTONDOWN) gPressTaken = true;
  TW_EVENT event = {&message, MSG_NULL};
  if (host.Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (message.message == WM_LBUTTONDOWN) gPressReturned = true;
}

// Runs the messages as a host's loop does until its queue holds none but the
// source's timer ticks: what the host's last action set going has been
// handled. What comes of it later (an image announced, a dialog shown) the
// caller waits for by name.
void RunEvents(Host& host) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TakeEvent(host, message);
    // The source's windows keep timers running: their ticks alone never end.
    if (message.message == WM_TIMER && HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_TIMER)) == 0) break;
  }
}

// Runs the events until done() holds; false when it has not after limitMs,
// stretched, and then, when what names the awaited event, a failure naming it.
template <typename Done>
bool RunEventsUntil(Host& host, Done done, DWORD limitMs, const char* what = nullptr) {
  const DWORD start = GetTickCount();
  for (RunEvents(host); !done(); RunEvents(host)) {
    if (GetTickCount() - start > Stretched(limitMs)) {
      if (what) {
        std::printf("FAIL %s: not come within %lu ms\n", what, static_cast<unsigned long>(Stretched(limitMs)));
        ++gFailures;
      }
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return true;
}

void SendKey(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// Alt pressed as a user holds it for a click, sent again until the system
// holds it once the host has taken whatever the display sent. Wine sets the
// held keys anew from the display's (where Alt is up) when one of its windows
// takes the focus or the pointer, which a busy machine may bring late.
void HoldAlt(Host& host) {
  const DWORD start = GetTickCount();
  for (;;) {
    SendKey(VK_MENU, false);
    RunEvents(host);
    if (GetAsyncKeyState(VK_MENU) & 0x8000) return;
    if (GetTickCount() - start > Stretched(10000)) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  Fail("Alt held down", 0, 1);
}

// A button of the source's window, pressed as its click sends it; with Alt held when asked.
// The click is handed to the source as the host's loop hands it a message, at once: nothing
// from the display comes between Alt seen down and the source reading it.
void Press(Host& host, HWND window, int id, bool alt) {
  RunEvents(host);
  if (alt) HoldAlt(host);
  POINT cursor = {};
  GetCursorPos(&cursor);
  MSG click = {window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0, GetTickCount(), cursor};
  TakeEvent(host, click);
  if (alt) {
    // Alt pressed and released alone would open the window's menu; the user's
    // click comes between, here another key does.
    SendKey(VK_SHIFT, false);
    SendKey(VK_SHIFT, true);
    SendKey(VK_MENU, true);
  }
  RunEvents(host);
}

HWND PaletteWindow();
HWND DensitometerWindow();

// A densitometer that floats over the source's window is moved by the user to
// the screen's bottom-right corner before working on the preview.
void MoveDensitometerAside(Host& host, HWND source) {
  HWND densitometer = DensitometerWindow();
  if (!densitometer) return;
  RECT r, sourceRect, both;
  GetWindowRect(densitometer, &r);
  GetWindowRect(source, &sourceRect);
  if (!IntersectRect(&both, &r, &sourceRect)) return;
  SetWindowPos(densitometer, nullptr, GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left),
               GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RunEvents(host);
}

// The pages that show the source's fields and lists live in its floating palette.
void EnumSourceControls(HWND window, WNDENUMPROC visit, LPARAM found) {
  EnumChildWindows(window, visit, found);
  if (HWND palette = PaletteWindow()) EnumChildWindows(palette, visit, found);
}

BOOL CALLBACK FindScanModeCombo(HWND child, LPARAM found) {
  if (GetDlgCtrlID(child) != 1031) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// Chooses the item of the source's scan-mode list as a user's pick does:
// the list's selection, then its notification to the page holding it.
void ChooseScanMode(Host& host, HWND window, int item) {
  HWND combo = nullptr;
  EnumSourceControls(window, FindScanModeCombo, reinterpret_cast<LPARAM>(&combo));
  if (!combo) {
    Fail("the scan-mode list in the source's window", 0, 1);
    return;
  }
  SendMessageA(combo, CB_SETCURSEL, item - 1, 0);
  PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(1031, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  RunEvents(host);
  const int shown = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)) + 1;
  char text[256] = {};
  SendMessageA(combo, CB_GETLBTEXT, shown - 1, reinterpret_cast<LPARAM>(text));
  std::printf("scan mode: %s\n", text);
  if (shown != item) Fail("the scan-mode item kept", shown, item);
}

struct OwnedSearch {
  HWND owner;
  std::vector<HWND> owned;
};

BOOL CALLBACK CollectOwnedShown(HWND window, LPARAM found) {
  auto* search = reinterpret_cast<OwnedSearch*>(found);
  if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window)) search->owned.push_back(window);
  return TRUE;
}

// The visible windows the window owns (the floating palette), which may lie over it.
std::vector<HWND> OwnedShownWindows(HWND window) {
  OwnedSearch search = {window, {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectOwnedShown, reinterpret_cast<LPARAM>(&search));
  return search.owned;
}

// The window as the screen shows it, written as a 24-bit .bmp; the windows it
// owns are put aside for the moment, as a person would move them to look.
bool WriteWindowSnapshot(HWND window, const std::string& path) {
  const std::vector<HWND> aside = OwnedShownWindows(window);
  for (HWND w : aside) ShowWindow(w, SW_HIDE);
  if (!aside.empty()) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The screen is read from the display, where Wine puts what the thread drew
  // (the preview is drawn outside WM_PAINT) once the thread finds its queue
  // empty: a look for a message that is never sent does that.
  MSG none;
  PeekMessageA(&none, nullptr, WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE);
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* pixels = nullptr;
  HBITMAP section = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pixels,
                                     nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  SelectObject(memory, old);
  const DWORD stride = ((24 * width + 31) / 32) * 4;
  HGLOBAL packed = GlobalAlloc(GMEM_MOVEABLE, sizeof header + stride * height);
  auto* out = static_cast<unsigned char*>(GlobalLock(packed));
  header.biSizeImage = stride * height;
  std::memcpy(out, &header, sizeof header);
  std::memcpy(out + sizeof header, pixels, stride * height);
  GlobalUnlock(packed);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  for (HWND w : aside) ShowWindow(w, SW_SHOWNA);
  const bool written = WriteBitmapFile(path, packed);
  GlobalFree(packed);
  return written;
}

// How often the source manager saw the message (MSG_XFERREADY, MSG_CLOSEDSREQ):
// in the recording manager's log, or as the manager the host loaded handed it back.
int SourceManagerCount(TW_UINT16 message) {
  if (SourceManagerRouteOpen()) return MessagesFromSourceManager(message);
  char posted[32];
  std::snprintf(posted, sizeof posted, "DAT=0x0000 MSG=0x%04x", message);
  char path[MAX_PATH * 2] = "";
  DWORD length = GetEnvironmentVariableA("ZIR_FAKEDSM_LOG", path, sizeof path);
  // The log's name ends where the manager's refusals are named.
  if (char* refusals = std::strchr(path, '|')) *refusals = '\0';
  FILE* log = std::fopen(length > 0 && length < sizeof path ? path : "fakedsm.log", "r");
  if (!log) return 0;
  char line[512];
  int seen = 0;
  while (std::fgets(line, sizeof line, log)) {
    if (std::strstr(line, posted)) ++seen;
  }
  std::fclose(log);
  return seen;
}

constexpr TW_UINT16 kXferReady = MSG_XFERREADY;
constexpr TW_UINT16 kCloseRequest = MSG_CLOSEDSREQ;

bool SourceManagerSaw(TW_UINT16 message) { return SourceManagerCount(message) > 0; }

// Enables the source in the host's window and finds the source's window in it.
// Asked not to show its window, the source shows it all the same and says so.
HWND EnableInWindow(Host& host, TW_USERINTERFACE* ui, bool showUi = true) {
  ui->ShowUI = showUi ? TRUE : FALSE;
  ui->hParent = CreateHostWindow();
  TW_UINT16 rc = host.Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, ui);
  // Once in many suite runs Wine's file dialog failed before it was ever
  // shown, and the source, asked for an image nobody could choose, ended the
  // enable with TWCC_NODS. That enable is reported with the dialog's error and
  // made once more; a source that never shows the dialog fails the second too.
  if (rc == TWRC_FAILURE && gOpenImage.expected && !gOpenImage.answered && !gFileDialogShown) {
    const DWORD dialogError = CommDlgExtendedError();
    std::printf("MSG_ENABLEDS: rc=1 with no file dialog shown (condition code %u, dialog error 0x%lx): once more\n",
                host.ConditionCode(), static_cast<unsigned long>(dialogError));
    rc = host.Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, ui);
  }
  host.Check("MSG_ENABLEDS", rc, showUi ? TWRC_SUCCESS : TWRC_CHECKSTATUS);
  if (!RunEventsUntil(host, [] { return SourceWindow() != nullptr; }, 10000, "the source's window")) return nullptr;
  HWND window = SourceWindow();
  // The preview control's size and its place in the window (as a snapshot shows it).
  RECT r, outer;
  HWND preview = GetDlgItem(window, 1047);
  GetClientRect(preview, &r);
  MapWindowPoints(preview, nullptr, reinterpret_cast<POINT*>(&r), 2);
  GetWindowRect(window, &outer);
  std::printf("source window: preview %ldx%ld at %ld,%ld, %s\n", r.right - r.left, r.bottom - r.top,
              r.left - outer.left, r.top - outer.top, IsWindowVisible(window) ? "shown" : "hidden");
  std::printf("source window: placed at %ld,%ld\n", outer.left, outer.top);
  char caption[256] = "";
  GetWindowTextA(window, caption, sizeof caption);
  std::printf("source window: caption \"%s\"\n", caption);
  MoveDensitometerAside(host, window);
  return window;
}

// One thing the user does before Scan: a control of the floating palette
// clicked with the mouse (Alt held when asked), a key chord typed, a point of
// the preview (percent of its width and height) clicked or a drag across it.
struct UserStep {
  enum Kind { kPalettePress, kKeys, kPreviewClick, kPreviewDrag, kInDialog, kWindowPress } kind = kPalettePress;
  int id = 0;
  bool alt = false;
  std::string keys;  // the chord, or the text typed into a dialog's field
  std::string title;  // the dialog's title
  int button = 0;     // the dialog's button clicked last
  int x = 0;
  int y = 0;
  int x2 = 0;  // where a drag ends
  int y2 = 0;
};

struct WindowActions {
  bool prescan = false;
  bool paletteScan = false;  // Scan pressed on the floating palette with the mouse
  bool hideUi = false;       // enabled with ShowUI FALSE
  int resizeWidth = 0;  // a drag of the window's corner to this size before Cancel (0: none)
  int resizeHeight = 0;
  bool open = false;  // Prescan without Alt: the open-image dialog answered with openPath
  std::string openPath;
  std::string choosePath;  // the answer to the open-image dialog at MSG_ENABLEDS
  bool closeKey = false;  // Cancel by Ctrl+W instead of the button
  bool quitClick = false;  // instead a mouse click on the palette's "Beenden"
  bool closeBox = false;   // instead a mouse click on the window's close box
  int turns = 0;  // quarter turns by the tool strip's turn button before Cancel
  int fieldId = 0;  // an edit field typed into before Cancel (0: none)
  std::string fieldText;
  std::string snapshot;
  // What the user does in order before Scan.
  std::vector<UserStep> steps;
  bool densitometer = false;
  bool negative = false;
  std::string negativeSnapshot;
  bool hints = false;
  std::string guidedPath;  // the guided palette's sequence runs, its prescan answered with this image
  bool refused = false;  // Scan announces no image; Cancel follows
  // Items of the frame page's settings list picked in order before Cancel, and
  // how many entries of a clean-up dialog they open are deleted (0: none).
  std::vector<std::string> settingsItems;
  int cleanUpEntries = 0;
  int pixelType = -1;  // ICAP_PIXELTYPE set before enabling (-1: not set)
};

// A path of the host's file system as Windows names it under Wine.
std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string windows = "Z:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

// Prescan without Alt reads "Öffnen": the source asks for an image, which the host gives (or cancels).
void OpenInWindow(Host& host, HWND window, const std::string& path) {
  gOpenImage.path = WindowsPath(path);
  gOpenImage.expected = true;
  Press(host, window, 1012, false);
  RunEventsUntil(host, [] { return gOpenImage.answered != 0; }, 30000, "the open-image dialog after Prescan");
  gOpenImage.expected = false;
}

// A drag as a person makes it, played on another thread while the host's
// thread runs the window's messages: the system's sizing loop for a border,
// the source's own loop for a drag on its preview.
struct MouseDrag {
  HWND window;
  POINT from, to;
  int presses;  // how often the press was made
};

// Until the sizing loop has taken the press, moves would find no window that follows them.
bool WaitForSizingLoop(DWORD thread) {
  for (DWORD waited = 0; waited < Stretched(10000); waited += 10) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE)) return true;
    Sleep(10);
  }
  return false;
}

// The steps of a person's gesture on the window, each waited for until the
// window's thread has taken it; one not taken is a failure of the run.
void FailStep(const std::string& message) {
  std::printf("FAIL %s\n", message.c_str());
  ++gFailures;
}

InputSteps StepsInto(HWND window) { return InputSteps(window, FailStep); }

// The sizing loop resizes the window with each move it takes. On a busy
// machine Wine's late report of the pointer at the press point can take the
// place of the moves in the queue (it keeps only the latest move), and the
// loop ends on the release with the size the window had: the drag is then
// made again, as by a person whose drag did not take.
DWORD WINAPI DragBorder(LPVOID argument) {
  auto* drag = static_cast<MouseDrag*>(argument);
  constexpr int kMostPresses = 3;
  std::string missed;
  for (drag->presses = 1;; ++drag->presses) {
    RECT before;
    GetWindowRect(drag->window, &before);
    missed.clear();
    InputSteps hand(drag->window, [&](const std::string& message) {
      if (missed.empty()) missed = message;
    });
    hand.Press(drag->from);
    if (WaitForSizingLoop(GetWindowThreadProcessId(drag->window, nullptr))) {
      for (int step = 1; step <= 8; ++step)
        hand.Move(POINT{drag->from.x + (drag->to.x - drag->from.x) * step / 8,
                        drag->from.y + (drag->to.y - drag->from.y) * step / 8});
    }
    hand.Release(drag->to);
    RECT after;
    GetWindowRect(drag->window, &after);
    if (!EqualRect(&before, &after) || drag->presses == kMostPresses) break;
  }
  if (drag->presses > 1) std::printf("the window's border dragged %d times\n", drag->presses);
  if (!missed.empty()) FailStep(missed);
  return 0;
}

// The pointer moved as the input does, and the display's pointer with it:
// where the system's position has rested a while, Wine reads the display's.
void MovePointer(DWORD flags, POINT at) {
  SetCursorPos(at.x, at.y);
  SendMouseInput(flags, at);
}

// The source's loop follows the pointer by reading it, between the messages
// it takes: nothing the host sees shows which point it has read, so the
// pointer rests at each point of a drag that long for it.
constexpr DWORD kPointerStepMs = 20;

// The pointer kept at a point for steps moves (a pixel up and back, so that it never rests).
void HoldPointerAt(POINT at, int steps) {
  for (int step = steps; step > 0; --step) {
    MovePointer(0, POINT{at.x, at.y - step % 2});
    Sleep(kPointerStepMs);
  }
  MovePointer(0, at);
}

bool WaitForPressTaken(POINT at) {
  for (DWORD waited = 0; waited < Stretched(10000); waited += kPointerStepMs) {
    if (gPressTaken) return true;
    HoldPointerAt(at, 1);
  }
  return false;
}

// The source's loop follows the pointer while its look at the button finds it
// down, and its handling of the press returns after the release. Under Wine
// that look may find a press just made not yet down, and the loop ends at
// once: the handling returns while the button is still held. The drag is then
// made again, as by a person whose press the program missed.
DWORD WINAPI DragInPreview(LPVOID argument) {
  auto* drag = static_cast<MouseDrag*>(argument);
  constexpr int kMostPresses = 4, kSteps = 16;
  for (drag->presses = 1;; ++drag->presses) {
    gPressTaken = false;
    gPressReturned = false;
    MovePointer(MOUSEEVENTF_LEFTDOWN, drag->from);
    if (!WaitForPressTaken(drag->from)) break;
    HoldPointerAt(drag->from, 4);
    for (int step = 1; step <= kSteps; ++step) {
      MovePointer(0, POINT{drag->from.x + (drag->to.x - drag->from.x) * step / kSteps,
                           drag->from.y + (drag->to.y - drag->from.y) * step / kSteps});
      Sleep(kPointerStepMs);
    }
    // Held at the end a moment: a loop slower than the moves takes the last one before the release.
    HoldPointerAt(drag->to, 15);
    if (!gPressReturned || drag->presses == kMostPresses) break;
    SetCursorPos(drag->to.x, drag->to.y);
    StepsInto(drag->window).Release(drag->to);
  }
  MovePointer(MOUSEEVENTF_LEFTUP, drag->to);
  return 0;
}

void DragWithMouse(Host& host, HWND window, LPTHREAD_START_ROUTINE person, MouseDrag* drag) {
  SetForegroundWindow(window);
  SendMouseInput(0, drag->from);
  RunEvents(host);
  HANDLE thread = CreateThread(nullptr, 0, person, drag, 0, nullptr);
  RunEventsUntil(host, [&] { return WaitForSingleObject(thread, 0) != WAIT_TIMEOUT; }, 60000, "the drag's end");
  CloseHandle(thread);
  RunEvents(host);
}

// The window's bottom-right corner dragged with the mouse towards width x
// height; the size the window took, and its preview's, printed.
void ResizeInWindow(Host& host, HWND window, int width, int height) {
  RECT r;
  GetWindowRect(window, &r);
  // Inside the sizing border, where the pointer takes the diagonal arrows.
  const LONG inset = GetSystemMetrics(SM_CXFRAME) / 2;
  MouseDrag drag = {window, POINT{r.right - 1 - inset, r.bottom - 1 - inset},
                    POINT{r.left + width - 1 - inset, r.top + height - 1 - inset}, 0};
  DragWithMouse(host, window, DragBorder, &drag);
  GetWindowRect(window, &r);
  RECT preview;
  GetClientRect(GetDlgItem(window, 1047), &preview);
  std::printf("source window: resized to %ldx%ld, preview %ldx%ld\n", r.right - r.left, r.bottom - r.top,
              preview.right, preview.bottom);
}

struct FoundControl {
  int id;
  HWND control;
};

BOOL CALLBACK FindControlById(HWND child, LPARAM found) {
  auto* wanted = reinterpret_cast<FoundControl*>(found);
  if (GetDlgCtrlID(child) != wanted->id) return TRUE;
  wanted->control = child;
  return FALSE;
}

// The edit field of a page in the source's window, given the text a user
// types: the field's change notification carries it to the page.
void TypeIntoField(Host& host, HWND window, int id, const std::string& text) {
  FoundControl found = {id, nullptr};
  EnumSourceControls(window, FindControlById, reinterpret_cast<LPARAM>(&found));
  if (!found.control) {
    Fail("the edit field in the source's window", 0, static_cast<unsigned>(id));
    return;
  }
  SetFocus(found.control);
  SendMessageA(found.control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  RunEvents(host);
  char shown[256] = "";
  GetWindowTextA(found.control, shown, sizeof shown);
  std::printf("field %d: \"%s\"\n", id, shown);
}

std::string Escaped(const char* text);

// The person inside the clean-up dialog a settings pick opened: the entries
// selected, "Löschen" and "Beenden" pressed. Runs as a thread timer, which the
// dialog's modal loop dispatches.
int gCleanUpEntries = 0;
bool gCleanUpWorked = false;

void PrintCleanUpEntries(HWND list, const char* when) {
  std::printf("clean-up entries %s:", when);
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    std::printf(" \"%s\"", Escaped(text).c_str());
  }
  std::printf("\n");
}

void CALLBACK ActInCleanUpDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Resourcen L\xf6schen");
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  gCleanUpWorked = true;
  HWND list = GetDlgItem(dialog, 1471);
  PrintCleanUpEntries(list, "shown");
  for (int i = 0; i < gCleanUpEntries; ++i) SendMessageA(list, LB_SETSEL, TRUE, i);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1471, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  SendMessageA(GetDlgItem(dialog, 1469), BM_CLICK, 0, 0);
  PrintCleanUpEntries(list, "after L\\xF6schen");
  std::printf("clean-up L\\xF6schen %s\n", IsWindowEnabled(GetDlgItem(dialog, 1469)) ? "enabled" : "disabled");
  SendMessageA(GetDlgItem(dialog, 1470), BM_CLICK, 0, 0);
}

// Picks the item of the frame page's settings list whose text starts with
// prefix: the list's selection, then its notification to the page.
void PickSettingsItem(Host& host, HWND window, const std::string& prefix, int cleanUpEntries) {
  FoundControl found = {1034, nullptr};
  EnumSourceControls(window, FindControlById, reinterpret_cast<LPARAM>(&found));
  if (!found.control) {
    Fail("the settings list in the source's window", 0, 1034);
    return;
  }
  const int count = static_cast<int>(SendMessageA(found.control, CB_GETCOUNT, 0, 0));
  int item = -1;
  for (int i = 0; i < count && item < 0; ++i) {
    char text[256] = "";
    SendMessageA(found.control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    if (Escaped(text).compare(0, prefix.size(), prefix) == 0) item = i;
  }
  if (item < 0) {
    Fail(("the settings item " + prefix).c_str(), 0, 1);
    return;
  }
  std::printf("settings item picked: %s (%d of %d)\n", prefix.c_str(), item + 1, count);
  gCleanUpEntries = cleanUpEntries;
  gCleanUpWorked = false;
  // The clean-up dialog comes from the list's "Löschen..." item only.
  const std::string cleanUpItem = "L\\xF6schen";
  const bool cleanUp = cleanUpEntries > 0 && prefix.compare(0, cleanUpItem.size(), cleanUpItem) == 0;
  const UINT_PTR person = cleanUp ? SetTimer(nullptr, 0, 50, ActInCleanUpDialog) : 0;
  SendMessageA(found.control, CB_SETCURSEL, item, 0);
  PostMessageA(GetParent(found.control), WM_COMMAND, MAKEWPARAM(1034, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(found.control));
  if (person) {
    RunEventsUntil(host, [] { return gCleanUpWorked; }, 10000, "the clean-up dialog \"Resourcen L\\xF6schen\"");
    KillTimer(nullptr, person);
  } else {
    RunEvents(host);
  }
}

// A press of the tool strip's turn button (turn 0: none); the window's place and size after it, and its preview's size.
void TurnInWindow(Host& host, HWND window, int turn) {
  if (turn > 0) Press(host, window, 1221, false);
  RECT r, preview;
  GetWindowRect(window, &r);
  GetClientRect(GetDlgItem(window, 1047), &preview);
  std::printf("source window: after turn %d at %ld,%ld, %ldx%ld, preview %ldx%ld\n", turn, r.left, r.top,
              r.right - r.left, r.bottom - r.top, preview.right, preview.bottom);
}

void TakeSnapshot(HWND window, const WindowActions& actions) {
  if (window && !actions.snapshot.empty() && !WriteWindowSnapshot(window, actions.snapshot))
    Fail("the window snapshot", 0, 1);
}

// The end of a session in the host's window: the source disabled, its window gone, the source closed.
void DisableAndClose(Host& host, TW_USERINTERFACE* ui, TW_IDENTITY* assigned) {
  host.Expect("MSG_DISABLEDS", DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, ui, TWRC_SUCCESS);
  if (SourceWindow()) Fail("the source's window gone after MSG_DISABLEDS", 0, 1);
  host.Expect("MSG_CLOSEDS", DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, assigned, TWRC_SUCCESS);
  if (ui->hParent) DestroyWindow(static_cast<HWND>(ui->hParent));
}

void ClickAt(Host& host, HWND window, LONG x, LONG y);
void ClickWithMouse(Host& host, HWND button);

// The close box of the window's caption, clicked with the mouse where the
// window says it is (its hit test), searched from the caption's right end.
void ClickCloseBox(Host& host, HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  const LONG y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  auto isCloseBox = [&](LONG x) { return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE; };
  LONG right = r.right - 1;
  while (right > r.left && !isCloseBox(right)) --right;
  LONG left = right;
  while (left > r.left && isCloseBox(left - 1)) --left;
  if (right == r.left) {
    Fail("the window's close box", 0, 1);
    return;
  }
  ClickAt(host, window, (left + right) / 2, y);
  std::printf("close box clicked\n");
}

void CancelInWindow(Host& host, const WindowActions& actions) {
  TW_IDENTITY assigned = host.source;
  assigned.Id = 7;
  host.Expect("MSG_OPENDS", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned, TWRC_SUCCESS);
  if (actions.pixelType >= 0) SetOneValue(host, "ICAP_PIXELTYPE set", ICAP_PIXELTYPE, TWTY_UINT16, actions.pixelType);
  TW_USERINTERFACE ui = {};
  HWND window = EnableInWindow(host, &ui);
  if (window && actions.prescan) Press(host, window, 1012, true);
  if (window && actions.resizeWidth > 0) ResizeInWindow(host, window, actions.resizeWidth, actions.resizeHeight);
  if (window && actions.fieldId != 0) TypeIntoField(host, window, actions.fieldId, actions.fieldText);
  for (const std::string& item : actions.settingsItems)
    if (window) PickSettingsItem(host, window, item, actions.cleanUpEntries);
  for (int turn = 0; window && actions.turns > 0 && turn <= actions.turns; ++turn) TurnInWindow(host, window, turn);
  TakeSnapshot(window, actions);
  const int closeBefore = SourceManagerCount(kCloseRequest);
  if (window && actions.closeKey) {
    SetForegroundWindow(window);
    SendKey(VK_CONTROL, false);
    SendKey('W', false);
    SendKey('W', true);
    SendKey(VK_CONTROL, true);
    RunEvents(host);
  } else if (window && actions.quitClick) {
    HWND palette = PaletteWindow();
    if (HWND quit = palette ? GetDlgItem(palette, 1018) : nullptr) {
      char text[32] = "";
      GetWindowTextA(quit, text, sizeof text);
      ClickWithMouse(host, quit);
      std::printf("\"%s\" clicked on the floating palette\n", text);
    } else {
      Fail("the palette's Beenden button", 0, 1);
    }
  } else if (window && actions.closeBox) {
    ClickCloseBox(host, window);
  } else if (window) {
    Press(host, window, IDCANCEL, false);
  }
  if (RunEventsUntil(host, [=] { return SourceManagerCount(kCloseRequest) > closeBefore; }, 10000,
                     "MSG_CLOSEDSREQ at the source manager"))
    std::printf("MSG_CLOSEDSREQ seen at the source manager\n");
  DisableAndClose(host, &ui, &assigned);
}

bool AskImageInfo(Host& host, TW_IMAGEINFO* info) {
  TW_UINT16 rc = host.Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, info);
  if (rc != TWRC_SUCCESS) {
    Fail("DAT_IMAGEINFO", rc, TWRC_SUCCESS);
    return false;
  }
  std::printf("image info: %ldx%ld, %d samples of %d bits, %d bits per pixel, pixel type %d, %d x %d dpi, "
              "planar %u, compression %u\n",
              static_cast<long>(info->ImageWidth), static_cast<long>(info->ImageLength), info->SamplesPerPixel,
              info->BitsPerSample[0], info->BitsPerPixel, info->PixelType, info->XResolution.Whole,
              info->YResolution.Whole, info->Planar, info->Compression);
  TW_IMAGELAYOUT layout = {};
  host.Expect("DAT_IMAGELAYOUT", DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, &layout, TWRC_SUCCESS);
  std::printf("image layout: %.3f x %.3f inches\n", layout.Frame.Right.Whole + layout.Frame.Right.Frac / 65536.0,
              layout.Frame.Bottom.Whole + layout.Frame.Bottom.Frac / 65536.0);
  return true;
}

bool PullNative(Host& host, const std::string& path) {
  TW_HANDLE bitmap = nullptr;
  TW_UINT16 rc = host.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap);
  std::printf("DAT_IMAGENATIVEXFER: rc=%u\n", rc);
  if (rc != TWRC_XFERDONE || !bitmap) {
    Fail("DAT_IMAGENATIVEXFER", rc, TWRC_XFERDONE);
    return false;
  }
  bool written = WriteBitmapFile(path, bitmap);
  GlobalFree(bitmap);  // the host owns what it received
  return written;
}

// The progress window's snapshot taken during a memory transfer (empty: none).
std::string gProgressSnapshot;

// The source's progress window: a shown window of this thread with the progress
// bar (1116) and the picture (1117) among its items.
BOOL CALLBACK FindProgressWindow(HWND window, LPARAM found) {
  if (!IsWindowVisible(window) || !GetDlgItem(window, 1116) || !GetDlgItem(window, 1117)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Where an item of the progress window lies in its snapshot.
void ReportProgressItem(HWND progress, int id, const char* name) {
  RECT r, outer;
  HWND item = GetDlgItem(progress, id);
  GetClientRect(item, &r);
  MapWindowPoints(item, nullptr, reinterpret_cast<POINT*>(&r), 2);
  GetWindowRect(progress, &outer);
  std::printf("progress window: %s %ldx%ld at %ld,%ld\n", name, r.right - r.left, r.bottom - r.top,
              r.left - outer.left, r.top - outer.top);
}

// Takes the progress window as the screen shows it and reports where its picture and Cancel button lie in the snapshot.
void SnapshotProgressWindow() {
  HWND progress = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindProgressWindow, reinterpret_cast<LPARAM>(&progress));
  if (!progress) {
    Fail("the progress window shown during the transfer", 0, 1);
    return;
  }
  ReportProgressItem(progress, 1117, "picture");
  ReportProgressItem(progress, 1119, "button");
  if (!WriteWindowSnapshot(progress, gProgressSnapshot)) Fail("the progress window snapshot", 0, 1);
}

bool PullMemory(Host& host, const TW_IMAGEINFO& info, const std::string& path) {
  TW_SETUPMEMXFER setup = {};
  host.Expect("DAT_SETUPMEMXFER", DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup, TWRC_SUCCESS);
  std::printf("memory set-up: min %lu, max %lu, preferred %lu\n", static_cast<unsigned long>(setup.MinBufSize),
              static_cast<unsigned long>(setup.MaxBufSize), static_cast<unsigned long>(setup.Preferred));
  if (setup.MinBufSize == 0) return false;
  // A handle buffer, as many hosts pass it.
  HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE, setup.Preferred);
  std::vector<unsigned char> image(static_cast<size_t>(setup.MinBufSize) * info.ImageLength);
  int blocks = 0;
  bool snapshotTaken = gProgressSnapshot.empty();
  TW_UINT16 rc;
  for (;;) {
    TW_IMAGEMEMXFER block = {};
    block.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_HANDLE, setup.Preferred, buffer};
    rc = host.Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &block);
    if (rc != TWRC_SUCCESS && rc != TWRC_XFERDONE) break;
    if (block.Rows > 0) {
      ++blocks;
      auto* bytes = static_cast<const unsigned char*>(GlobalLock(buffer));
      for (TW_UINT32 i = 0; i < block.Rows; ++i) {
        TW_UINT32 y = block.YOffset + i;
        if (y >= static_cast<TW_UINT32>(info.ImageLength) || block.BytesPerRow != setup.MinBufSize) {
          Fail("memory block row", y, 0);
          break;
        }
        std::memcpy(&image[static_cast<size_t>(y) * block.BytesPerRow], bytes + i * block.BytesPerRow,
                    block.BytesPerRow);
      }
      GlobalUnlock(buffer);
      if (!snapshotTaken && rc == TWRC_SUCCESS && 2 * (block.YOffset + block.Rows) >= static_cast<TW_UINT32>(info.ImageLength)) {
        SnapshotProgressWindow();
        snapshotTaken = true;
      }
    }
    if (rc == TWRC_XFERDONE) break;
  }
  GlobalFree(buffer);
  if (!snapshotTaken) Fail("the progress window snapshot before the last block", 0, 1);
  std::printf("DAT_IMAGEMEMXFER: rc=%u after %d blocks\n", rc, blocks);
  if (rc != TWRC_XFERDONE) {
    Fail("DAT_IMAGEMEMXFER", rc, TWRC_XFERDONE);
    return false;
  }
  return WriteAnymapFile(path, info, image, setup.MinBufSize);
}

// The source's floating palette: a window of the floating tool class with the Scan button (1017).
BOOL CALLBACK FindPaletteAmong(HWND window, LPARAM found) {
  char className[32];
  if (!GetClassNameA(window, className, sizeof className) || std::strcmp(className, "QBFloatingDialog") != 0 ||
      !GetDlgItem(window, 1017))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// A top-level window of the thread, or one inside it.
BOOL CALLBACK FindPaletteFrom(HWND window, LPARAM found) {
  if (FindPaletteAmong(window, found)) EnumChildWindows(window, FindPaletteAmong, found);
  return *reinterpret_cast<HWND*>(found) == nullptr;
}

HWND PaletteWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindPaletteFrom, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The pointer moved to a point of the screen.
void MoveMouseTo(Host& host, LONG x, LONG y) {
  SendMouseInput(0, POINT{x, y});
  RunEvents(host);
}

// As a user does: the pointer moved onto the point of the window, the left button pressed and released there.
void ClickAt(Host& host, HWND window, LONG x, LONG y) {
  SetForegroundWindow(GetAncestor(window, GA_ROOT));
  MoveMouseTo(host, x, y);
  SendMouseInput(MOUSEEVENTF_LEFTDOWN, POINT{x, y});
  SendMouseInput(MOUSEEVENTF_LEFTUP, POINT{x, y});
  RunEvents(host);
}

void ClickWithMouse(Host& host, HWND button) {
  RECT r;
  GetWindowRect(button, &r);
  ClickAt(host, button, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The general page's list of "Positiv" and "Negativ" (the frame page has another 1032).
BOOL CALLBACK FindPositiveNegativeCombo(HWND child, LPARAM found) {
  char first[64] = {};
  if (GetDlgCtrlID(child) != 1032 || SendMessageA(child, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first)) <= 0 ||
      std::strcmp(first, "Positiv") != 0)
    return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// The expansion page's two colour wheels (1319, 1321), wherever they sit in the tool.
BOOL CALLBACK FindExpansionWheels(HWND child, LPARAM found) {
  HWND* out = reinterpret_cast<HWND*>(found);
  if (GetDlgCtrlID(child) == 1319) out[0] = child;
  if (GetDlgCtrlID(child) == 1321) out[1] = child;
  return TRUE;
}

// "Negativ" chosen in the palette's positive/negative list as a user's pick
// does; the negative tool window that follows is expanded with a click on its
// button, its expansion page's wheels reported and the window taken as the
// screen shows it.
void ChooseNegative(Host& host, HWND window, const std::string& snapshot) {
  HWND combo = nullptr;
  EnumSourceControls(window, FindPositiveNegativeCombo, reinterpret_cast<LPARAM>(&combo));
  if (!combo) {
    Fail("the positive/negative list in the source's window", 0, 1);
    return;
  }
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(1032, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  const auto shownTool = [] {
    HWND tool = FindWindowA("QBFloatingDialog", "Negativ");
    return tool && IsWindowVisible(tool) ? tool : nullptr;
  };
  if (!RunEventsUntil(host, [&] { return shownTool() != nullptr; }, 10000, "the negative tool window shown")) return;
  HWND tool = shownTool();
  std::printf("negative tool: shown\n");
  ClickWithMouse(host, GetDlgItem(tool, 1270));
  HWND wheels[2] = {};
  EnumChildWindows(tool, FindExpansionWheels, reinterpret_cast<LPARAM>(wheels));
  const bool shown = wheels[0] && wheels[1] && IsWindowVisible(wheels[0]) && IsWindowVisible(wheels[1]);
  std::printf("negative tool: expanded, both wheels %s\n", shown ? "shown" : "hidden");
  if (!snapshot.empty() && !WriteWindowSnapshot(tool, snapshot)) Fail("the negative tool snapshot", 0, 1);
}

// Presses Scan on the floating palette; false (the reason kept) when the source shows none.
bool PressPaletteScan(Host& host) {
  HWND palette = PaletteWindow();
  if (!palette) {
    gSkipped = "the source shows no floating palette (class QBFloatingDialog with its Scan button 1017)";
    return false;
  }
  HWND scan = GetDlgItem(palette, 1017);
  if (!IsWindowVisible(scan) || !IsWindowEnabled(scan)) {
    Fail("the palette's Scan button shown and enabled", 0, 1);
    return false;
  }
  ClickWithMouse(host, scan);
  std::printf("Scan pressed on the floating palette\n");
  return true;
}

// A control of the palette clicked with the mouse, Alt held when asked; its
// pushed state and the main window's caption reported afterwards.
void PressOnPalette(Host& host, HWND window, int id, bool alt) {
  HWND palette = PaletteWindow();
  HWND control = palette ? GetDlgItem(palette, id) : nullptr;
  if (!control) {
    Fail("the palette's control", id, 0);
    return;
  }
  if (alt) {
    // The pointer on the button first: Wine sets the held keys anew as it arrives.
    RECT r;
    GetWindowRect(control, &r);
    SetForegroundWindow(GetAncestor(control, GA_ROOT));
    MoveMouseTo(host, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HoldAlt(host);
  }
  ClickWithMouse(host, control);
  if (alt) {
    SendKey(VK_SHIFT, false);
    SendKey(VK_SHIFT, true);
    SendKey(VK_MENU, true);
  }
  RunEvents(host);
  const bool pushed = (SendMessageA(control, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  char caption[256] = "";
  GetWindowTextA(window, caption, sizeof caption);
  std::printf("palette %d pressed%s: %s, caption \"%s\"\n", id, alt ? " with Alt" : "", pushed ? "down" : "up",
              caption);
}

// A chord such as "ctrl+z" typed as a user does: the modifiers held down
// while the last key goes down and up.
void TypeChord(Host& host, const std::string& chord) {
  std::vector<WORD> keys;
  for (size_t start = 0; start <= chord.size();) {
    size_t end = chord.find('+', start);
    if (end == std::string::npos) end = chord.size();
    const std::string name = chord.substr(start, end - start);
    if (name == "ctrl") keys.push_back(VK_CONTROL);
    else if (name == "alt") keys.push_back(VK_MENU);
    else if (name == "shift") keys.push_back(VK_SHIFT);
    else if (name.size() == 1) keys.push_back(static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0]))));
    else Fail(("the key name " + name).c_str(), 0, 1);
    start = end + 1;
  }
  for (WORD key : keys) SendKey(key, false);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) SendKey(*key, true);
  RunEvents(host);
  // Keys go to the foreground window's focus: where they went is told, for a chord that had no effect.
  char caption[128] = "";
  HWND foreground = GetForegroundWindow();
  if (foreground) GetWindowTextA(foreground, caption, sizeof caption);
  std::printf("keys %s typed, foreground %s\"%s\", focus %d\n", chord.c_str(), foreground ? "" : "none ", caption,
              GetFocus() ? GetDlgCtrlID(GetFocus()) : -1);
}

// The screen point x, y percent of the way across the preview (100: its last pixel).
POINT PointOnPreview(HWND preview, int x, int y) {
  RECT r;
  GetWindowRect(preview, &r);
  const LONG width = r.right - r.left, height = r.bottom - r.top;
  return POINT{r.left + std::min(width * x / 100, width - 1), r.top + std::min(height * y / 100, height - 1)};
}

HWND SourcePreview(HWND window) {
  HWND preview = GetDlgItem(window, 1047);
  if (!preview) Fail("the source's preview control", 0, 1);
  return preview;
}

// A point of the preview, given in percent of its size, clicked with the mouse.
void ClickOnPreview(Host& host, HWND window, int x, int y) {
  HWND preview = SourcePreview(window);
  if (!preview) return;
  const POINT at = PointOnPreview(preview, x, y);
  ClickAt(host, preview, at.x, at.y);
  std::printf("preview clicked at %d%%, %d%%\n", x, y);
}

// A drag across the preview between two points given in percent of its size.
void DragOnPreview(Host& host, HWND window, int x, int y, int x2, int y2) {
  HWND preview = SourcePreview(window);
  if (!preview) return;
  MouseDrag drag = {preview, PointOnPreview(preview, x, y), PointOnPreview(preview, x2, y2), 0};
  DragWithMouse(host, GetAncestor(preview, GA_ROOT), DragInPreview, &drag);
  std::printf("preview dragged from %d%%, %d%% to %d%%, %d%% (presses: %d)\n", x, y, x2, y2, drag.presses);
}

// The user's work in a modal dialog of the source that a later step opens:
// a thread timer finds it (the dialog's own loop runs the timer), types into
// the field on one tick and clicks the button on a later one, after the keys came.
struct DialogWork {
  UserStep step;
  int stage = 0;  // 0 waiting for the dialog, 1 typed, 2 done
  HWND dialog = nullptr;
};
DialogWork gDialogWork;

BOOL CALLBACK FindTitledDialog(HWND window, LPARAM found) {
  char title[128] = "";
  GetWindowTextA(window, title, sizeof title);
  if (!IsWindowVisible(window) || gDialogWork.step.title != title) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void SendText(const std::string& text) {
  for (char c : text) {
    const SHORT key = VkKeyScanA(c);
    if (key & 0x100) SendKey(VK_SHIFT, false);
    SendKey(static_cast<WORD>(key & 0xFF), false);
    SendKey(static_cast<WORD>(key & 0xFF), true);
    if (key & 0x100) SendKey(VK_SHIFT, true);
  }
}

void CALLBACK WorkInDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  if (gDialogWork.stage == 0) {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindTitledDialog, reinterpret_cast<LPARAM>(&found));
    HWND field = found && gDialogWork.step.id ? GetDlgItem(found, gDialogWork.step.id) : nullptr;
    if (!found || (gDialogWork.step.id && !field)) return;
    gDialogWork.dialog = found;
    SetForegroundWindow(found);
    if (field) {
      SetFocus(field);
      SendMessageA(field, EM_SETSEL, 0, -1);
      SendText(gDialogWork.step.keys);
    }
    gDialogWork.stage = 1;
    std::printf("%s: \"%s\" typed into %d%s\n", gDialogWork.step.title.c_str(), gDialogWork.step.keys.c_str(),
                gDialogWork.step.id, field && !IsWindowEnabled(field) ? ", which is disabled" : "");
    // A window of tools that has no button takes what is typed as it comes.
    if (gDialogWork.step.button == 0) {
      gDialogWork.stage = 2;
      gDialogWorked = false;
      KillTimer(nullptr, timer);
    }
  } else if (gDialogWork.stage == 1) {
    HWND button = GetDlgItem(gDialogWork.dialog, gDialogWork.step.button);
    if (!button) return;
    RECT r;
    GetWindowRect(button, &r);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMouseInput(0, at);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, at);
    SendMouseInput(MOUSEEVENTF_LEFTUP, at);
    gDialogWork.stage = 2;
    std::printf("%s: button %d clicked\n", gDialogWork.step.title.c_str(), gDialogWork.step.button);
  } else if (!IsWindow(gDialogWork.dialog) || !IsWindowVisible(gDialogWork.dialog)) {
    // The dialog stays the step's while its button's work (a prescan) runs under it.
    gDialogWorked = false;
    KillTimer(nullptr, timer);
  }
}

void TakeStep(Host& host, HWND window, const UserStep& step) {
  switch (step.kind) {
    case UserStep::kInDialog:
      gDialogWork = DialogWork();
      gDialogWork.step = step;
      std::snprintf(gWorkedDialogTitle, sizeof gWorkedDialogTitle, "%s", step.title.c_str());
      gDialogWorked = true;
      SetTimer(nullptr, 0, 700, WorkInDialog);
      break;
    case UserStep::kPalettePress: PressOnPalette(host, window, step.id, step.alt); break;
    case UserStep::kKeys: TypeChord(host, step.keys); break;
    case UserStep::kPreviewClick: ClickOnPreview(host, window, step.x, step.y); break;
    case UserStep::kPreviewDrag: DragOnPreview(host, window, step.x, step.y, step.x2, step.y2); break;
    case UserStep::kWindowPress:
      if (HWND control = GetDlgItem(window, step.id)) {
        ClickWithMouse(host, control);
        std::printf("control %d of the source's window clicked\n", step.id);
      } else {
        Fail("the source window's control", step.id, 0);
      }
      break;
  }
}

// The palette's page shown (a visible child dialog), named by its template:
// 368 holds the scan-mode list, 1547 the frame name, 1548 the navigator; 0 for none.
int ShownPalettePage(HWND palette) {
  for (HWND child = GetWindow(palette, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (GetDlgItem(child, 1031)) return 368;
    if (GetDlgItem(child, 1234)) return 1547;
    if (GetDlgItem(child, 1055)) return 1548;
  }
  return 0;
}

BOOL CALLBACK FindDensitometerAmong(HWND window, LPARAM found) {
  char caption[64] = "";
  GetWindowTextA(window, caption, sizeof caption);
  if (!IsWindowVisible(window) || std::strcmp(caption, "Densitometer") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The densitometer's own window, null while it is docked.
HWND DensitometerWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDensitometerAmong, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The densitometer panel: in its window, or the palette's page with the navigator.
HWND DensitometerPanel(HWND palette) {
  HWND window = DensitometerWindow();
  for (HWND parent : {window, palette}) {
    if (!parent) continue;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (GetDlgItem(child, 1055)) return child;
  }
  return nullptr;
}

void ClickPaletteTab(Host& host, HWND palette, int index) {
  HWND tabs = GetDlgItem(palette, 1286);
  RECT item = {};
  SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
  MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&item), 2);
  ClickAt(host, tabs, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
  RunEventsUntil(host, [&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == index; }, 3000);
  std::printf("palette tab %d clicked: tab %d selected, page %d shown\n", index,
              static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)), ShownPalettePage(palette));
}

void ReportDensitometerPlace(HWND palette, const char* when) {
  std::printf("densitometer %s: %s, %d tabs, tab %d selected, page %d shown\n", when,
              DensitometerWindow() ? "floating" : "docked",
              static_cast<int>(SendDlgItemMessageA(palette, 1286, TCM_GETITEMCOUNT, 0, 0)),
              static_cast<int>(SendDlgItemMessageA(palette, 1286, TCM_GETCURSEL, 0, 0)), ShownPalettePage(palette));
}

std::string ShownText(HWND dialog, int id) {
  char text[64] = "";
  HWND item = GetDlgItem(dialog, id);
  if (item && IsWindowVisible(item)) GetWindowTextA(item, text, sizeof text);
  std::string shown = text;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown.empty() ? "-" : shown;
}

// The readout of every model: the pointer rests on the preview, then the model button steps on.
void ExerciseDensitometer(Host& host, HWND window) {
  HWND palette = PaletteWindow();
  if (!palette) {
    Fail("the floating palette", 0, 1);
    return;
  }
  ReportDensitometerPlace(palette, "on opening");
  const int tabs = static_cast<int>(SendDlgItemMessageA(palette, 1286, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < tabs; ++i) ClickPaletteTab(host, palette, i);
  ClickPaletteTab(host, palette, 1);
  ReportDensitometerPlace(palette, "at first");
  RECT preview;
  GetWindowRect(GetDlgItem(window, 1047), &preview);
  SetForegroundWindow(GetAncestor(window, GA_ROOT));
  MoveMouseTo(host, (preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2);
  RunEventsUntil(host, [&] {
    HWND panel = DensitometerPanel(palette);
    return panel && ShownText(panel, 1169) != "-";
  }, 5000, "the densitometer's reading of the preview");
  for (int step = 0; step < 7; ++step) {
    HWND panel = DensitometerPanel(palette);
    if (!panel) {
      Fail("the densitometer panel", 0, 1);
      return;
    }
    RECT frame = {};
    if (HWND floating = DensitometerWindow()) GetWindowRect(floating, &frame);
    std::printf("densitometer model %s: base %s %s %s %s, corrected %s %s %s %s, window height %ld\n",
                ShownText(panel, 1188).c_str(), ShownText(panel, 1169).c_str(), ShownText(panel, 1173).c_str(),
                ShownText(panel, 1174).c_str(), ShownText(panel, 1175).c_str(), ShownText(panel, 1180).c_str(),
                ShownText(panel, 1181).c_str(), ShownText(panel, 1182).c_str(), ShownText(panel, 1183).c_str(),
                frame.bottom - frame.top);
    const std::string model = ShownText(panel, 1188);
    ClickWithMouse(host, GetDlgItem(panel, 1188));
    RunEventsUntil(host, [&] { return ShownText(panel, 1188) != model; }, 3000, "the densitometer's next model");
  }
  if (HWND floating = DensitometerWindow()) {
    // The window's close box sends this.
    PostMessageA(floating, WM_SYSCOMMAND, SC_CLOSE, 0);
    RunEventsUntil(host, [] { return DensitometerWindow() == nullptr; }, 10000, "the densitometer window closed");
  }
  ReportDensitometerPlace(palette, "after closing its window");
  ClickPaletteTab(host, palette, 2);
  if (HWND panel = DensitometerPanel(palette)) ClickWithMouse(host, GetDlgItem(panel, IDCANCEL));
  ReportDensitometerPlace(palette, "after Freistellen");
}

// A text of the source's code page with its bytes above 127 as \xNN, for a report read as ASCII.
std::string Escaped(const char* text) {
  std::string escaped;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    char byte[8];
    std::snprintf(byte, sizeof byte, *c < 128 ? "%c" : "\\x%02X", *c);
    escaped += byte;
  }
  return escaped;
}

std::string HintLineText(HWND window) {
  char text[300] = "";
  GetDlgItemTextA(window, 1214, text, sizeof text);
  return text;
}

BOOL CALLBACK FindShownTooltip(HWND window, LPARAM found) {
  char className[32] = "";
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, "tooltips_class32") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND ShownTooltip() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindShownTooltip, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Whether the tooltip shows the control's tool, registered by the control's
// window or by its id in its dialog, and not still the one of a control before.
bool TooltipIsFor(HWND tooltip, HWND control) {
  TTTOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  if (!SendMessageA(tooltip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&tool))) return false;
  if (tool.uFlags & TTF_IDISHWND) return tool.uId == reinterpret_cast<UINT_PTR>(control);
  return tool.hwnd == GetParent(control) && tool.uId == static_cast<UINT_PTR>(GetDlgCtrlID(control));
}

// The pointer rests on the control: the hint line's text once it changes.
void ReportHintOver(Host& host, HWND window, HWND control, const char* name, int id) {
  RECT r;
  GetWindowRect(control, &r);
  const std::string before = HintLineText(window);
  MoveMouseTo(host, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  RunEventsUntil(host, [&] { return HintLineText(window) != before; }, 3000);
  std::printf("hint over %s %d: %s\n", name, id, Escaped(HintLineText(window).c_str()).c_str());
}

// The pointer moved onto the control and rested there: the text of the tooltip that shows, or "(none)".
std::string TooltipOver(Host& host, HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MoveMouseTo(host, (r.left + r.right) / 2 - 3, (r.top + r.bottom) / 2);
  MoveMouseTo(host, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  char tip[300] = "";
  RunEventsUntil(host, [&] {
    HWND tooltip = ShownTooltip();
    return tooltip && TooltipIsFor(tooltip, control) && GetWindowTextA(tooltip, tip, sizeof tip) > 0;
  }, 5000);
  return tip[0] ? Escaped(tip) : "(none)";
}

// The person in the modal options dialog that the palette's Option button
// opened: the pointer on the shown page's colour-model list (hint line and
// tooltip) and on OK (tooltip), then Abbruch. Runs as a thread timer, which
// the dialog's modal loop dispatches.
struct OptionsVisit {
  Host* host;
  HWND mainWindow;
  bool done;
  DWORD dialogSeenAt;  // 0 until the dialog is up
};
OptionsVisit gOptionsVisit = {};

BOOL CALLBACK FindShownOptionsPage(HWND child, LPARAM found) {
  if (!IsWindowVisible(child) || !GetDlgItem(child, 1120)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

void CALLBACK VisitOptionsDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = GetActiveWindow();
  // The timer also fires while the dialog's set-up takes messages: the
  // dialog counts as up once it shows.
  if (!dialog || !IsWindowVisible(dialog) || !GetDlgItem(dialog, 1265) || !GetDlgItem(dialog, 4)) return;
  HWND page = nullptr;
  EnumChildWindows(dialog, FindShownOptionsPage, reinterpret_cast<LPARAM>(&page));
  // On a busy machine the dialog can be up before it has shown its first page.
  if (!gOptionsVisit.dialogSeenAt) gOptionsVisit.dialogSeenAt = GetTickCount() | 1;
  if (!page && GetTickCount() - gOptionsVisit.dialogSeenAt < Stretched(10000)) return;
  KillTimer(nullptr, timer);
  Host& host = *gOptionsVisit.host;
  if (page) {
    ReportHintOver(host, gOptionsVisit.mainWindow, GetDlgItem(page, 1120), "options page", 1120);
    std::printf("tooltip over options page 1120: %s\n", TooltipOver(host, GetDlgItem(page, 1120)).c_str());
  } else {
    Fail("the options dialog's general page", 0, 1120);
  }
  std::printf("tooltip over options 1: %s\n", TooltipOver(host, GetDlgItem(dialog, IDOK)).c_str());
  gOptionsVisit.done = true;
  SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
}

void ReportOptionsHints(Host& host, HWND window, HWND palette) {
  gOptionsVisit = {&host, window, false, 0};
  gVisitingOptions = true;
  const UINT_PTR person = SetTimer(nullptr, 0, 100, VisitOptionsDialog);
  ClickWithMouse(host, GetDlgItem(palette, 1019));
  RunEventsUntil(host, [] { return gOptionsVisit.done; }, 40000);
  KillTimer(nullptr, person);
  gVisitingOptions = false;
  if (!gOptionsVisit.done) Fail("the options dialog from Option", 0, 1019);
}

// The common controls' version, which decides whether the source shows tooltips.
void ReportCommonControlsVersion() {
  struct VersionInfo {
    DWORD size, major, minor, build, platform;
  } info = {sizeof info, 0, 0, 0, 0};
  using GetVersion = HRESULT(CALLBACK*)(VersionInfo*);
  HMODULE library = LoadLibraryA("comctl32.dll");
  GetVersion get = library ? reinterpret_cast<GetVersion>(GetProcAddress(library, "DllGetVersion")) : nullptr;
  if (get) get(&info);
  std::printf("common controls %lu.%lu\n", info.major, info.minor);
}

void ReportHints(Host& host, HWND window) {
  ReportCommonControlsVersion();
  HWND palette = PaletteWindow();
  if (!palette) {
    Fail("the floating palette", 0, 1);
    return;
  }
  SetForegroundWindow(palette);
  for (int id : {1012, 1017, 1018, 1019, 1060, 1063}) ReportHintOver(host, window, GetDlgItem(palette, id), "palette", id);
  ClickPaletteTab(host, palette, 0);
  for (HWND child = GetWindow(palette, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child) && GetDlgItem(child, 1031)) ReportHintOver(host, window, GetDlgItem(child, 1031), "page", 1031);
  ClickPaletteTab(host, palette, 1);
  std::printf("tooltip over palette 1017: %s\n", TooltipOver(host, GetDlgItem(palette, 1017)).c_str());
  SetForegroundWindow(window);
  for (int id : {1201, 1220, 1223}) ReportHintOver(host, window, GetDlgItem(window, id), "tool strip", id);
  std::printf("tooltip over tool strip 1201: %s\n", TooltipOver(host, GetDlgItem(window, 1201)).c_str());
  SetForegroundWindow(palette);
  ReportOptionsHints(host, window, palette);
}

// The guided palette: a window of the floating tool class with the Start button (1320).
BOOL CALLBACK FindGuidedPaletteFrom(HWND window, LPARAM found) {
  char className[32];
  if (!GetClassNameA(window, className, sizeof className) || std::strcmp(className, "QBFloatingDialog") != 0 ||
      !GetDlgItem(window, 1320))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND GuidedPaletteWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindGuidedPaletteFrom, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The step buttons of the guided palette and the check boxes of its Option dialog, in step order.
constexpr int kGuidedStepButtons[] = {1290, 1311, 1309, 1310, 1312, 1313, 1314, 1315, 1318, 1316, 1297};
constexpr int kGuidedStepBoxes[] = {1298, 1299, 1300, 1301, 1303, 1304, 1305, 1306, 1319, 1317, 1302};

bool gGuidedSetupDone = false;

// In the Option dialog ("Einstellungen"): every step but the first and the
// last clicked off, the steps left reported, then OK.
void CALLBACK KeepFirstAndLastSteps(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Einstellungen");
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  gGuidedSetupDone = true;
  std::string used;
  for (int step = 1; step <= 11; ++step) {
    HWND box = GetDlgItem(dialog, kGuidedStepBoxes[step - 1]);
    const bool keep = step == 1 || step == 11;
    if ((SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != keep) SendMessageA(box, BM_CLICK, 0, 0);
    if (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) used += " " + std::to_string(step);
  }
  std::printf("guided setup: steps used:%s\n", used.c_str());
  SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

int VisibleGuidedSteps(HWND guided) {
  int count = 0;
  for (int id : kGuidedStepButtons) count += IsWindowVisible(GetDlgItem(guided, id)) != 0;
  return count;
}

// The source drops a click while a prescan of its own runs (as the one it
// starts with): the person clicks again until the click shows its effect.
template <typename Done>
bool ClickUntil(Host& host, HWND control, Done done) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    ClickWithMouse(host, control);
    if (RunEventsUntil(host, done, 500)) return true;
  }
  return false;
}

// The image a run button shows: Start shows another one while a sequence runs.
HANDLE RunButtonImage(HWND guided, int id) { return reinterpret_cast<HANDLE>(SendDlgItemMessageA(guided, id, BM_GETIMAGE, IMAGE_BITMAP, 0)); }

// The guided palette as a user works it: its place beside the floating
// palette, closed and opened again by the tool strip's button, the Option dialog keeping steps 1 and 11, Start then Stop (no step
// runs), then Start: the prescan step's open-image dialog is answered with
// the path, and the sequence's scan step announces the image. False when
// there is no guided palette to work.
bool RunGuidedSequence(Host& host, HWND window, const std::string& path) {
  HWND guided = GuidedPaletteWindow();
  HWND palette = PaletteWindow();
  if (!guided || !IsWindowVisible(guided) || !palette) {
    Fail("the guided palette shown with the floating palette at start", 0, 1);
    return false;
  }
  RECT g, p;
  GetWindowRect(guided, &g);
  GetWindowRect(palette, &p);
  RECT both;
  std::printf("guided palette: shown, %d step buttons, %s the floating palette\n", VisibleGuidedSteps(guided),
              IntersectRect(&both, &g, &p) ? "over" : "beside");
  const LONG fullHeight = g.bottom - g.top;

  // The tool strip's button (1217), clicked where the pointer finds it, closes the palette and opens it again.
  FoundControl strip = {1217, nullptr};
  EnumSourceControls(window, FindControlById, reinterpret_cast<LPARAM>(&strip));
  RECT r = {};
  if (strip.control) GetWindowRect(strip.control, &r);
  const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (!strip.control || WindowFromPoint(middle) != strip.control) {
    Fail("the tool strip's guided palette button in reach of the pointer", 0, 1);
    return false;
  }
  const bool closed = ClickUntil(host, strip.control, [] { return GuidedPaletteWindow() == nullptr; });
  ClickUntil(host, strip.control, [] { return GuidedPaletteWindow() != nullptr; });
  guided = GuidedPaletteWindow();
  std::printf("guided palette: tool strip button closes it%s, then opens it%s\n", closed ? "" : " (not closed)",
              guided && IsWindowVisible(guided) ? "" : " (not opened)");
  if (!guided) return false;

  // The timer waits through dropped clicks for the dialog to show.
  const UINT_PTR person = SetTimer(nullptr, 0, 50, KeepFirstAndLastSteps);
  if (!ClickUntil(host, GetDlgItem(guided, 1293), [] { return gGuidedSetupDone; }))
    Fail("the guided palette's dialog \"Einstellungen\" after Option", 0, 1);
  KillTimer(nullptr, person);
  GetWindowRect(guided, &g);
  std::printf("guided palette: %d step buttons, %s\n", VisibleGuidedSteps(guided),
              g.bottom - g.top < fullHeight ? "shorter" : "not shorter");

  // Start, then Stop before the first step is due: the palette is idle again and nothing runs.
  const HANDLE idleStart = RunButtonImage(guided, 1320);
  gOpenImage.path = WindowsPath(path);
  gOpenImage.expected = true;
  const bool running = ClickUntil(host, GetDlgItem(guided, 1320), [&] { return RunButtonImage(guided, 1320) != idleStart; });
  ClickUntil(host, GetDlgItem(guided, 1321), [&] { return RunButtonImage(guided, 1320) == idleStart; });
  // Longer than the sequence's pause before a step.
  RunEventsUntil(host, [] { return gOpenImage.answered != 0; }, 5000);
  std::printf("guided Start then Stop: %s, then %s, %s\n", running ? "running" : "not running",
              RunButtonImage(guided, 1320) == idleStart ? "idle" : "still running",
              gOpenImage.answered ? "a step ran" : "no step ran");
  if (gOpenImage.answered) {
    Fail("no step after Stop", 1, 0);
    return false;
  }

  // Start: the prescan step asks for the image, the scan step follows it.
  const int readyBefore = SourceManagerCount(kXferReady);
  if (!ClickUntil(host, GetDlgItem(guided, 1320), [&] { return RunButtonImage(guided, 1320) != idleStart; })) {
    Fail("the guided sequence started", 0, 1);
    return false;
  }
  std::printf("guided Start pressed\n");
  if (!RunEventsUntil(host, [] { return gOpenImage.answered != 0; }, 30000)) {
    Fail("the open-image dialog of the guided prescan step", 0, 1);
    return false;
  }
  gOpenImage.expected = false;
  if (!RunEventsUntil(host, [&] { return SourceManagerCount(kXferReady) > readyBefore; }, 60000)) {
    Fail("the guided scan step's MSG_XFERREADY", 0, 1);
    return false;
  }
  std::printf("guided scan step announced the image\n");
  return true;
}

// Takes every image the source announces, each written to its numbered file.
void PullImages(Host& host, bool native, const std::string& out) {
  int images = 0;
  TW_PENDINGXFERS pending = {};
  do {
    TW_IMAGEINFO info = {};
    if (!AskImageInfo(host, &info)) break;
    std::string path = NumberedPath(out, images + 1);
    bool written = native ? PullNative(host, path) : PullMemory(host, info, path);
    if (!written) {
      Fail("image written", 0, 1);
      break;
    }
    ++images;
    std::printf("image %d written to %s\n", images, path.c_str());
    TW_IMAGEINFO late = {};
    host.Expect("DAT_IMAGEINFO while transferring", DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &late, TWRC_FAILURE);
    host.Expect("MSG_ENDXFER", DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending, TWRC_SUCCESS);
    std::printf("MSG_ENDXFER: count %u\n", pending.Count);
  } while (pending.Count != 0);
  std::printf("images transferred: %d\n", images);
}

// A Scan the source refused: nothing announced, the window still there; Cancel ends the session.
void RefusedScan(Host& host, HWND window, TW_USERINTERFACE* ui, TW_IDENTITY* assigned, int readyBefore) {
  if (SourceManagerCount(kXferReady) > readyBefore) {
    Fail("no MSG_XFERREADY after the refused Scan", 0, 1);
  } else {
    std::printf("no image announced\n");
  }
  if (window && SourceWindow() == window) {
    Press(host, window, IDCANCEL, false);
  } else {
    Fail("the source's window kept after the refused Scan", 0, 1);
  }
  std::printf("images transferred: 0\n");
  DisableAndClose(host, ui, assigned);
}

// Open, enable in the host's window, press Scan there, then take every image the source has.
void Transfer(Host& host, bool native, bool batch, const std::string& out, const WindowActions& actions) {
  TW_IDENTITY assigned = host.source;
  assigned.Id = 7;
  host.Expect("MSG_OPENDS", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned, TWRC_SUCCESS);
  SetOneValue(host, "ICAP_XFERMECH set", ICAP_XFERMECH, TWTY_UINT16, native ? TWSX_NATIVE : TWSX_MEMORY);
  TW_USERINTERFACE ui = {};
  if (!actions.choosePath.empty()) {
    gOpenImage.path = WindowsPath(actions.choosePath);
    gOpenImage.expected = true;
  }
  HWND window = EnableInWindow(host, &ui, !actions.hideUi);
  if (!actions.choosePath.empty()) {
    RunEventsUntil(host, [] { return gOpenImage.answered != 0; }, 30000, "the open-image dialog at MSG_ENABLEDS");
    gOpenImage.expected = false;
  }
  if (window && actions.prescan) Press(host, window, 1012, true);
  if (window && actions.open) OpenInWindow(host, window, actions.openPath);
  if (window)
    for (const UserStep& step : actions.steps) TakeStep(host, window, step);
  if (window && actions.densitometer) ExerciseDensitometer(host, window);
  if (window && actions.negative) ChooseNegative(host, window, actions.negativeSnapshot);
  // Work left for a dialog or tool window that has come by now.
  if (gDialogWork.stage == 1 || (gDialogWork.stage == 0 && !gDialogWork.step.title.empty()))
    RunEventsUntil(host, [] { return gDialogWork.stage == 2; }, 10000,
                   ("the dialog \"" + gDialogWork.step.title + "\" worked").c_str());
  if (window && actions.hints) ReportHints(host, window);
  if (window && actions.fieldId != 0) TypeIntoField(host, window, actions.fieldId, actions.fieldText);
  TakeSnapshot(window, actions);
  if (window && batch) ChooseScanMode(host, window, kScanModeBatch);
  const int readyBefore = SourceManagerCount(kXferReady);
  if (window && !actions.guidedPath.empty()) {
    if (!RunGuidedSequence(host, window, actions.guidedPath)) {
      DisableAndClose(host, &ui, &assigned);
      return;
    }
  } else if (window && actions.paletteScan) {
    if (!PressPaletteScan(host)) {
      DisableAndClose(host, &ui, &assigned);
      return;
    }
  } else if (window) {
    Press(host, window, 1017, false);
  }
  if (actions.refused) {
    RefusedScan(host, window, &ui, &assigned, readyBefore);
    return;
  }
  if (RunEventsUntil(host, [=] { return SourceManagerCount(kXferReady) > readyBefore; }, 60000,
                     "MSG_XFERREADY at the source manager"))
    std::printf("MSG_XFERREADY seen at the source manager\n");
  PullImages(host, native, out);
  DisableAndClose(host, &ui, &assigned);
}

// How the person's turn at the source's window ended.
enum class PersonEnded { kScan, kSourceClosed, kHostClosed };

// Runs the window's messages as a host's loop does, pressing nothing, until
// the source says it has images or asks to be closed, or the host's window is closed.
PersonEnded WaitForPerson(Host& host) {
  const int readyBefore = SourceManagerCount(kXferReady);
  const int closeBefore = SourceManagerCount(kCloseRequest);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TW_EVENT event = {&message, MSG_NULL};
      if (host.Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    if (SourceManagerCount(kXferReady) > readyBefore) return PersonEnded::kScan;
    if (SourceManagerCount(kCloseRequest) > closeBefore) return PersonEnded::kSourceClosed;
    if (gHostWindowClosed) return PersonEnded::kHostClosed;
    // The source manager's log is looked at again after a tenth of a second at most.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
}

// Open, enable in the host's window (the open-image dialog answered with
// choosePath when given) and leave the window to the person; then take what
// Scan announced, or nothing when the person closed a window.
void Interactive(Host& host, bool native, const std::string& out, const std::string& choosePath) {
  TW_IDENTITY assigned = host.source;
  assigned.Id = 7;
  host.Expect("MSG_OPENDS", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned, TWRC_SUCCESS);
  SetOneValue(host, "ICAP_XFERMECH set", ICAP_XFERMECH, TWTY_UINT16, native ? TWSX_NATIVE : TWSX_MEMORY);
  TW_USERINTERFACE ui = {};
  if (!choosePath.empty()) {
    gOpenImage.path = WindowsPath(choosePath);
    gOpenImage.expected = true;
  }
  HWND window = EnableInWindow(host, &ui);
  // A source with a recent image shows that one instead of the chosen.
  if (!choosePath.empty())
    RunEventsUntil(host, [] { return gOpenImage.answered != 0; }, 30000, "the open-image dialog at MSG_ENABLEDS");
  gOpenImage.expected = false;
  if (!window) {
    DisableAndClose(host, &ui, &assigned);
    return;
  }
  // The process, so that whoever plays the person closes this host's windows and no other host's.
  std::printf("interactive: process %lu\n", GetCurrentProcessId());
  std::printf("interactive: the window is yours; press Scan, or close the window\n");
  switch (WaitForPerson(host)) {
    case PersonEnded::kScan:
      std::printf("interactive: Scan pressed\n");
      PullImages(host, native, out);
      break;
    case PersonEnded::kSourceClosed:
      std::printf("interactive: the source asked to be closed\nimages transferred: 0\n");
      break;
    case PersonEnded::kHostClosed:
      std::printf("interactive: the host's window closed\nimages transferred: 0\n");
      break;
  }
  DisableAndClose(host, &ui, &assigned);
}

std::string FileTypeOf(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  if (extension == ".jpg") return "JPEG";
  if (extension == ".eps") return "EPSF";
  return "TIFF";
}

// Open, enable in the host's window, choose the file mode there, press Scan
// and answer the save-as dialog; the source writes the files and hands over no image.
void SaveToFiles(Host& host, bool batch, const std::string& path, const std::string& type,
                 const WindowActions& actions) {
  TW_IDENTITY assigned = host.source;
  assigned.Id = 7;
  host.Expect("MSG_OPENDS", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned, TWRC_SUCCESS);
  TW_USERINTERFACE ui = {};
  HWND window = EnableInWindow(host, &ui);
  if (window && actions.prescan) Press(host, window, 1012, true);
  TakeSnapshot(window, actions);
  if (window) {
    ChooseScanMode(host, window, batch ? kScanModeBatchFile : kScanModeFile);
    gSaveAs.path = WindowsPath(path);
    gSaveAs.typeName = type.empty() ? FileTypeOf(path) : type;
    Press(host, window, 1017, false);
    RunEventsUntil(host, [] { return gSaveAs.answered != 0; }, 30000, "the save-as dialog after Scan");
  }
  if (SourceManagerSaw(kXferReady)) Fail("no MSG_XFERREADY in file mode", 1, 0);
  std::printf("scan written to files\n");
  DisableAndClose(host, &ui, &assigned);
}

bool Load(Host& host, const char* path) {
  host.module = LoadLibraryA(path);
  if (!host.module) {
    std::printf("cannot load %s (error %lu)\n", path, GetLastError());
    return false;
  }
  host.entry = reinterpret_cast<DSENTRYPROC>(GetProcAddress(host.module, "DS_Entry"));
  if (!host.entry) {
    std::printf("%s has no DS_Entry\n", path);
    FreeLibrary(host.module);
    return false;
  }
  if (host.verbose) std::printf("loaded %s\n", path);
  TW_UINT16 rc = host.Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &host.source);
  if (host.verbose) std::printf("DG_CONTROL/DAT_IDENTITY/MSG_GET: rc=%u\n", rc);
  return rc == TWRC_SUCCESS;
}

SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage;  // the process's private committed bytes
}

// Loads and unloads the source many times. The system's own caches fill in
// the first rounds; over the second half the memory must stay where it was.
void Loop(Host& host, const char* path, int rounds) {
  host.verbose = false;
  const int warmUp = (rounds + 1) / 2;
  SIZE_T settled = 0;
  for (int round = 1; round <= rounds; ++round) {
    if (!Load(host, path)) {
      std::printf("FAIL round %d: load\n", round);
      ++gFailures;
      return;
    }
    Cycle(host, true);
    FreeLibrary(host.module);
    if (round == warmUp) settled = PrivateBytes();
  }
  long growthKb = static_cast<long>((static_cast<long long>(PrivateBytes()) - settled) / 1024);
  std::printf("loop: %d rounds, private memory %lu KB after round %d, growth since: %ld KB\n", rounds,
              static_cast<unsigned long>(settled / 1024), warmUp, growthKb);
  if (settled == 0) Fail("private memory reading", 0, 1);
  if (growthKb > 1024) Fail("memory growth in KB", static_cast<unsigned>(growthKb), 1024);
}

// --- the job manager ------------------------------------------------------

BOOL CALLBACK FindJobManager(HWND window, LPARAM found) {
  char caption[64] = "", type[64] = "";
  GetWindowTextA(window, caption, sizeof caption);
  GetClassNameA(window, type, sizeof type);
  if (std::strcmp(caption, "Job-Manager") != 0 || std::strcmp(type, "QBFloatingDialog") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND JobManagerWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindJobManager, reinterpret_cast<LPARAM>(&found));
  return found && IsWindowVisible(found) ? found : nullptr;
}

// Ctrl+J typed on the window, as a user presses it.
HWND PressCtrlJ(Host& host, HWND window, const char* where) {
  SetForegroundWindow(window);
  RunEvents(host);
  SendKey(VK_CONTROL, false);
  SendKey('J', false);
  SendKey('J', true);
  SendKey(VK_CONTROL, true);
  RunEventsUntil(host, [] { return JobManagerWindow() != nullptr; }, 10000, "the job manager after Ctrl+J");
  HWND manager = JobManagerWindow();
  std::printf("Ctrl+J on the %s: job manager %s\n", where, manager ? "open" : "not open");
  return manager;
}

// The rows of the job manager's list that show the written mark (its green tick).
int RowsMarkedWritten(Host& host, HWND manager) {
  HWND list = GetDlgItem(manager, 1250);
  const int rows = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  int marked = 0;
  for (int row = 0; row < rows; ++row) {
    SendMessageA(list, LB_SETTOPINDEX, row, 0);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RunEvents(host);
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    HDC dc = GetDC(list);
    bool found = false;
    for (LONG y = r.top; y < r.bottom && !found; ++y)
      for (LONG x = r.left; x < r.right && !found; ++x) found = GetPixel(dc, x, y) == RGB(0, 160, 0);
    ReleaseDC(list, dc);
    if (found) ++marked;
  }
  return marked;
}

// Opens the job manager by Ctrl+J on the main window, closes it, opens it by
// Ctrl+J on the palette, adds every frame with its icon button and presses
// "Starten"; the rows then show their state (and the window its snapshot).
void RunJobManager(Host& host, const WindowActions& actions) {
  TW_IDENTITY assigned = host.source;
  assigned.Id = 7;
  host.Expect("MSG_OPENDS", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned, TWRC_SUCCESS);
  TW_USERINTERFACE ui = {};
  HWND window = EnableInWindow(host, &ui);
  if (window && actions.prescan) Press(host, window, 1012, true);
  HWND manager = window ? PressCtrlJ(host, window, "main window") : nullptr;
  if (manager) {
    PostMessageA(manager, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    RunEventsUntil(host, [] { return JobManagerWindow() == nullptr; }, 10000, "the job manager closed");
    std::printf("job manager closed: %s\n", JobManagerWindow() ? "no" : "yes");
    HWND palette = PaletteWindow();
    manager = palette ? PressCtrlJ(host, palette, "palette") : nullptr;
  }
  if (manager) {
    ClickWithMouse(host, GetDlgItem(manager, 1004));
    HWND list = GetDlgItem(manager, 1250);
    const auto rows = [list] { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); };
    RunEventsUntil(host, [&] { return rows() > 0; }, 10000, "the job rows added");
    std::printf("job rows: %d\n", rows());
    ClickWithMouse(host, GetDlgItem(manager, 1010));
    int marked = 0;
    RunEventsUntil(host, [&] { return (marked = RowsMarkedWritten(host, manager)) == rows(); }, 30000,
                   "every job row marked written");
    std::printf("rows marked written: %d\n", marked);
    // Without a window manager the main window may lie over its tool windows.
    SetWindowPos(manager, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    RunEvents(host);
    TakeSnapshot(manager, actions);
  }
  if (window) Press(host, window, IDCANCEL, false);
  DisableAndClose(host, &ui, &assigned);
}

#include "tools/twainhost/negotiation.inc"
#include "tools/twainhost/conformance.inc"

void CopyText(char (&field)[34], const char* text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text, sizeof field - 1);
}

}  // namespace

int main(int argc, char** argv) {
  // Every line as it comes, not when the buffer fills: a host that dies still shows how far it got.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: twainhost <data source> [--product NAME] [--manufacturer NAME] [--cycle] "
                         "[--loop N] [--transfer native|memory] [--batch] [--hints] [--palette-scan] [--guided PATH] [--hide-ui] [--prescan] [--open PATH] [--choose PATH] "
                         "[--pixel-type N] [--snapshot PATH] [--progress-snapshot PATH] [--cancel] [--close-key] [--resize W H] [--turn N] "
                         "[--field ID TEXT] [--settings-item TEXT] [--clean-up N] [--refused] "
                         "[--files PATH] [--type NAME] [--job-manager] [--negotiate MODE] [--conformance MECH] [--manager FILE] [--quit-click] [--close-box] "
                         "[--out PATH] [--interactive]\n");
    return 2;
  }
  Host host;
  host.application.Id = 5;
  host.application.ProtocolMajor = 1;
  host.application.ProtocolMinor = 6;
  host.application.SupportedGroups = DG_CONTROL | DG_IMAGE;
  CopyText(host.application.ProductName, "twainhost");
  CopyText(host.application.Manufacturer, "Quillbrook Tests");
  bool cycle = false;
  bool batch = false;
  bool cancel = false;
  bool interactive = false;
  bool jobManager = false;
  WindowActions actions;
  int rounds = 0;
  const char* transfer = nullptr;
  const char* manager = nullptr;
  std::string out;
  std::string files;
  std::string type;
  std::string negotiate;
  const char* conformance = nullptr;
  for (int i = 2; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--product") == 0 && hasValue) {
      CopyText(host.application.ProductName, argv[++i]);
    } else if (std::strcmp(argv[i], "--manufacturer") == 0 && hasValue) {
      CopyText(host.application.Manufacturer, argv[++i]);
    } else if (std::strcmp(argv[i], "--cycle") == 0) {
      cycle = true;
    } else if (std::strcmp(argv[i], "--loop") == 0 && hasValue) {
      rounds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--transfer") == 0 && hasValue) {
      transfer = argv[++i];
    } else if (std::strcmp(argv[i], "--batch") == 0) {
      batch = true;
    } else if (std::strcmp(argv[i], "--prescan") == 0) {
      actions.prescan = true;
    } else if (std::strcmp(argv[i], "--palette-press") == 0 && i + 1 < argc) {
      const int id = std::atoi(argv[++i]);
      UserStep step;
      step.id = id < 0 ? -id : id;
      step.alt = id < 0;
      actions.steps.push_back(step);
    } else if (std::strcmp(argv[i], "--keys") == 0 && hasValue) {
      UserStep step;
      step.kind = UserStep::kKeys;
      step.keys = argv[++i];
      actions.steps.push_back(step);
    } else if (std::strcmp(argv[i], "--window-press") == 0 && hasValue) {
      UserStep step;
      step.kind = UserStep::kWindowPress;
      step.id = std::atoi(argv[++i]);
      actions.steps.push_back(step);
    } else if (std::strcmp(argv[i], "--in-dialog") == 0 && i + 4 < argc) {
      UserStep step;
      step.kind = UserStep::kInDialog;
      step.title = argv[++i];
      step.id = std::atoi(argv[++i]);
      step.keys = argv[++i];
      step.button = std::atoi(argv[++i]);
      actions.steps.push_back(step);
    } else if (std::strcmp(argv[i], "--preview-click") == 0 && i + 2 < argc) {
      UserStep step;
      step.kind = UserStep::kPreviewClick;
      step.x = std::atoi(argv[++i]);
      step.y = std::atoi(argv[++i]);
      actions.steps.push_back(step);
    } else if (std::strcmp(argv[i], "--preview-drag") == 0 && i + 4 < argc) {
      UserStep step;
      step.kind = UserStep::kPreviewDrag;
      step.x = std::atoi(argv[++i]);
      step.y = std::atoi(argv[++i]);
      step.x2 = std::atoi(argv[++i]);
      step.y2 = std::atoi(argv[++i]);
      actions.steps.push_back(step);
    } else if (std::strcmp(argv[i], "--densitometer") == 0) {
      actions.densitometer = true;
    } else if (std::strcmp(argv[i], "--negative") == 0 && i + 1 < argc) {
      actions.negative = true;
      actions.negativeSnapshot = argv[++i];
    } else if (std::strcmp(argv[i], "--hints") == 0) {
      actions.hints = true;
    } else if (std::strcmp(argv[i], "--palette-scan") == 0) {
      actions.paletteScan = true;
    } else if (std::strcmp(argv[i], "--guided") == 0 && hasValue) {
      actions.guidedPath = argv[++i];
    } else if (std::strcmp(argv[i], "--negotiate") == 0 && hasValue) {
      negotiate = argv[++i];
    } else if (std::strcmp(argv[i], "--conformance") == 0 && hasValue) {
      conformance = argv[++i];
    } else if (std::strcmp(argv[i], "--hide-ui") == 0) {
      actions.hideUi = true;
    } else if (std::strcmp(argv[i], "--resize") == 0 && i + 2 < argc) {
      actions.resizeWidth = std::atoi(argv[++i]);
      actions.resizeHeight = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--turn") == 0 && hasValue) {
      actions.turns = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--field") == 0 && i + 2 < argc) {
      actions.fieldId = std::atoi(argv[++i]);
      actions.fieldText = argv[++i];
    } else if (std::strcmp(argv[i], "--settings-item") == 0 && hasValue) {
      actions.settingsItems.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--clean-up") == 0 && hasValue) {
      actions.cleanUpEntries = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--refused") == 0) {
      actions.refused = true;
    } else if (std::strcmp(argv[i], "--choose") == 0 && i + 1 < argc) {
      actions.choosePath = argv[++i];
    } else if (std::strcmp(argv[i], "--open") == 0 && i + 1 < argc) {
      actions.open = true;
      actions.openPath = argv[++i];
    } else if (std::strcmp(argv[i], "--pixel-type") == 0 && hasValue) {
      actions.pixelType = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--snapshot") == 0 && hasValue) {
      actions.snapshot = argv[++i];
    } else if (std::strcmp(argv[i], "--progress-snapshot") == 0 && hasValue) {
      gProgressSnapshot = argv[++i];
    } else if (std::strcmp(argv[i], "--cancel") == 0) {
      cancel = true;
    } else if (std::strcmp(argv[i], "--close-key") == 0) {
      cancel = true;
      actions.closeKey = true;
    } else if (std::strcmp(argv[i], "--quit-click") == 0) {
      cancel = true;
      actions.quitClick = true;
    } else if (std::strcmp(argv[i], "--close-box") == 0) {
      cancel = true;
      actions.closeBox = true;
    } else if (std::strcmp(argv[i], "--manager") == 0 && hasValue) {
      manager = argv[++i];
    } else if (std::strcmp(argv[i], "--files") == 0 && hasValue) {
      files = argv[++i];
    } else if (std::strcmp(argv[i], "--type") == 0 && hasValue) {
      type = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--interactive") == 0) {
      interactive = true;
    } else if (std::strcmp(argv[i], "--job-manager") == 0) {
      jobManager = true;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }

  for (const char* mechanism : {transfer, conformance}) {
    if (mechanism && std::strcmp(mechanism, "native") != 0 && std::strcmp(mechanism, "memory") != 0) {
      std::fprintf(stderr, "--transfer and --conformance take native or memory\n");
      return 2;
    }
  }
  const bool native = !transfer || std::strcmp(transfer, "native") == 0;
  // The person does what the other options have the host do.
  const bool automatic = cycle || rounds > 0 || batch || cancel || jobManager || !files.empty() || !type.empty() ||
                         actions.prescan || actions.paletteScan || actions.hideUi || actions.resizeWidth > 0 ||
                         actions.negative || actions.fieldId != 0 || actions.refused || !actions.settingsItems.empty() ||
                         actions.open || !actions.guidedPath.empty() || !actions.snapshot.empty() ||
                         !gProgressSnapshot.empty() || !negotiate.empty() || conformance;
  if (manager && (rounds > 0 || interactive)) {
    std::fprintf(stderr, "--manager takes neither --loop nor --interactive\n");
    return 2;
  }
  if (interactive && automatic) {
    std::fprintf(stderr, "--interactive leaves the window to the person: it takes only --transfer, --choose, "
                         "--out, --product and --manufacturer\n");
    return 2;
  }
  gInteractive = interactive;
  // The images go to the folder the host started in: a source that opens an
  // image makes that image's folder the current one.
  if (out.empty()) out = native ? "received.bmp" : "received.pnm";
  char fullOut[MAX_PATH] = {};
  const DWORD fullLength = GetFullPathNameA(out.c_str(), sizeof fullOut, fullOut, nullptr);
  if (fullLength > 0 && fullLength < sizeof fullOut) out = fullOut;

  CreateThread(nullptr, 0, AnswerMessageBoxes, nullptr, 0, nullptr);
  std::string noManager;
  if (manager ? !OpenSourceManagerRoute(manager, &host.application, argv[1], &host.source, &noManager)
              : !Load(host, argv[1])) {
    if (noManager.empty()) return 1;
    std::printf("skipped: %s\n", noManager.c_str());
    return kSkipped;
  }
  PrintIdentity(host.source);
  if (interactive) {
    Interactive(host, native, out, actions.choosePath);
    FreeLibrary(host.module);
    return gFailures == 0 ? 0 : 1;
  }
  if (cycle) Cycle(host, true);
  if (transfer) {
    Transfer(host, native, batch, out, actions);
  }
  if (!files.empty()) SaveToFiles(host, batch, files, type, actions);
  if (cancel) CancelInWindow(host, actions);
  if (!negotiate.empty() && !Negotiation(host, negotiate)) {
    std::fprintf(stderr, "--negotiate takes native, memory, refusals, user, stored, told-native or told-memory\n");
    return 2;
  }
  if (conformance) Conformance(host, std::strcmp(conformance, "native") == 0, out);
  if (jobManager) RunJobManager(host, actions);
  if (manager) {
    CloseSourceManagerRoute(&host.application);
  } else {
    FreeLibrary(host.module);
  }

  if (rounds > 0) Loop(host, argv[1], rounds);
  if (gFailures == 0 && !gSkipped.empty()) {
    std::printf("skipped: %s\n", gSkipped.c_str());
    return kSkipped;
  }
  if (gFailures == 0 && (cycle || rounds > 0 || transfer || cancel || jobManager || !files.empty() ||
                          !negotiate.empty() || conformance)) std::printf("all answers as expected\n");
  return gFailures == 0 ? 0 : 1;
}
