/*
 * Holds the module data that the triplet handlers share and connects the module's parts when it is
 * loaded. OnModuleAttach has to run first: it installs the services and hooks and fills
 * gSourceIdentity, the identity the source presents. Handlers later refuse calls through FailWith,
 * which leaves the reason in gConditionCode.
 */
#include "twain/twain_state.h"

#include <cstring>

#include "color/selective_presets.h"
#include "foundation/memory.h"
#include "frames/default_frame_sets.h"
#include "frames/frame_storage.h"
#include "frames/mask_services.h"
#include "output/output_hooks_install.h"
#include "readers/file_thumbnail_source.h"
#include "session/device_layer.h"
#include "sharpen/film_profiles.h"
#include "twain/platform.h"
#include "twain/session_services_install.h"
#include "twain/source_lifecycle.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/job_hooks_install.h"
#include "ui/main/negative_preview_install.h"
#include "ui/main/session_hooks_install.h"
#include "ui/main/tone_hooks_install.h"

int32_t gTwainState = kStateLoaded;
TW_UINT16 gConditionCode = TWCC_SUCCESS;
TW_IDENTITY gAppIdentity;
TW_IDENTITY gSourceIdentity;
ModuleRef gComctlModule;
void* gPlatformData;

namespace {

void CopyText(char (&field)[34], const char* text) {
  // Clearing the whole field and copying at most 33 characters keeps a terminator in it, even for
  // a longer text, and leaves no old bytes behind.
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text, sizeof field - 1);
}

}  // namespace

void FillSourceIdentity(TW_IDENTITY* identity) {
  *identity = TW_IDENTITY{};
  identity->Version.MajorNum = 5;
  // The last two parts of 5.5.2 share this number, as the record has only two for a version.
  identity->Version.MinorNum = 52;
  identity->Version.Language = 6;  // German
  identity->Version.Country = 49;  // Germany
  CopyText(identity->Version.Info, "5.5.2");
  identity->ProtocolMajor = 1;
  identity->ProtocolMinor = 6;
  identity->SupportedGroups = DG_CONTROL | DG_IMAGE;
  CopyText(identity->Manufacturer, "Varnholde Imaging");
  CopyText(identity->ProductFamily, "Quillbrook ZIR (32 Bit)");
  CopyText(identity->ProductName, "Quillbrook ZIR (32 Bit)");
}

bool OnModuleAttach(ModuleRef instance) {
  // Without an instance nothing is installed, so a failed attach leaves no hooks behind.
  if (!instance) return false;
  SetModuleInstance(instance);
  InstallReaderThumbnailSource();
  InstallSourceSessionServices();
  InstallColorServices();
  InstallFrameMaskServices();
  InstallUserInterfaceSessionHooks();
  InstallUserInterfaceToneHooks();
  InstallNegativePreviewAccess();
  InstallOutputSessionHooks();
  InstallUserInterfaceJobHooks();
  InstallUserInterfaceWindowHooks();
  InstallLogHostSource();
  InstallDeviceNameSource();
  // The selective colour presets' install also installs the default frame sets and the built-in film profiles.
  InstallOwnerPresetInstaller([] {
    InstallAllDefaultFrameSets();
    InstallBuiltinFilmProfiles();
  });
  InstallFilmProfileReload(FixUpLoadedFrames);
  gAppIdentity.Id = 0;
  FillSourceIdentity(&gSourceIdentity);
  return true;
}

TW_UINT16 FailWith(TW_UINT16 conditionCode) {
  // The constant result lets a handler refuse in one step with return FailWith(...). Success does
  // not pass through here, so it does not reset an older code.
  gConditionCode = conditionCode;
  return TWRC_FAILURE;
}

bool TwainTextIs(const char (&field)[34], const char* text) {
  size_t length = std::strlen(text);
  // Comparing length + 1 bytes includes the terminator, so "Quill" does not match a field holding
  // "Quillbrook". The length check comes first and keeps the comparison inside the 34 bytes.
  return length < sizeof field && std::memcmp(field, text, length + 1) == 0;
}
