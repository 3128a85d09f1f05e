#include "twain/source_lifecycle.h"

#include <cstring>
#include <initializer_list>

#include "color/color_management.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/log/log_file.h"
#include "foundation/memory.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "frames/frame_record_init.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/scan_session.h"
#include "state/data_source_state.h"
#include "twain/capabilities.h"
#include "twain/host_choices.h"
#include "twain/platform.h"
#include "twain/transfers.h"
#include "ui/main/defaults_record.h"
#include "ui/shell/monitor_matching.h"

namespace {

bool StateIsOneOf(std::initializer_list<int32_t> states) {
  for (int32_t state : states) {
    if (gTwainState == state) return true;
  }
  return false;
}

// Hosts that can take only one image per session.
bool TakesOneImageOnly(const TW_IDENTITY& application) {
  return TwainTextIs(application.ProductName, "PhotoDeluxe") ||
         TwainTextIs(application.Manufacturer, "Wang Laboratories, Inc.") ||
         TwainTextIs(application.ProductName, "<?>");
}

// The host's identity texts for the log's header, each cut to its 34-byte field.
void HostIdentityTexts(const char** manufacturer, const char** family, const char** product) {
  static char texts[3][sizeof(TW_STR32) + 1];
  const char* fields[3] = {gAppIdentity.Manufacturer, gAppIdentity.ProductFamily, gAppIdentity.ProductName};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(texts[i], fields[i], sizeof(TW_STR32));
    texts[i][sizeof(TW_STR32)] = '\0';
  }
  *manufacturer = texts[0];
  *family = texts[1];
  *product = texts[2];
}
const LogHostSource kLogHostSource = {HostIdentityTexts};

}  // namespace

void InstallLogHostSource() { SetLogHostSource(&kLogHostSource); }

namespace {

// The user interface and the common controls go together.
void EndUserInterface() {
  TearDownUserInterface();
  FreeSystemLibrary(gComctlModule);
  gComctlModule = nullptr;
}

// The frame enabling will start from, told to the host from MSG_OPENDS on: the
// device's first stored frame, else the stand-in frame that enabling makes of
// the stored defaults (a first session). Read from the application store,
// opened for the look only: outside a session it is closed.
void LoadStartFrame() {
  const bool openedHere = gAppStore == nullptr;
  if (openedHere && !OpenAppStore()) return SetStartFrame(nullptr);
  FrameRecord frame{};
  bool stored = false;
  const bool loaded = LoadRecordedDeviceGeometry(&frame, &stored);
  if (loaded && !stored) {
    DefaultsBlock defaults{};
    ReadDefaultsBlock(defaults);
    CheckLoadedDefaults(defaults);
    InitPreviewFrameRecordOver(&frame, defaults);
  }
  SetStartFrame(loaded ? &frame : nullptr);
  if (openedHere) CloseAppStore();
}

// What the user is told when the host cannot be reached through the source manager.
constexpr char kScanUndeliveredText[] =
    "Der Scan konnte nicht an das Programm \xFC" "bergeben werden: der TWAIN-Quellenmanager ist nicht erreichbar.";
constexpr char kCloseUndeliveredText[] =
    "Das Programm konnte nicht gebeten werden, die Quelle zu schlie\xDF" "en: der TWAIN-Quellenmanager ist nicht "
    "erreichbar.";

void TellMessageUndelivered(const char* text) {
  char caption[64] = "";
  LoadResourceString(gResModule, kErrorCaptionString, caption, sizeof caption);
  ShowMessageBox(gMainDialog, caption, text, kBoxIconStop | kBoxOk, kErrorCaptionString, 0);
}

}  // namespace

