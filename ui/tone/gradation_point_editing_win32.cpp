/*
 * Lets the mouse pick, toggle and drag the points on the gradation graph. The hit test leaves the
 * point under the cursor in gHoveredGradationPoint, and the button and move handlers act on that
 * index. A press may first change the active flags, then starts a drag that switches the live
 * preview off; moves write the working copy, recompute the free points and store the result. The
 * release must run the end step, which restores the live preview and any flags saved for a Ctrl
 * drag.
 */
#include "ui/tone/gradation_point_editing_win32.h"

#include <algorithm>

#include "foundation/system.h"
#include "frames/guided_step.h"
#include "frames/param_snapshot.h"
#include "state/data_source_state.h"
#include "tone/gradation_point_drag.h"
#include "tone/gradation_points.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/tone/gradation_dialog_win32.h"
#include "ui/tone/gradation_presets_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

constexpr uint16_t kPointCursor = 225;
constexpr int kFirstInner = 1;
constexpr int kLastInner = 5;

struct PointEditing {
  bool dragging = false;
  bool solo = false;   // Ctrl: the hovered inner point alone active for this drag
  // Indexed by point number like gActivePoints, so slot 0 stays unused.
  uint8_t savedFlags[kLastInner + 1] = {};
  GradationDrag drag = {};
};

PointEditing gEditing;

bool Inner(int p) { return p >= kFirstInner && p <= kLastInner; }
bool RgbDisplay() { return gRgbDisplay != 0; }

bool LineArtFrame() { return gCurrentFrame && gCurrentFrame->bitsPerChannel == 1; }

// The plot is built from the control's screen rectangle, so screen cursor positions can be
// compared with it directly. False when the graph control has no window.
bool Plot(HWND dialog, GradationPlot* plot) {
  RECT graph;
  if (!GetWindowRect(GetDlgItem(dialog, kGradationGraph), &graph)) return false;
  return MakeGradationPlot(WinRect{graph.left, graph.top, graph.right, graph.bottom}, plot);
}

// An index at or beyond kGradationPoints counts as no point and gives -1.
int Hovered() {
  return gHoveredGradationPoint < kGradationPoints ? static_cast<int>(gHoveredGradationPoint) : -1;
}

// The free points recomputed, the change stored and shown; the graph painted without and then with the live preview.
void StoreAndShowPoints(HWND dialog) {
  const uint8_t live = gLivePreview;
  gLivePreview = 0;
  RecomputeFreeGradationPoints();
  StoreToneWorkingCopy(gGradationBefore);
  PaintGradationGraph(false);
  // Restored before the second paint, which is the one that may render the preview.
  gLivePreview = live;
  PaintGradationGraph(false);
  ShowGradationPointValues(dialog, false);
}

void RenderThroughLattice() {
  // gLivePreview is 0 throughout the drag, so the setting saved at its start decides here.
  if (!gEditing.drag.livePreview) return;
  RefreshFramePreview(true);
}

}  // namespace

bool GradationDragRunning() { return gEditing.dragging; }

bool HitTestGradationPoints(HWND dialog) {
  GradationPlot plot;
  if (GetActiveWindow() != dialog || IsGuidedStepRunning() || !Plot(dialog, &plot)) {
    gHoveredGradationPoint = kNoHoveredGradationPoint;
    return false;
  }
  const WinPoint cursor = CursorScreenPosition();
  const int p = LineArtFrame() ? -1 : HitGradationPoint(plot, gToneWorkingCopy, RgbDisplay(), cursor);
  if (p >= 0) {
    gHoveredGradationPoint = static_cast<uint16_t>(p);
    SetCursor(LoadCursorA(ToolResourceModule(), MAKEINTRESOURCEA(kPointCursor)));
    return true;
  }
  gHoveredGradationPoint = kNoHoveredGradationPoint;
  // Away from the graph the controls keep their own cursors.
  RECT graph;
  GetWindowRect(GetDlgItem(dialog, kGradationGraph), &graph);
  if (!PtInRect(&graph, POINT{cursor.x, cursor.y})) return false;
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return true;
}

