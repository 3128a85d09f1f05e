/*
 * Keeps one set of main-window callbacks, replaced as a whole on install and read by reference.
 */
#include "tone/tone_window_hooks.h"

namespace {

ToneWindowHooks gHooks;

}  // namespace

void InstallToneWindowHooks(const ToneWindowHooks& hooks) { gHooks = hooks; }

const ToneWindowHooks& ToneWindow() { return gHooks; }

HookRecordView ToneWindowHookRecord() { return ViewHookRecord("ToneWindow", gHooks); }
