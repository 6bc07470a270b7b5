// The desktop's standard dialogs: file open and save, the colour chooser and
// printing; and the clipboard. All are modal to their owner and keep serving
// posted and sent messages and timers while open. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

struct FileFilter {
  std::string description;  // "NC-File(*.NC)"
  std::string pattern;      // "*.NC", several separated by ";"
};

struct FileDialogRequest {
  WindowHandle owner{};
  bool save = false;             // a save dialog, else an open dialog
  std::string title;
  std::vector<FileFilter> filters;  // filter indices 1..n
  FileFilter customFilter;       // index 0 when its pattern is not empty
  uint32_t filterIndex = 1;      // the filter shown first (0: the custom filter)
  std::string startFolder;
  std::string startName;         // preset file name (may be a pattern such as "*.TTL")
  bool mustExist = false;        // open: the file must exist
  bool overwritePrompt = false;  // save: ask before replacing an existing file
  std::string okLabel;           // another label for the OK button (empty: the usual one)
};

struct FileDialogResult {
  bool chosen = false;     // false: cancelled
  std::string path;        // full path, "/" separators
  uint32_t filterIndex = 0;  // the filter selected at the end
  std::string customPattern; // the custom filter's pattern as the user left it
};

// Shows the open or save dialog.
FileDialogResult ChooseFile(const FileDialogRequest& request);

// A name typed without a suffix gets the first suffix of the selected pattern
// ("*.NC;*.TXT" gives ".NC"); a pattern without one ("*.*") adds nothing.
std::string AddFilterSuffix(const std::string& path, const std::string& pattern);
// The pattern of a filter index (0: the custom filter), empty when out of range.
std::string FilterPattern(const FileDialogRequest& request, uint32_t filterIndex);

// The colour chooser, starting on `colour`; the 16 custom colours are shared
// and updated. False: cancelled.
bool ChooseColour(WindowHandle owner, Color* colour, std::array<Color, 16>* customColours);

// Printing: the setup lives in the program between prints.
struct PrintSetup {
  std::string printer;     // the printer's name ("" until chosen)
  bool landscape = false;
  int copies = 1;
  int dpiX = 300;          // printer pixels per inch
  int dpiY = 300;
  Size page;               // printable page in printer pixels
  bool rasterCapable = true;  // can print a bitmap
};
// Fills the setup from the default printer without showing anything; false without a printer.
bool GetDefaultPrinter(PrintSetup* setup);
// Shows the print dialog on the setup; false when cancelled.
bool ShowPrintDialog(WindowHandle owner, PrintSetup* setup);
// Prints `copies` pages, each with the area of the surface stretched to
// `target` (printer pixels); false on failure.
bool PrintImage(const PrintSetup& setup, const Surface* image, const Rect& area, const Rect& target);
// Pixels per inch of the screen (the front surfaces).
int ScreenPixelsPerInch();

// Puts a copy of an area of the surface on the clipboard as a bitmap; false on failure.
bool CopyBitmapToClipboard(const Surface* image, const Rect& area);

}  // namespace platform
