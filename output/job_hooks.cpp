/*
 * Holds the one set of main window callbacks, which installing replaces as a whole.
 */
#include "output/job_hooks.h"

namespace {
JobWindowHooks gJobWindowHooks;
}

void InstallJobWindowHooks(const JobWindowHooks& hooks) { gJobWindowHooks = hooks; }
const JobWindowHooks& JobWindow() { return gJobWindowHooks; }

HookRecordView JobWindowHookRecord() { return ViewHookRecord("JobWindow", gJobWindowHooks); }
