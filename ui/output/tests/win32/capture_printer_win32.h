// The capture printer of the printing tests (installed by tools/printcapture
// before them): Wine's PostScript driver writing each job to the file that
// its port names.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

constexpr char kCapturePrinter[] = "Quillbrook Capture";

// Wine's GDI finds a printer by its [devices] line, which Wine keeps in the
// user's registry. In a fresh prefix an early server now and then loses what
// was written there (the dialog faces too, which the runner therefore checks
// on every start), while the printer itself stays installed: its lines are
// written again as installing it wrote them.
inline void KeepDeviceLines(const std::string& port) {
  char line[MAX_PATH + 32] = {};
  if (GetProfileStringA("devices", kCapturePrinter, "", line, sizeof line) > 0) return;
  const std::string device = "wineps.drv," + port;
  WriteProfileStringA("devices", kCapturePrinter, device.c_str());
  WriteProfileStringA("PrinterPorts", kCapturePrinter, (device + ",15,45").c_str());
}

// The file the printer's port writes, as a Windows path; empty without the printer.
inline std::string CapturePrinterFile() {
  HANDLE printer = nullptr;
  if (!OpenPrinterA(const_cast<char*>(kCapturePrinter), &printer, nullptr)) return "";
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed ? needed : 1);
  std::string path;
  if (needed && GetPrinterA(printer, 2, info.data(), needed, &needed)) {
    const char* port = reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pPortName;
    if (port && port[0] == '/') {
      KeepDeviceLines(port);
      path = std::string("Z:") + port;
      for (char& c : path)
        if (c == '/') c = '\\';
    }
  }
  ClosePrinter(printer);
  return path;
}
