// The import of colour corrections from another preferences file, the fuzzed
// bytes after the first being that file (the first byte's bit 0 picks the
// twelve-colour or the selective-colour family): the person picks the file
// at the open dialog, every correction and part preset is copied into an
// empty application store, then each is applied to a frame and listed in
// its menus.
#include <cstring>
#include <string>
#include <vector>

#include "color/matrix12_presets.h"
#include "color/matrix_presets.h"
#include "color/selective_presets.h"
#include "foundation/dialogs/prompts.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"

namespace {

// The open dialog picks the file; every other prompt is cancelled.
class PickFile : public PromptResponder {
 public:
  explicit PickFile(std::string path) : path_(std::move(path)) {}
  PromptAnswer Answer(const PromptRequest& request) override {
    PromptAnswer answer;
    if (request.kind == PromptKind::kOpenFile) {
      answer.result = kAnswerOk;
      answer.value = path_;
    }
    return answer;
  }

 private:
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const MatrixPresetFamily& family = data[0] & 1 ? kSelectivePresets : kColorMatrixPresets;
  const std::string path = WriteFuzzFile("zir_fuzz_presets.prf", data + 1, size - 1);
  if (path.empty()) return 0;
  FuzzStore app("zir_fuzz_presets_app.prf");
  gAppStore = app.get();
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  gCurrentFrame = &frame;
  PickFile picker(path);
  PromptResponder* previous = InstalledPromptResponder();
  InstallPromptResponder(&picker);
  ImportPresets(family, nullptr, {});
  for (const std::string& name : CorrectionNames(family)) ApplyCorrection(family, name.c_str());
  MatchingCorrection(family, CorrectionNames(family));
  for (int part = 0; part < family.partCount; ++part) {
    const std::vector<PromptMenuItem> menu = PartPresetMenu(family, part);
    for (int n = 1; n <= static_cast<int>(menu.size()); ++n) ApplyPartPreset(family, part, n);
  }
  InstallPromptResponder(previous);
  gCurrentFrame = nullptr;
  gAppStore = nullptr;
  return 0;
}
