// The test host's way to the source through a source manager, as real hosts
// go: the manager loaded by its file name and opened, the source picked from
// the sources it lists and opened by it, every triplet sent through its
// DSM_Entry, and the messages the source posts taken from the events that the
// manager hands back at MSG_PROCESSEVENT.
#pragma once

#include <windows.h>

#include <string>

#include "twain/twain_records.h"

// Loads the manager from the file, opens it (MSG_OPENDSM) and finds the source
// whose ProductName is productName among those it lists; its identity is
// copied to source. Says why on failure; a manager that cannot be loaded at
// all is said in unavailable instead (the system has none by that name).
bool OpenSourceManagerRoute(const char* file, TW_IDENTITY* application, const char* productName,
                            TW_IDENTITY* source, std::string* unavailable);
// True while the host talks to the source through a manager.
bool SourceManagerRouteOpen();
// One triplet through the manager: the source's opening and closing go to the
// manager itself, every other triplet to the source it opened.
TW_UINT16 CallThroughSourceManager(TW_IDENTITY* application, TW_UINT32 dataGroup, TW_UINT16 dataArgument,
                                   TW_UINT16 message, TW_MEMREF data);
// How often the manager handed the host the source's message (MSG_XFERREADY, MSG_CLOSEDSREQ).
int MessagesFromSourceManager(TW_UINT16 message);
// Closes the manager (MSG_CLOSEDSM) and unloads it.
void CloseSourceManagerRoute(TW_IDENTITY* application);
