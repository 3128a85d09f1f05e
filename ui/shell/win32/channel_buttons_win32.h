// The channel and colour-model button images of the tone dialogs (175, 181,
// 1566, 1569): fourteen bitmaps loaded once for the main window's life and
// set on each dialog's buttons by the channel selection and the display.
#pragma once

#include <windows.h>

// At the main window's start and end.
void LoadButtonBitmaps();
void FreeButtonBitmaps();

// master: image 202 in RGB display, 203 in CMY; id1 bitmap 206, pressed
// while the master bit is set; id2-id4 the channel bitmaps of the display,
// pressed by bits 1-3. An id of 0 is absent.
void SetChannelButtonImages(HWND dialog, int masterId, int id1, int id2, int id3, int id4);
// The colour model's bitmap on the button; models other than 0-2 leave it.
void SetColourModelButtonImage(HWND dialog, int controlId);
// The buttons of the tone dialog by its template id.
void SetDialogButtonBitmaps(HWND dialog, int dialogId);
// A click on channel button `channel` (0 all three) of an RGB frame, with
// Alt (copy the channel's block into the selected ones) and Shift (toggle);
// then the dialog's buttons follow.
void SelectChannelButton(HWND dialog, int channel, int dialogId);
