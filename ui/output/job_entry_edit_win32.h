// Editing one job entry in the main window: the entry's frame and settings
// are loaded there as its only frame, and taken back into the entry on request.
#pragma once

#include <windows.h>

// Button 1252: begins editing the selected entry, or ends the edit with the save question.
void OnJobEditButton();
void BeginJobEntryEdit();
// Leaves edit mode after asking whether to keep the changes (the main window's close commands).
void EndJobEntryEdit();
// Takes the edited frame back without asking, unless a field edit is still pending (the scan button).
void CommitJobEntryEdit();
bool IsEditedEntryChanged();
void TakeBackEditedFrame();
void LeaveJobEntryEdit();
// A selection change of the list while editing: another single row becomes the edited entry.
void SwitchEditedJobEntry();
// A left click in the list while editing, from the job manager's hook; true when it is consumed.
bool FilterEditModeListClick(const MSG& message, POINT at);
