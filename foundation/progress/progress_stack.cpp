/*
 * Keeps nested progress and status levels in fixed arrays and turns a level's values into what the
 * display shows. The count is both the number of open levels and the index of the next free slot.
 * A push on a full stack returns false and adds nothing, so its caller must not pop for it, or an
 * outer level would be lost.
 */
#include "foundation/progress/progress_stack.h"

#include <cstdio>

#include "foundation/round.h"
#include "foundation/system.h"

namespace {

enum : int { kVirtualKeyDecimal = 0x6E };

}  // namespace

bool PushProgressLevel(ProgressStack* stack, bool cancelAllowed, int32_t title, int32_t subtitle) {
  if (stack->count >= kMaxProgressLevels) return false;
  ProgressLevel& level = stack->levels[stack->count++];
  // Popping just lowers the count, so the slot may still hold an earlier level's values and is
  // reset here.
  level = ProgressLevel{};
  level.cancelAllowed = cancelAllowed ? 1 : 0;
  level.title = title;
  level.subtitle = subtitle;
  return true;
}

bool PopProgressLevel(ProgressStack* stack) {
  if (stack->count <= 0) return false;
  --stack->count;
  return true;
}

// The pointer leads into the stack itself: changes through it are kept, and after a pop the next
// push reuses the same slot.
ProgressLevel* TopProgressLevel(ProgressStack* stack) {
  return stack->count > 0 ? &stack->levels[stack->count - 1] : nullptr;
}

bool PushStatusLevel(StatusStack* stack, int32_t stringId) {
  if (stack->count >= kMaxProgressLevels) return false;
  stack->stringIds[stack->count++] = stringId;
  return true;
}

bool PopStatusLevel(StatusStack* stack) {
  if (stack->count <= 0) return false;
  --stack->count;
  return true;
}

std::string ProgressLevelText(const ProgressLevel& level, StringLoader load) {
  std::string text;
  if (level.subtitle > 0) {
    std::string subtitle = load(level.subtitle);
    // An empty subtitle also drops the colon. With the subtitle "Scan" and kTestTitle the result
    // is "Scan: Test...".
    if (!subtitle.empty()) text = subtitle + ": ";
  }
  switch (level.title) {
    case kNoTitle:
      break;
    case kTestTitle:
      text += "Test...";
      break;
    case kOwnTitle:
      text += level.ownTitle;
      break;
    default:
      text += load(level.title);
  }
  return text;
}

// 3 of 10 gives "#3/#10", 3 with an unknown total of 0 gives "#3", and n = 0 gives no text.
std::string ProgressCounterText(int32_t n, int32_t of) {
  if (n == 0) return "";
  char text[32];
  if (of != 0) {
    std::snprintf(text, sizeof text, "#%d/#%d", static_cast<int>(n), static_cast<int>(of));
  } else {
    std::snprintf(text, sizeof text, "#%d", static_cast<int>(n));
  }
  return text;
}

int32_t ProgressBarPosition(float fraction) { return TruncRound(static_cast<double>(fraction) * 100.0); }

float ProgressFraction(int32_t done, int32_t total) {
  // A total of 0 counts as no progress and avoids the division. The casts come before it, so 1 of
  // 4 gives 0.25 and not 0.
  return total == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(total);
}

bool CancelKeysDown() {
  // The period counts from the main keys as well as from the number pad, where it has a key code
  // of its own.
  return IsKeyDown(kVirtualKeyControl) && (IsCharKeyDown('.') || IsKeyDown(kVirtualKeyDecimal));
}
