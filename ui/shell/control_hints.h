// The hint tables of the dialogs: one row per control (or variant code) with
// the string of its hint, read by the main window's hint line and by the
// tooltips. The rules here are platform-neutral; the windows live in
// win32/hints_win32.
#pragma once

#include <cstddef>
#include <cstdint>

// One row of a dialog's hint table, 12 bytes as the tables are laid out.
struct HintRow {
  int32_t control;   // control id, or a variant code
  uint32_t text;     // string id of the hint
  uint16_t colour;   // kHintColour...
  uint16_t reserved;
};
static_assert(sizeof(HintRow) == 12, "hint row layout");
static_assert(offsetof(HintRow, text) == 4, "hint row layout");
static_assert(offsetof(HintRow, colour) == 8, "hint row layout");
static_assert(offsetof(HintRow, reserved) == 10, "hint row layout");

enum : uint16_t {
  kHintColourSystem = 0,  // the system's window-text colour
  kHintColourBlack = 1,
  kHintColourRed = 2,
};

// Variant codes stand for a control in a particular state; they never name a real control.
enum : int32_t {
  kHintVariantFirst = 0x0FFFFFF5,
  kHintZoomScaledUp = 0x0FFFFFF5,
  kHintZoomScaledDown = 0x0FFFFFF6,
  kHintVariantB = 0x0FFFFFFB,
  kHintVariantC = 0x0FFFFFFC,
  kHintVariantD = 0x0FFFFFFD,
  kHintVariantE = 0x0FFFFFFE,
  kHintVariantF = 0x0FFFFFFF,
  kHintVariantLast = 0x0FFFFFFF,
};
inline bool IsHintVariant(int32_t control) { return control >= kHintVariantFirst && control <= kHintVariantLast; }

// The string shown, in red, while the guided palette holds its sequence.
constexpr uint32_t kGuidedHoldHintString = 37012;

// The palette tools that choose a variant in dialogs 110 and 367.
enum : uint32_t { kHintToolFocusLine = 10, kHintToolWhiteLine = 11 };

// What the variant codes depend on, read from the session state and the keys.
struct HintConditions {
  uint32_t activePaletteTool = 0;
  uint8_t zoomHintState = 0;
  bool altHeld = false;
  bool focusNoneOrAutoOnly = false;  // the device offers only no focus and auto focus
  bool sharpenShiftCompare = false;
  bool negative = false;
  bool overviewAddMode = false;
  int16_t outputCmsMode = 0;
  bool guidedSequenceHeld = false;
};

// The hint table of a dialog; count 0 and rows null when it has none.
struct HintTable {
  const HintRow* rows;
  int count;
};
HintTable HintTableOf(int dialogId);

// Finds the dialog's table and replaces *control by the variant code its
// state chooses. separation: an empty hint of this dialog becomes the
// separation hint. False when the dialog has no table.
bool LookupControlHint(int dialogId, const HintConditions& conditions, const HintRow** table, int* count,
                       int32_t* control, bool* separation);

// The first row for the control; a row of a real control counts only while
// visible(control) holds, a variant code always. Null when none.
using HintControlVisible = bool (*)(int32_t control, const void* context);
const HintRow* FindHintRow(const HintRow* table, int count, int32_t control, HintControlVisible visible,
                           const void* context);

// The hint a control shows: string 0 is an empty hint.
struct HintChoice {
  uint32_t text;
  uint16_t colour;
  bool separation;  // with an empty text: show the separation hint
};
HintChoice ChooseControlHint(int dialogId, const HintConditions& conditions, int32_t control,
                             HintControlVisible visible, const void* context);
