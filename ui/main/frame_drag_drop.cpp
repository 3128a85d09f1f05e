/*
 * Picks the drop effect from keys and allowed effects, and limits how far a dragged outline may
 * move.
 */
#include "ui/main/frame_drag_drop.h"

bool ChooseDropEffect(bool acceptable, uint32_t keyState, uint32_t* effect) {
  const uint32_t allowed = *effect;
  *effect = kDropEffectNone;
  if (!acceptable) return false;
  const bool control = keyState & kDragKeyControl, shift = keyState & kDragKeyShift;
  uint32_t wanted = kDropEffectNone;
  if (control && shift)
    wanted = kDropEffectLink;
  else if (control)
    wanted = kDropEffectCopy;
  else if (shift)
    wanted = kDropEffectMove;
  *effect = wanted;
  // Without modifier keys a move is preferred to a copy, and any other allowed effect is refused.
  if (wanted == kDropEffectNone) {
    if (allowed & kDropEffectMove) {
      *effect = kDropEffectMove;
      return true;
    }
    if (allowed & kDropEffectCopy) {
      *effect = kDropEffectCopy;
      return true;
    }
    return false;
  }
  // A link is never taken.
  return (allowed & wanted) && (wanted == kDropEffectCopy || wanted == kDropEffectMove);
}

void KeepOutlineInside(const WinRect& frameRect, const WinRect& client, int32_t* dx, int32_t* dy) {
  // Left and top are corrected last, so they win when the outline is larger than the client: width
  // 120 in 0..100 ends at left 0, not -20.
  if (frameRect.right + *dx > client.right) *dx = client.right - frameRect.right;
  if (frameRect.bottom + *dy > client.bottom) *dy = client.bottom - frameRect.bottom;
  if (frameRect.left + *dx < client.left) *dx = client.left - frameRect.left;
  if (frameRect.top + *dy < client.top) *dy = client.top - frameRect.top;
}