TW_UINT16 OnIdentity(const TwainCall& call) {
  switch (call.message) {
    case MSG_GET: {
      auto* identity = static_cast<TW_IDENTITY*>(call.data);
      if (!identity) return FailWith(TWCC_BADVALUE);
      TW_UINT32 callersId = identity->Id;
      *identity = gSourceIdentity;
      identity->Id = callersId;
      return TWRC_SUCCESS;
    }
    case MSG_OPENDS:
      return OpenSource(call);
    case MSG_CLOSEDS:
      return CloseSource(call);
    default:
      return FailWith(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 OpenSource(const TwainCall& call) {
  if (gTwainState != kStateLoaded) return FailWith(TWCC_SEQERROR);
  auto* assigned = static_cast<const TW_IDENTITY*>(call.data);
  if (!call.origin || !assigned) return FailWith(TWCC_BADVALUE);
  gAppIdentity = *call.origin;
  gSourceIdentity = *assigned;

  gPlatformData = nullptr;
  ResetDataSourceState();
  gSessionStorage = SessionBlock{};
  gSession = &gSessionStorage;
  gSession->platformData.value = &gPlatformData;
  gResModule = GetModuleInstance();

  // A fresh log for every session.
  LogOpen(true);
  WriteLogHeader();
  LogClose(false);

  ColorSystemLoad();
  InitializeOle();
  // Hosts negotiate before they enable the source: the resolutions, size and
  // frame they are told of are those that enabling will open.
  LoadStartFrame();

  gXferCount = TakesOneImageOnly(gAppIdentity) ? 1 : 65535;
  gXferMech = TWSX_NATIVE;
  ResetCapabilityDefaults();
  ClearHostStartValues();
  gTwainState = kStateOpen;
  return TWRC_SUCCESS;
}

TW_UINT16 CloseSource(const TwainCall&) {
  if (!StateIsOneOf({kStateOpen, kStateEnabled, kStateTransferReady, kStateTransferring})) {
    return FailWith(TWCC_SEQERROR);
  }
  // A host that closes without disabling first would leave windows, hooks and
  // timers behind in a module about to be unloaded.
  if (gTwainState != kStateOpen) EndUserInterface();
  // A failed enable leaves the stores open, and they would stay held after
  // the module is unloaded, refusing every later session.
  CloseAppStore();
  CloseDeviceStore();
  FreeMonitorTransform();
  ColorSystemUnload();
  UninitializeOle();
  LogOpen(false);
  LogClose(true);
  gAppIdentity.Id = 0;
  gTwainState = kStateLoaded;
  return TWRC_SUCCESS;
}

TW_UINT16 OnUserInterface(const TwainCall& call) {
  switch (call.message) {
    case MSG_DISABLEDS:
      return DisableSource(call);
    case MSG_ENABLEDS:
      return EnableSource(call);
    default:
      return FailWith(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 EnableSource(const TwainCall& call) {
  if (gTwainState != kStateOpen) return FailWith(TWCC_SEQERROR);
  auto* ui = static_cast<TW_USERINTERFACE*>(call.data);
  if (!ui) return FailWith(TWCC_BADVALUE);
  // Without a source manager to post through, no scan and no close request
  // would ever reach the host.
  if (!SourceManagerReachable()) return FailWith(TWCC_OPERATIONERROR);
  gPlatformData = ui->hParent;
  gComctlModule = LoadSystemLibrary("Comctl32.dll");
  if (!BuildUserInterface()) {
    FreeSystemLibrary(gComctlModule);
    gComctlModule = nullptr;
    return FailWith(TWCC_NODS);
  }
  // The window is always shown, whatever the host asked for.
  ui->ModalUI = 1;
  gTwainState = kStateEnabled;
  return ui->ShowUI ? TWRC_SUCCESS : TWRC_CHECKSTATUS;
}

TW_UINT16 DisableSource(const TwainCall&) {
  if (!StateIsOneOf({kStateEnabled, kStateTransferReady, kStateTransferring})) return FailWith(TWCC_SEQERROR);
  EndUserInterface();
  gTwainState = kStateOpen;
  if (TwainTextIs(gAppIdentity.Manufacturer, "Wang Laboratories, Inc.")) {
    char folder[260];
    if (GetSettingsFolder(folder)) StartCloseCompanion(folder);
  }
  return TWRC_SUCCESS;
}

TW_UINT16 OnStatus(const TwainCall& call) {
  if (call.message != MSG_GET) return FailWith(TWCC_BADPROTOCOL);
  auto* status = static_cast<TW_STATUS*>(call.data);
  if (!status) return FailWith(TWCC_BADVALUE);
  status->ConditionCode = gConditionCode;
  status->Reserved = 0;
  gConditionCode = TWCC_SUCCESS;
  return TWRC_SUCCESS;
}

TW_UINT16 OnTransferGroup(const TwainCall& call) {
  if (!StateIsOneOf({kStateOpen, kStateEnabled, kStateTransferReady})) return FailWith(TWCC_SEQERROR);
  switch (call.message) {
    case MSG_GET:
    case MSG_GETCURRENT:
    case MSG_GETDEFAULT:
    case MSG_RESET: {
      auto* group = static_cast<TW_UINT32*>(call.data);
      if (!group) return FailWith(TWCC_BADVALUE);
      *group = DG_IMAGE;
      return TWRC_SUCCESS;
    }
    case MSG_SET:
      return TWRC_SUCCESS;
    default:
      return FailWith(TWCC_BADPROTOCOL);
  }
}

void AnnounceTransferReady() {
  // Set before the posting: a manager may hand the message on at once and
  // the host then asks for the image inside the call.
  gTwainState = kStateTransferReady;
  if (PostToSourceManager(&gSourceIdentity, &gAppIdentity, MSG_XFERREADY)) return;
  // The host would wait for an image it is never told of: the scan is
  // withdrawn as the host's reset of the pending transfers does it.
  TW_PENDINGXFERS pending = {};
  OnPendingTransfers(TwainCall{&gAppIdentity, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending});
  TellMessageUndelivered(kScanUndeliveredText);
}

void RequestCloseSource() {
  if (!PostToSourceManager(&gSourceIdentity, &gAppIdentity, MSG_CLOSEDSREQ)) {
    TellMessageUndelivered(kCloseUndeliveredText);
  }
}
