/*
 * Holds the one table of callbacks: installing overwrites it whole, and references handed out
 * earlier then show the new entries.
 */
#include "session/user_interface_hooks.h"

namespace {

SessionUserInterfaceHooks gHooks;

}  // namespace

void InstallSessionUserInterfaceHooks(const SessionUserInterfaceHooks& hooks) { gHooks = hooks; }

const SessionUserInterfaceHooks& SessionUserInterface() { return gHooks; }

HookRecordView SessionUserInterfaceHookRecord() { return ViewHookRecord("SessionUserInterface", gHooks); }
