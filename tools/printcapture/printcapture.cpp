// Installs a printer that writes its PostScript to a file: Wine's PostScript
// driver with our own small PPD, on a port that is a Unix path (Wine's
// spooler writes such a port straight to the file). Run once per prefix:
//   printcapture <printer name> <PPD file> <output file>   (both Unix paths)
// Exit code 0 installed (or already there), 77 when this system cannot
// install it (no spooler or PostScript driver: nothing can be printed), 1 bad use.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

// A Unix path as Wine's drive Z: sees it.
std::string WindowsPath(const char* unixPath) {
  std::string path = std::string("Z:") + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: printcapture <printer name> <PPD file> <output file>\n");
    return 1;
  }
  // Wine's spooler does not copy the data file: it goes into the driver
  // folder, where the PostScript driver looks for it.
  char folder[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed)) {
    std::fprintf(stderr, "GetPrinterDriverDirectory failed: %lu\n", GetLastError());
    return 77;
  }
  char ppd[MAX_PATH];
  std::snprintf(ppd, sizeof(ppd), "%s\\quillbrook_capture.ppd", folder);
  if (!CopyFileA(WindowsPath(argv[2]).c_str(), ppd, FALSE)) {
    std::fprintf(stderr, "copying %s to %s failed: %lu\n", argv[2], ppd, GetLastError());
    return 1;
  }
  char driverName[] = "Quillbrook Capture";
  char driverPath[] = "wineps.drv";
  DRIVER_INFO_3A driver = {};
  driver.cVersion = 3;
  driver.pName = driverName;
  driver.pDriverPath = driverPath;
  driver.pDataFile = ppd;
  driver.pConfigFile = driverPath;
  if (!AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES)) {
    std::fprintf(stderr, "AddPrinterDriverEx failed: %lu\n", GetLastError());
    return 77;
  }
  char processor[] = "WinPrint";
  char datatype[] = "RAW";
  PRINTER_INFO_2A printer = {};
  printer.pPrinterName = argv[1];
  printer.pPortName = argv[3];
  printer.pDriverName = driverName;
  printer.pPrintProcessor = processor;
  printer.pDatatype = datatype;
  printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
  if (!added) {
    DWORD error = GetLastError();
    if (error != ERROR_PRINTER_ALREADY_EXISTS) {
      std::fprintf(stderr, "AddPrinter failed: %lu\n", error);
      return 77;
    }
  } else {
    ClosePrinter(added);
  }
  return 0;
}
