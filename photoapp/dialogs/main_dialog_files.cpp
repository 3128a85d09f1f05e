// The main dialog's load and save flows.
#include <algorithm>
#include <cctype>
#include <string>

#include "photoapp/dialogs/jpeg_quality_dialog.h"
#include "photoapp/dialogs/main_dialog.h"
#include "photoapp/document/image_types.h"
#include "photoapp/window/app.h"
#include "photoapp/window/dc.h"
#include "photoapp/window/file_dialog.h"
#include "photoapp/window/message_box.h"

namespace {

// Pairs of a description and its patterns, parted by bars; a double bar ends the list. A new type
// needs its pattern in the first entry as well as a pair of its own.
const char kLoadFilter[] =
    "Image Files (bmp,jpg,pcx,png,tga,tif,wmf)|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.WMF;*.PAX|"
    "Windows BMP Files (*.BMP)|*.BMP|JPEG Files (*.JPG)|*.JPG|ZSoft PCX Files (*.PCX)|*.PCX|"
    "PNG Files (*.PNG)|*.PNG|Targa TGA Files (*.TGA)|*.TGA|TIFF Files (*.TIF)|*.TIF|"
    "Placeable Metafiles (*.WMF)|*.WMF|All files (*.*)|*.*||";
const char kLoadPatterns[] = "*.Bmp;*.Jpg;*.Pcx;*.Png;*.Tga;*.Tif;*.Wmf;*.Pax";
const char kSaveFilter[] =
    "JPEG Files (*.JPG)|*.JPG|Windows BMP Files (*.BMP)|*.BMP|ZSoft PCX Files (*.PCX)|*.PCX|"
    "PNG Files (*.PNG)|*.PNG|Targa TGA Files (*.TGA)|*.TGA|TIFF Files (*.TIF)|*.TIF|All files (*.*)|*.*||";
const char kOverwriteQuestion[] =
    "It is not recommended to overwrite the original file.\n\n"
    "Are you absolutly sure you want to replace the original file?\n"
    "If you click Yes, the original file will be replaced.";
// Reaches the writer only for types other than JPEG, as a JPEG save takes its quality from the
// box.
constexpr int kDefaultQuality = 85;

// The text after the last backslash, unless that backslash is the first character.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  // "C:\pics\cat.jpg" gives "cat.jpg", while "\cat.jpg" comes back whole.
  return slash == std::string::npos || slash == 0 ? path : path.substr(slash + 1);
}

// What the person reads when a file gives no image.
std::string LoadFailureText(const std::string& path, int error) {
  std::string reason;
  switch (error) {
    // A load can answer kImageOk and still bring no pixels, when the extension is unknown. That is
    // why LoadAndShowImage tests HasImage beside the code.
    case kImageOk: reason = "PhotoRefiner does not read files of this type."; break;
    case kImageNoMemory: reason = "There is not enough memory for the image."; break;
    case kImageCannotOpen: reason = "The file cannot be opened."; break;
    default: reason = "The file is damaged or not of the type its name says (error " + std::to_string(error) + ").";
  }
  return "The image could not be loaded:\n" + path + "\n\n" + reason;
}

std::string Upper(std::string text) {
  // The character goes in as unsigned because toupper is undefined for negative values, which
  // accented letters have where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

void MainDialog::OnLoadClicked() {
  FileDialog chooser(true, kLoadPatterns, kLoadPatterns, OFN_FILEMUSTEXIST, kLoadFilter);
  chooser.SetTitle("Load image file");
  if (chooser.DoModal() == IDOK) {
    LoadAndShowImage(chooser.GetPathName());
    before_view_.Invalidate();
    after_view_.Invalidate();
  }
  // Pending painting first; a WM_QUIT ends the flow.
  if (!PumpWaitingMessages()) return;
  // Reached after a cancel too. It builds the fitted working source and runs the enhancement over
  // it.
  WorkOnPreview();
}

// A file that yields no image (an extension the program does not read) is a
// failed load like any other: the person is told, and the title keeps the
// image it named before.
int MainDialog::LoadAndShowImage(const std::string& path) {
  WaitCursor wait;
  const int result = before_view_.LoadIntoView(path);
  SetStatusText("Formatting for display");
  SetStatusText("");
  if (result != kImageOk || !before_view_.HasImage()) {
    ShowMessageBox(GetSafeHwnd(), LoadFailureText(path, result), MB_ICONEXCLAMATION);
    return 0;
  }
  // The title and loaded_path_ change only after a successful load; SaveImage later compares its
  // target with this path.
  SetWindowText("PicRefine : " + FileNameOf(path));
  loaded_path_ = path;
  // The after view begins as a plain copy of the loaded image, until a run replaces it.
  after_view_.GetDocument().CopyFrom(before_view_.GetDocument());
  after_view_.FitToView();
  full_size_ = false;
  SetStatusText("");
  return 1;
}

void MainDialog::OnSaveClicked() {
  FileDialog chooser(false, "", "", 0, kSaveFilter);
  chooser.SetTitle("Save current image to this file");
  if (chooser.DoModal() == IDOK) SaveImage(chooser.GetPathName());
}

// All questions come before the long work: quality, then overwriting, then the run at full size
// and the writing. A refusal returns false before the file is touched.
bool MainDialog::SaveImage(const std::string& path) {
  WaitCursor wait;
  WinApp* app = GetApp();
  const int type = ImageTypeFromExtension(ExtensionOf(path));
  int quality = kDefaultQuality;
  int improve = app ? app->GetProfileInt(kSettingsSection, "downs", 1) : 1;
  if (type == kImageTypeJpeg) {
    JpegQualityDialog box(GetSafeHwnd());
    box.quality = JpegQualityDialog::kHigh;
    if (app) box.quality = app->GetProfileInt(kSettingsSection, "jpgq", box.quality);
    box.improve_sampling = improve;
    if (box.DoModal() != IDOK) return false;
    improve = box.improve_sampling;
    // Stored only after the box was confirmed, so a cancelled save leaves the remembered choice
    // alone.
    if (app) app->WriteProfileInt(kSettingsSection, "jpgq", box.quality);
    quality = JpegQualityValue(box.quality);
  }
  SetStatusText("Saving image");
  if (!PumpWaitingMessages()) return false;
  // Windows file names ignore case, so both paths are compared in capitals. The question appears
  // only when they match.
  if (Upper(path) == Upper(loaded_path_) && ShowMessageBox(GetSafeHwnd(), kOverwriteQuestion, MB_YESNO) != IDYES)
    return false;
  // Noted now because WorkOnFullSize sets full_size_, after which the earlier mode could not be
  // told.
  const bool back_to_preview = !full_size_;
  if (back_to_preview) {
    SetStatusText("Working on Original...");
    // In preview the after view holds only the fitted picture. This runs the enhancement over the
    // whole loaded image and leaves the result in the after view, whose document is written below.
    WorkOnFullSize();
  }
  SetStatusText("Saving");
  if (after_view_.GetDocument().SaveFile(path, type, quality, improve != 0) != kImageOk) return false;
  SetStatusText("OK");
  if (back_to_preview) {
    SetStatusText("Back to Fit...");
    // Must follow the writing, since it replaces the full-size result in the after view with the
    // preview.
    WorkOnPreview();
  }
  return true;
}
