/*
 * Routes a host's TWAIN calls through a source manager DLL, with the state of a single route held
 * in gRoute. Opening the route loads the module, opens the manager and looks the source up by
 * product name; the source itself is opened later by a MSG_OPENDS sent through
 * CallThroughSourceManager, which from then on addresses other calls to that source. Messages the
 * manager hands back on events are collected there and counted on request.
 */
#include "tools/twainhost/source_manager_route.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Route {
  HMODULE module = nullptr;
  DSMENTRYPROC entry = nullptr;
  HWND parent = nullptr;
  TW_IDENTITY opened = {};  // the source as the manager opened it (its Id is the manager's)
  bool sourceOpen = false;
  std::vector<TW_UINT16> handedBack;  // the source's messages, in the order the manager handed them
};
Route gRoute;

bool SameName(const TW_STR32& name, const char* wanted) {
  // The bound keeps the comparison inside the field even when a name fills it with no terminator.
  return std::strncmp(name, wanted, sizeof(TW_STR32)) == 0;
}

bool FindSource(TW_IDENTITY* application, const char* productName, TW_IDENTITY* source) {
  TW_IDENTITY listed = {};
  TW_UINT16 rc = gRoute.entry(application, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &listed);
  for (; rc == TWRC_SUCCESS; rc = gRoute.entry(application, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &listed)) {
    std::printf("source manager lists \"%.34s\"\n", listed.ProductName);
    if (SameName(listed.ProductName, productName)) {
      *source = listed;
      return true;
    }
  }
  std::printf("the source manager does not list \"%s\" (rc=%u)\n", productName, rc);
  return false;
}

}  // namespace

bool OpenSourceManagerRoute(const char* file, TW_IDENTITY* application, const char* productName,
                            TW_IDENTITY* source, std::string* unavailable) {
  gRoute = Route{};
  gRoute.module = LoadLibraryA(file);
  if (!gRoute.module) {
    // Read first, since building the string may itself change the last error.
    const DWORD error = GetLastError();
    *unavailable = std::string("the system has no source manager ") + file + " for this architecture (error " +
                   std::to_string(error) + ")";
    return false;
  }
  gRoute.entry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(gRoute.module, MAKEINTRESOURCEA(1)));
  if (!gRoute.entry) {
    std::printf("%s has no DSM_Entry at ordinal 1\n", file);
    FreeLibrary(gRoute.module);
    gRoute.module = nullptr;
    return false;
  }
  std::printf("loaded the source manager %s\n", file);
  // The manager's parent is the desktop: the source's window gets the host's own at MSG_ENABLEDS.
  gRoute.parent = GetDesktopWindow();
  TW_UINT16 rc = gRoute.entry(application, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &gRoute.parent);
  std::printf("MSG_OPENDSM: rc=%u\n", rc);
  if (rc != TWRC_SUCCESS || !FindSource(application, productName, source)) {
    FreeLibrary(gRoute.module);
    gRoute.module = nullptr;
    return false;
  }
  return true;
}

bool SourceManagerRouteOpen() { return gRoute.entry != nullptr; }

TW_UINT16 CallThroughSourceManager(TW_IDENTITY* application, TW_UINT32 dataGroup, TW_UINT16 dataArgument,
                                   TW_UINT16 message, TW_MEMREF data) {
  // Opening and closing a source are requests to the manager itself: the destination is null and
  // the source's identity travels as data.
  const bool toManager =
      dataGroup == DG_CONTROL && dataArgument == DAT_IDENTITY && (message == MSG_OPENDS || message == MSG_CLOSEDS);
  TW_IDENTITY* destination = toManager || !gRoute.sourceOpen ? nullptr : &gRoute.opened;
  const TW_UINT16 rc = gRoute.entry(application, destination, dataGroup, dataArgument, message, data);
  if (toManager && rc == TWRC_SUCCESS) {
    // A refused close leaves the flag set, so later calls still go to the source.
    gRoute.sourceOpen = message == MSG_OPENDS;
    // The manager wrote the Id it gave the source into the identity.
    if (gRoute.sourceOpen) gRoute.opened = *static_cast<TW_IDENTITY*>(data);
  }
  // TWRC_DSEVENT says that the event belonged to the source; MSG_NULL then means it has nothing to
  // tell the application.
  if (message == MSG_PROCESSEVENT && rc == TWRC_DSEVENT) {
    const TW_UINT16 posted = static_cast<TW_EVENT*>(data)->TWMessage;
    if (posted != MSG_NULL) gRoute.handedBack.push_back(posted);
  }
  return rc;
}

int MessagesFromSourceManager(TW_UINT16 message) {
  int seen = 0;
  // Each match adds 1, so repeated messages count separately.
  for (TW_UINT16 handed : gRoute.handedBack) seen += handed == message;
  return seen;
}

void CloseSourceManagerRoute(TW_IDENTITY* application) {
  // A close resets the state, so a second close does nothing.
  if (!gRoute.entry) return;
  // The manager's code lives in the module, so its closing call has to come before the unload.
  gRoute.entry(application, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &gRoute.parent);
  FreeLibrary(gRoute.module);
  gRoute = Route{};
}
