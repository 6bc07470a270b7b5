/*
 * Runs a modal dialog whose procedure fills in every figure at initialisation and then starts a
 * timer. Each tick of that timer rewrites only the free memory figures and the window count. OK or
 * Cancel stops the timer and ends the dialog with that button's id. The owner handle is shared
 * through a file-level variable, so it must be set before the dialog opens.
 */
#include "app/version_dialog.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/dialog_fields.h"
#include "app/resources/version_template.h"
#include "app/thousands_separators.h"
#include "config/system_info.h"

using platform::WindowHandle;

namespace {

constexpr uint32_t kRefreshTimer = 1;
constexpr uint32_t kRefreshMs = 1000;

WindowHandle g_versionDialogOwner = platform::kNoWindow;  // the window the count leaves out

// A figure in KB, truncated to a whole number, with its digits grouped. The
// figure is printed as a 64-bit integer: machines beyond 2^31 KB exist.
void WriteKbFigure(WindowHandle dialog, int id, double kb) {
  char text[32];
  // NaN, infinity, zero and negative figures all become 0; 2048.9 becomes 2048.
  const double whole = std::isfinite(kb) && kb > 0 ? std::trunc(kb) : 0.0;
  // Converting a double beyond the int64_t range is undefined, so figures from 9.0e18 up are
  // replaced by eighteen nines before any cast.
  const int64_t figure = whole < 9.0e18 ? static_cast<int64_t>(whole) : INT64_C(999999999999999999);
  std::snprintf(text, sizeof text, "%" PRId64, figure);
  InsertThousandsSeparators(text);
  platform::SetControlText(dialog, id, text);
}

// The figures that change while the dialog is open, or all of them.
void WriteFigures(WindowHandle dialog, bool all) {
  double totalPhysical, freePhysical, totalPageFile, freePageFile, totalVirtual, freeVirtual;
  GetMemoryStatusKb(totalPhysical, freePhysical, totalPageFile, freePageFile, totalVirtual, freeVirtual);
  // The totals are written only at initialisation; later ticks leave their controls alone.
  if (all) {
    WriteKbFigure(dialog, IDC_TOTAL_PHYSICAL, totalPhysical);
    WriteKbFigure(dialog, IDC_TOTAL_PAGE_FILE, totalPageFile);
  }
  WriteKbFigure(dialog, IDC_FREE_PHYSICAL, freePhysical);
  WriteKbFigure(dialog, IDC_FREE_PAGE_FILE, freePageFile);
  platform::SetControlText(dialog, IDC_WINDOW_COUNT, std::to_string(ListOtherWindows(g_versionDialogOwner, 0)));
}

intptr_t VersionProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  switch (message) {
    case platform::MsgInitDialog:
      ApplyEnglishTexts(dialog, {{0, "Version/Environment"}});
      platform::SetControlText(dialog, IDC_SYSTEM_NAME, std::string("OS: ") + g_windowsVersionName);
      WriteFigures(dialog, true);
      platform::SetTimer(dialog, kRefreshTimer, kRefreshMs);
      return 1;
    case platform::MsgTimer:
      if (wparam == kRefreshTimer) WriteFigures(dialog, false);
      return 1;
    case platform::MsgCommand: {
      const int id = static_cast<int>(platform::LowWord(wparam));
      // Other commands return 0, unhandled, and the dialog stays open.
      if (id != platform::AnswerOk && id != platform::AnswerCancel) return 0;
      platform::KillTimer(dialog, kRefreshTimer);
      platform::EndDialog(dialog, id);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

intptr_t ShowVersionDialog(WindowHandle owner) {
  // Must precede DialogBox: initialisation already counts windows with this handle, and DialogBox
  // returns only once the dialog has ended.
  g_versionDialogOwner = owner;
  return platform::DialogBox(VersionTemplate(), owner, VersionProc, 0);
}

intptr_t VersionCommand(WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  ShowVersionDialog(window);
  return 0;
}
