// The global colour correction dialog (template 1563, "Globale Farbkorrektur"):
// three balance sliders with repeating colour dots at their ends, the colour
// circle with its marker, the tonal ranges the balance acts on, the gear
// lever, the resulting point values and a small curve graph. Every change goes
// into the current frame at once; Abbruch puts the frame back.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kGlobalColorDialog = 1563;
constexpr int kGlobalColorHintDialog = 226;
constexpr int kGlobalColorPositionSlot = 7;
constexpr UINT_PTR kGlobalColorSettleTimer = 5022;
constexpr UINT_PTR kGlobalColorStepTimer = 10000;
constexpr UINT kGlobalColorStepTimerMs = 20;
// The hover word the circle sets while the pointer is on it.
constexpr uint16_t kColorCircleHovered = 501;

// Runs the dialog modally over the parent on the current frame; nothing
// while another tool dialog runs or no frame is current.
void RunGlobalColorDialog(HWND parent);
INT_PTR CALLBACK GlobalColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The thread's message filter while the dialog runs: the main accelerators,
// and the range labels' clicks.
LRESULT CALLBACK GlobalColorMsgFilter(int code, WPARAM wParam, LPARAM lParam);