void ToggleGradationPointActive(HWND dialog) {
  const int p = Hovered();
  if (p < 0) return;
  // The snapshot comes before the flag flips, so it holds the parameters from before the toggle.
  SaveParamSnapshotFull();
  gActivePoints[p] = gActivePoints[p] ? 0 : 1;
  gGradationBefore = gToneWorkingCopy;
  StoreAndShowPoints(dialog);
}

void BeginGradationPointDrag(HWND dialog, int point, WinPoint screen) {
  GradationPlot plot;
  if (!Plot(dialog, &plot)) return;
  StartGradationDrag(&gEditing.drag, plot, point, screen, gToneWorkingCopy);
  gEditing.drag.livePreview = gLivePreview;
  gLivePreview = 0;
}

void DragGradationPoint(HWND dialog, int point, WinPoint screen) {
  gEditing.drag.point = point;
  // Copied first because the move writes into the working copy; it becomes gGradationBefore only
  // if the move changed something.
  const ToneBlock before = gToneWorkingCopy;
  const DragModifiers keys{IsKeyDown(VK_SHIFT), IsKeyDown(VK_MENU)};
  if (MoveGradationDrag(&gEditing.drag, screen, RgbDisplay(), keys, gActivePoints, &gToneWorkingCopy)) {
    gGradationBefore = before;
    RecomputeFreeGradationPoints();
    StoreToneWorkingCopy(gGradationBefore);
    PaintGradationGraph(false);
    ShowGradationPointValues(dialog, true);
  }
  RenderThroughLattice();
}

void EndGradationPointDrag(HWND dialog) {
  TakeGradationAppliedCopy();
  // The setting must be back before it is tested, or the preview would not be refreshed after the
  // drag.
  gLivePreview = gEditing.drag.livePreview;
  if (gLivePreview) RefreshFramesPreview(0);
  if (gEditing.solo) {
    // The saved flags back, the free points recomputed with them.
    std::copy(gEditing.savedFlags + kFirstInner, gEditing.savedFlags + kLastInner + 1, gActivePoints + kFirstInner);
    gEditing.solo = false;
    gGradationBefore = gToneWorkingCopy;
    StoreAndShowPoints(dialog);
  }
}

void OnGradationButtonDown(HWND dialog, WinPoint screen) {
  const int p = Hovered();
  if (p < 0 || LineArtFrame() || gEditing.dragging) return;
  // All five inner flags are saved and cleared, so the toggle can only switch the pressed point
  // on. With flags 1,1,0,1,1 and point 3 pressed, the drag runs with 0,0,1,0,0, and its end puts
  // 1,1,0,1,1 back.
  if (Inner(p) && IsKeyDown(VK_CONTROL)) {
    std::copy(gActivePoints + kFirstInner, gActivePoints + kLastInner + 1, gEditing.savedFlags + kFirstInner);
    std::fill(gActivePoints + kFirstInner, gActivePoints + kLastInner + 1, uint8_t{0});
    gEditing.solo = true;
    ToggleGradationPointActive(dialog);
  } else if (Inner(p) && IsKeyDown(VK_MENU)) {
    ToggleGradationPointActive(dialog);
  }
  // An Alt press that has just made the point inactive ends here, without a drag; one that made it
  // active goes on to drag it.
  if (!gActivePoints[p]) return;
  SaveParamSnapshotFull();
  BeginGradationPointDrag(dialog, p, screen);
  SetCapture(dialog);
  gEditing.dragging = true;
}

void OnGradationMouseMove(HWND dialog, bool leftButton, WinPoint screen) {
  if (gEditing.dragging) {
    // A move without the left button changes nothing, but the drag stays open until the button-up
    // handler runs.
    if (leftButton) DragGradationPoint(dialog, Hovered(), screen);
    return;
  }
  RECT window;
  GetWindowRect(dialog, &window);
  if (!PtInRect(&window, POINT{screen.x, screen.y})) TrackCursorForDensitometer();
}

void OnGradationButtonUp(HWND dialog) {
  // Makes a second call harmless, so the end step runs once per drag.
  if (!gEditing.dragging) return;
  // Off first: releasing the capture reports the capture's loss here again.
  gEditing.dragging = false;
  EndGradationPointDrag(dialog);
  ReleaseCapture();
  SelectMatchingGradationPreset();
}
