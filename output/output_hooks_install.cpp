/*
 * Fills one set of hooks with the multi-scan functions and installs it, then installs the file
 * output's dialog services.
 */
#include "output/output_hooks_install.h"

#include "output/file_output.h"
#include "output/multi_scan.h"
#include "session/scan_read.h"

void InstallOutputSessionHooks() {
  MultiScanHooks hooks;
  hooks.possible = IsMultiScanPossible;
  hooks.start = StartMultiScan;
  hooks.finish = FinishMultiScan;
  hooks.end = [] { EndMultiScan(); };
  InstallMultiScanHooks(hooks);
  InstallFileOutputDialogServices();
}
