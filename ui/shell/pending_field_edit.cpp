/*
 * Tracks one typed but not yet applied field value by id and deadline, and puts the field back
 * when something else interrupts it. The work is done on a PendingEdit, and the frame panel's two
 * globals are copied into one and back again, so both kinds of owner follow the same rules. The id
 * alone says whether an edit is pending; the deadline counts just while it does.
 */
#include "ui/shell/pending_field_edit.h"

#include "foundation/system.h"
#include "frames/frame_panel.h"
#include "frames/panel_sizes.h"
#include "ui/shell/pending_field_edit_platform.h"

uint16_t gPendingEditId = kNoPendingEdit;
int32_t gPendingEditDeadline = kNoPendingDeadline;

void NotePendingEdit(PendingEdit* edit, bool start, uint16_t id) {
  if (start) {
    edit->id = id;
    edit->deadline = static_cast<int32_t>(TickCountMs() + kPendingEditDelayMs);
  } else if (id == edit->id || id == kNoPendingEdit) {
    *edit = PendingEdit{};
  }
}

// Started at tick 0xFFFFFC18 (1000 before the wrap) the deadline is 1000: the difference is -2000
// at the start and 0, so due, at tick 1000.
bool PendingEditDue(const PendingEdit& edit) {
  // The difference stays right across the tick count's wrap.
  return edit.id != kNoPendingEdit && static_cast<int32_t>(TickCountMs() - static_cast<uint32_t>(edit.deadline)) >= 0;
}

void NotePendingFieldEdit(bool start, uint16_t id) {
  PendingEdit edit{gPendingEditId, gPendingEditDeadline};
  NotePendingEdit(&edit, start, id);
  gPendingEditId = edit.id;
  gPendingEditDeadline = edit.deadline;
}

bool PendingFieldEditDue() { return PendingEditDue(PendingEdit{gPendingEditId, gPendingEditDeadline}); }

void RejectPendingFieldEdit() {
  if (gPendingEditId != kNoPendingEdit) {
    // The refresh comes before the selection, so that the restored text is selected, and the id is
    // cleared last because the focus call still needs it.
    RefreshFramePanel();
    FocusAndSelectField(gPendingEditId);
    PlayBeep(0);
  }
  NotePendingFieldEdit(false, kNoPendingEdit);
}

bool FlushPendingFieldEdit() {
  if (gPendingEditId == kNoPendingEdit) return true;
  RejectPendingFieldEdit();
  return false;
}

FieldEdit FieldEditOfControl(uint16_t id, bool swapAxes) {
  // The frame panel decides which axis a size field shows.
  const bool width = FieldShowsWidth(id, swapAxes);
  switch (id) {
    case kOriginalWidthField:
    case kOriginalHeightField: return width ? FieldEdit::kOriginalWidth : FieldEdit::kOriginalHeight;
    case kScaleXField:
    case kScaleYField: return width ? FieldEdit::kScaleX : FieldEdit::kScaleY;
    case kOutputWidthField:
    case kOutputHeightField: return width ? FieldEdit::kOutputWidth : FieldEdit::kOutputHeight;
    case kScreenRulingField: return FieldEdit::kScreenRuling;
    case kOutputResolutionField: return FieldEdit::kOutputResolution;
    case kQualityFactorField: return FieldEdit::kQFactor;
    default: return FieldEdit::kNone;
  }
}
