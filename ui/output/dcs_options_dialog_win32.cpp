/*
 * Runs a modal dialog whose two radio buttons show and set one stored flag, separateFiles. The
 * options are loaded when the dialog opens and again on OK, so nothing is kept between messages,
 * and only OK saves.
 */
#include <windows.h>

#include "foundation/dialogs/dialog_services.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "output/dcs_options.h"
#include "state/data_source_state.h"
#include "ui/output/output_option_dialogs_win32.h"

namespace {

INT_PTR CALLBACK DcsOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterOnParent(dialog, GetParent(dialog));
      DcsOptions options;
      LoadDcsOptions(&options);
      CheckRadioButton(dialog, kDcsOneFileButton, kDcsSeparateFilesButton,
                       options.separateFiles ? kDcsSeparateFilesButton : kDcsOneFileButton);
      ShowWindow(dialog, SW_SHOW);
      UpdateWindow(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        DcsOptions options;
        // The options are saved as a whole, so they are loaded first and only the field this
        // dialog shows is overwritten.
        LoadDcsOptions(&options);
        options.separateFiles = IsDlgButtonChecked(dialog, kDcsSeparateFilesButton) == BST_CHECKED ? 1 : 0;
        SaveDcsOptions(options);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Blocks until EndDialog and returns its value, or -1 when the dialog could not be created.
int RunDcsOptionsDialog(WindowHandle owner) {
  return static_cast<int>(DialogBoxParamA(static_cast<HINSTANCE>(gResModule), MAKEINTRESOURCEA(kDcsOptionsDialog),
                                          static_cast<HWND>(owner), DcsOptionsDialogProc, 0));
}
