#include "readers/jpeg/jpeg_message_box.h"

#include "foundation/dialogs/alerts.h"

// Through the prompt seam like every other box: over the active window, no caption.
void ShowJpegMessageBox(const char* text) { ShowMessageBox(nullptr, "", text, kBoxIconStop | kBoxOk); }
