// The option dialogs behind the save-as dialog's "Optionen..." button.
#pragma once

#include "foundation/dialogs/prompts.h"

// Dialog 434 "JPEG-Optionen" over the owner; OK saves the options. Both
// buttons end it with 1.
int RunJpegOptionsDialog(WindowHandle owner);
// The modal dialog "DCS-Optionen"; 1 when it ran (OK or Abbrechen).
int RunDcsOptionsDialog(WindowHandle owner);
// Hands both dialogs to the save-as dialog.
void InstallOutputOptionDialogs();
