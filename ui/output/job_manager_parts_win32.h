// The job manager window's shared parts: its controls and strings, the window
// and its list, menu and buttons, with the job files that job_files_win32.cpp
// keeps for the window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "output/job_manager.h"

namespace job_manager_window {

enum : int {
  kGroupBox = 1009,
  kFolderButton = 1259,
  kFolderText = 1260,
  kFormatList = 1583,
  kStartButton = 1010,
  kStopButton = 1011,
  kResetStatusCommand = 3,
  kSelectAllCommand = 40008,
  kCutCommand = 40020,
  kPasteCommand = 40021,
  kNewCommand = 40022,
  kCloseCommand = 40010,
  kSaveCommand = 40023,
  kSaveAsCommand = 40024,
  kCopyCommand = 40026,
  kMultiJobCommand = 40025,
};

enum : uint32_t {
  kFolderTitleString = 1606,
  kJobManagerCaptionString = 1607,
  kContextDeleteString = 1614,
  kContextEditString = 1615,
  kContextCopyParametersString = 1616,
  kContextResetString = 1617,
  kNoJobString = 1620,
  kModifiedString = 1621,
  kAllJobsString = 1622,
  kDeleteAllString = 1623,
  kDeleteCurrentString = 1624,
  kDeleteOtherString = 1625,
};

HWND Window();
HMENU JobMenu();
std::string Text(uint32_t id);
void AppendRows(int count);
void DeleteAllRows();
void ShowJobTitle();
void ShowOutputFolder();
void SelectFormat();
void SetButtonImages(bool allUnavailable);
HWND EntryList();
JobButtonInputs ButtonInputs();

// ---- Job files (job_files_win32.cpp) ----
void ShowNewJob();

// ---- The message filter (job_manager_message_filter_win32.cpp) ----
bool FilterJobManagerMessage(MSG* message);

}  // namespace job_manager_window
