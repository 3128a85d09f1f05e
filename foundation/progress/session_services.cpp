/*
 * Holds the one set of hooks that the layers above install, and answers window queries through it;
 * a hook left null yields a null window. Installing copies the whole struct, so a second call
 * replaces all earlier hooks.
 */
#include "foundation/progress/session_services.h"

namespace {

SessionServices gSessionServices;

WindowHandle Ask(WindowHandle (*window)()) { return window ? window() : nullptr; }

}  // namespace

void InstallSessionServices(const SessionServices& services) { gSessionServices = services; }
const SessionServices& InstalledSessionServices() { return gSessionServices; }

WindowHandle MainDialogWindow() { return Ask(gSessionServices.mainDialog); }
WindowHandle JobManagerWindow() { return Ask(gSessionServices.jobManagerWindow); }
WindowHandle MultiJobWindow() { return Ask(gSessionServices.multiJobWindow); }
WindowHandle OwnerWindowForDialogs() { return Ask(gSessionServices.ownerWindow); }

HookRecordView SessionServicesHookRecord() { return ViewHookRecord("SessionServices", gSessionServices); }
