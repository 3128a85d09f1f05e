// Dialog 431: an entry's image file is missing; the person deletes the
// entry (or all such entries), finds the file with "Suchen..." and changes
// the path (for this entry or all of its folder), or cancels the read.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/dialogs/user_prompts.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/system.h"
#include "foundation/text_field.h"
#include "output/job_item.h"
#include "state/data_source_state.h"
#include "ui/output/job_entry_dialogs_win32.h"
#include "ui/shell/tool_windows.h"

namespace {

enum : int {
  kIcon = 1447,
  kMissingText = 1448,
  kOldFolderText = 1449,
  kNewFolderText = 1442,
  kChangeLine = 1445,
  kChangeAllLine = 1446,
  kSearchButton = 1444,
};
enum : uint32_t { kLocateTitleString = 1628 };

// The dialog's module state: the missing file's folder and name, the path found and the icon.
struct LocateState {
  char oldFolder[kImagePathSize];
  char fileName[kImagePathSize];
  char newPath[kImagePathSize];
  HICON icon;
};
// One instance serves the dialog, and RunLocateFileDialog still reads newPath from it after the
// window is gone.
LocateState gLocate;

HWND JobManager() { return static_cast<HWND>(gJobManagerWindow); }
HINSTANCE Module() { return static_cast<HINSTANCE>(gResModule ? gResModule : GetModuleInstance()); }

// The size is fixed, so each target must hold kImagePathSize bytes, the caller's newPath included.
void CopyText(char* target, const char* text) { CopyTextToField(target, kImagePathSize, text); }

std::string FolderOf(const char* path) { return std::string(path, static_cast<size_t>(FileNamePart(path) - path)); }

// The two change answers need a found path: InitDialog switches them off and Search switches them
// on once a file was picked.
void ShowChangeButtons(HWND dialog, bool shown) {
  EnableWindow(GetDlgItem(dialog, kLocateChange), shown);
  EnableWindow(GetDlgItem(dialog, kLocateChangeAll), shown);
  ShowWindow(GetDlgItem(dialog, kChangeLine), shown ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dialog, kChangeAllLine), shown ? SW_SHOW : SW_HIDE);
}

void InitDialog(HWND dialog, const char* missingPath) {
  gLocate.icon = LoadIconA(nullptr, IDI_EXCLAMATION);
  SendDlgItemMessageA(dialog, kIcon, STM_SETICON, reinterpret_cast<WPARAM>(gLocate.icon), 0);
  ShowChangeButtons(dialog, false);
  CopyText(gLocate.oldFolder, FolderOf(missingPath).c_str());
  CopyText(gLocate.fileName, FileNamePart(missingPath));
  // Emptied at each start, so a path found for an earlier entry is not handed out again.
  gLocate.newPath[0] = 0;
  char format[256] = "", text[600] = "";
  GetDlgItemTextA(dialog, kMissingText, format, sizeof format);
  // The control's own text is the pattern, and its mark is replaced by hand so that other percent
  // signs stay plain text. With "Datei %s fehlt" and a.tif, mark - format is 6: "Datei ", the name
  // and the rest behind the two mark characters give "Datei a.tif fehlt". Without a mark the text
  // stays as it is.
  const char* mark = std::strstr(format, "%s");
  if (mark)
    std::snprintf(text, sizeof text, "%.*s%s%s", static_cast<int>(mark - format), format, gLocate.fileName, mark + 2);
  SetDlgItemTextA(dialog, kMissingText, mark ? text : format);
  SetPathTextEllipsis(GetDlgItem(dialog, kOldFolderText), gLocate.oldFolder);
  MessageBeep(MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, kLocateCancel));
}

// The open-file dialog with the file's own name as its one filter, in the old folder.
void Search(HWND dialog) {
  char title[128] = "";
  LoadResourceString(Module(), kLocateTitleString, title, sizeof title);
  // A filter is a label and a pattern, each ended by a zero, with one more zero behind the last.
  // For "a.tif" the label fills 0 to 4 and the pattern 6 to 10; the zeroed buffer supplies the
  // ends at 5, 11 and 12.
  char filter[2 * kImagePathSize + 2] = {};
  const size_t length = std::strlen(gLocate.fileName);
  std::memcpy(filter, gLocate.fileName, length);
  std::memcpy(filter + length + 1, gLocate.fileName, length);
  char path[kImagePathSize] = "";
  CopyText(path, gLocate.fileName);
  // The call works on copies, so gLocate keeps the missing file's folder and name for another
  // search.
  char folder[kImagePathSize];
  CopyText(folder, gLocate.oldFolder);
  uint16_t nameOffset = 0;
  // A cancelled search leaves an earlier found path and the state of the buttons as they were.
  if (!AskOpenFile(dialog, title, filter, folder, path, sizeof path, &nameOffset)) return;
  CopyText(gLocate.newPath, path);
  SetPathTextEllipsis(GetDlgItem(dialog, kNewFolderText), FolderOf(path).c_str());
  ShowChangeButtons(dialog, true);
}

INT_PTR CALLBACK LocateFileProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, reinterpret_cast<const char*>(lParam));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kSearchButton: Search(dialog); return TRUE;
        case kLocateChange:
        case kLocateChangeAll:
        case kLocateDelete:
        // The command id is itself the dialog's answer, which RunLocateFileDialog compares with
        // the same ids.
        case kLocateDeleteAll: EndDialog(dialog, LOWORD(wParam)); return TRUE;
        case kLocateCancel:
        // Escape and the close box arrive as IDCANCEL and count as the cancel button.
        case IDCANCEL: EndDialog(dialog, kLocateCancel); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

int32_t RunLocateFileDialog(const char* missingPath, char* newPath) {
  EnableToolWindows(false);
  INT_PTR answer = DialogBoxParamA(Module(), MAKEINTRESOURCEA(kLocateFileDialog), JobManager(), LocateFileProc,
                                   reinterpret_cast<LPARAM>(missingPath));
  EnableToolWindows(true);
  // Every other result becomes a cancel, including the -1 of a dialog that could not be created.
  if (answer != kLocateChange && answer != kLocateChangeAll && answer != kLocateDelete && answer != kLocateDeleteAll)
    answer = kLocateCancel;
  CopyText(newPath, gLocate.newPath);
  return static_cast<int32_t>(answer);
}

// DT_CALCRECT makes DrawTextA measure without drawing, and DT_MODIFYSTRING writes the shortened
// path back into the buffer, which then becomes the control's text.
void SetPathTextEllipsis(HWND control, const char* path) {
  if (!control) return;
  // DT_MODIFYSTRING may lengthen the text by up to four characters, which the extra bytes take. At
  // most MAX_PATH characters are copied, so the zeroed rest ends the string.
  char text[MAX_PATH + 8] = "";
  std::strncpy(text, path, MAX_PATH);
  RECT rect;
  GetClientRect(control, &rect);
  HDC dc = GetDC(control);
  // The control's own font must be selected, or the width would be measured with the font a fresh
  // DC starts with.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  DrawTextA(dc, text, -1, &rect, DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  char shown[MAX_PATH + 8] = "";
  GetWindowTextA(control, shown, sizeof shown);
  // The text is set only when it differs, which spares the control a repaint.
  if (std::strcmp(shown, text) != 0) SetWindowTextA(control, text);
}
