// The tools the floating palette opens: one entry per tool, each calling the
// tool window's own entry point with the palette as its owner. One constant
// table beside the tool windows' includes, so that the palette's own files
// name no tool window.
#pragma once

struct PaletteTools {
  void (*expert)(int mode);     // 1058: mode 1; 1066 pressed twice: mode 2
  void (*globalColour)();       // 1061
  void (*selectiveColour)();    // 1062
  void (*gradation)();          // 1063
  void (*histogram)();          // 1064
  void (*autoAdjust)();         // 1065, with an image loaded
  void (*options)();            // 1019 without modifier keys
  void (*jobManager)();         // Ctrl+J
  // The guided palette told that the tool of its running step has finished.
  void (*guidedStepDone)();
};

extern const PaletteTools kPaletteTools;
