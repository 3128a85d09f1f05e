// The reference reader for it8_reference_files.py. "target" prints the
// generated target's reference (one line per patch: key, X, Y, Z, L, a, b);
// "parse <file>..." reads each file as the calibration does (picked at its
// file chooser) and prints
// "file <path> <ok|incomplete|failed> <hasXyz> <hasLab>", then each present
// patch in the same form as "target".
#include <cstdio>
#include <cstring>
#include <string>

#include "color/it8_reference.h"
#include "color/tests/it8_target.h"
#include "foundation/dialogs/prompts.h"

namespace {

void PrintPatch(int r, int c, const It8Patch& p) {
  char key[8];
  if (r == 12) std::snprintf(key, sizeof key, "GS%d", c + 1);
  else std::snprintf(key, sizeof key, "%c%02d", 'A' + r, c + 1);
  std::printf("%s %.17g %.17g %.17g %.17g %.17g %.17g\n", key, p.X, p.Y, p.Z, p.L, p.a, p.b);
}

void PrintPatches(const It8ReferenceData& ref, bool presentOnly) {
  for (int r = 0; r <= 12; ++r) {
    for (int c = 0; c < 22; ++c) {
      const It8Patch& p = r < 12 ? ref.rows[r][c] : ref.grey[c];
      if (p.present || !presentOnly) PrintPatch(r, c, p);
    }
  }
}

// The person at the file chooser picks the file.
class PickFile : public PromptResponder {
 public:
  explicit PickFile(const char* path) : path_(path) {}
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

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "target") == 0) {
    UseTargetColourBasis();
    PrintPatches(ReferenceOf(SyntheticTarget()), false);
    return 0;
  }
  if (argc < 3 || std::strcmp(argv[1], "parse") != 0) {
    std::fprintf(stderr, "usage: color_it8_tool target | parse <file>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    PickFile person(argv[i]);
    InstallPromptResponder(&person);
    static It8ReferenceData ref;
    std::memset(&ref, 0, sizeof ref);
    const bool ok = ReadIt8ReferenceFile(&ref);
    InstallPromptResponder(nullptr);
    const bool found = ref.hasXyz || ref.hasLab;
    std::printf("file %s %s %d %d\n", argv[i], ok ? "ok" : found ? "incomplete" : "failed", ref.hasXyz, ref.hasLab);
    PrintPatches(ref, true);
  }
  return 0;
}
