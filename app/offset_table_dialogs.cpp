/*
 * Edits the controller's offset tables page by page, with one message handler templated on a state
 * struct per dialog. Opening copies the live table into vectors; a tab notification or OK first
 * reads the visible fields back into that copy, and a tab change then fills the fields from the
 * newly selected page. OK compares the copy with the live table before overwriting it, because
 * afterwards no difference would be left to find. The state lives in file-level objects that last
 * from message to message and are reset when the dialog closes.
 */
#include "app/offset_table_dialogs.h"

#include <map>
#include <string>
#include <vector>

#include "app/dialog_fields.h"
#include "app/resources/offset_table_templates.h"
#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/ctl_rewrite.h"
#include "config/language.h"
#include "platform/text.h"

using platform::WindowHandle;

int32_t g_modifyCtlFile = 1;
int32_t g_offsetDialogHCode = 1;

namespace {

constexpr int kToolOffsetPages = 50;
constexpr int kWorkCoordinatePages = 20;
// Page 49, row 20 gives 20 * 49 + 20 = 1000, one past the last table index 999, so that row is
// blanked and disabled when filled and skipped when read.
constexpr int kMissingOffsetNumber = 1000;  // the last row of the last page

// The texts the page fill wrote, by control. A field whose text is still the
// one written keeps its working value when the page is read back, so that an
// untouched value with more decimals than the field shows is not rounded.
struct PageTexts {
  std::map<int, std::string> written;

  // The same control ids serve every page, so filling a page replaces the remembered texts of the
  // page before; the map describes just the fields now on show.
  void Write(WindowHandle dialog, int id, const char* format, float value) {
    written[id] = WriteDialogNumber(dialog, id, format, value);
  }
  // A value of 12.34567 shown as 12.346 stays 12.34567 until the field's text differs from the one
  // written. A control without a remembered text is parsed from the field.
  void Read(WindowHandle dialog, int id, float& value) const {
    const auto it = written.find(id);
    if (it != written.end() && platform::GetControlText(dialog, id) == it->second) return;
    value = ReadDialogFloat(dialog, id);
  }
};

// While this is false the wear fields are disabled, and wear is neither read back, compared nor
// copied, so the live wear table keeps its values through an OK.
bool WearExists() { return g_g10Mode > 1; }  // FANUC-B and FANUC-C

// Sends each notification of the page tabs through: the page is read back
// first; at the change of the selection the new page is filled.
template <typename Dialog>
void TakeTabNotification(WindowHandle dialog, uintptr_t wparam, Dialog& d) {
  if (static_cast<int>(platform::LowWord(wparam)) != IDC_PAGE_TABS) return;
  // Must run while d.page still holds the old page: ReadPage derives the table index from it, and
  // reading after the change would store the old page's fields in the new page's rows.
  d.ReadPage(dialog);
  if (platform::HighWord(wparam) != platform::NotifyTabChanged) return;
  d.page = platform::GetSelectedTab(dialog, IDC_PAGE_TABS);
  d.FillPage(dialog);
}

// OK: the page read back, the working copy compared (only with the box on),
// copied into the live tables, and the table rewritten when it changed.
template <typename Dialog>
void TakeOk(WindowHandle dialog, Dialog& d) {
  d.ReadPage(dialog);
  // With the box off the comparison is skipped and nothing is rewritten, but the edits still reach
  // the live tables below.
  const bool changed = g_modifyCtlFile != 0 && d.DiffersFromLive();
  d.CopyToLive();
  // The save call is given no values, at most which table to write, so the live tables have to be
  // filled before it.
  if (changed) d.SaveToCtl();
}

// The common command handling of both dialogs.
template <typename Dialog>
intptr_t TableDialogProc(Dialog& d, WindowHandle dialog, uint32_t message, uintptr_t wparam) {
  switch (message) {
    case platform::MsgInitDialog:
      d.Open(dialog);
      platform::SetControlChecked(dialog, IDC_MODIFY_CTL_FILE, g_modifyCtlFile != 0);
      d.FillPage(dialog);
      return 1;
    case platform::MsgNotify:
      TakeTabNotification(dialog, wparam, d);
      return 0;
    case platform::MsgCommand:
      break;
    default:
      return 0;
  }
  const int id = static_cast<int>(platform::LowWord(wparam));
  if (id == IDC_MODIFY_CTL_FILE) {
    g_modifyCtlFile = g_modifyCtlFile != 0 ? 0 : 1;
    platform::SetControlChecked(dialog, IDC_MODIFY_CTL_FILE, g_modifyCtlFile != 0);
  } else if (id == platform::AnswerOk) {
    TakeOk(dialog, d);
    // Open refills the vectors and the page but does not clear the remembered texts; this reset
    // does, so the next dialog starts with none.
    d = Dialog{};  // the working copies live only as long as the dialog
    platform::EndDialog(dialog, 1);
  } else if (id == platform::AnswerCancel) {
    d = Dialog{};
    platform::EndDialog(dialog, 0);
  }
  return 1;
}

// ---------------------------------------------------------------- tool offsets

struct ToolOffsetDialog {
  // Taken from g_offsetDialogHCode when the dialog opens, so one dialog reads, compares and writes
  // back the same table even if the global changes meanwhile.
  bool hCodes = true;
  std::vector<float> offsets, wears;  // by offset number 0..999
  int page = 0;
  PageTexts texts;

  float* LiveOffsets() const { return hCodes ? g_hOffsetMemory : g_dOffsetMemory; }
  float* LiveWears() const { return hCodes ? g_hWearMemory : g_dWearMemory; }

  void Open(WindowHandle dialog) {
    hCodes = g_offsetDialogHCode != 0;
    offsets.assign(LiveOffsets(), LiveOffsets() + TOOL_OFFSET_ENTRIES);
    wears.assign(LiveWears(), LiveWears() + TOOL_OFFSET_ENTRIES);
    page = 0;
    std::vector<std::string> tabs;
    // Each tab is named after its first offset number: page 0 gives "01", page 4 gives "81", page
    // 5 gives "101" and page 49 gives "981".
    for (int p = 0; p < kToolOffsetPages; ++p) tabs.push_back(platform::FormatC(p < 5 ? "%02d" : "%d", 20 * p + 1));
    platform::SetTabs(dialog, IDC_PAGE_TABS, tabs);
    platform::SelectTab(dialog, IDC_PAGE_TABS, 0);
    platform::SetWindowText(dialog, hCodes ? LanguageText("工具長補正値(H-CODE)設定", "Setting H-CODE")
                                           : LanguageText("工具径補正値(D-CODE)設定", "Setting D-CODE"));
    ApplyEnglishTexts(dialog, {{IDC_OFFSET_HEADINGS[0], "Offset"},
                               {IDC_OFFSET_HEADINGS[1], "Offset"},
                               {IDC_WEAR_HEADINGS[0], "Wear"},
                               {IDC_WEAR_HEADINGS[1], "Wear"},
                               {IDC_MODIFY_CTL_FILE, "Modify CTL-File"},
                               {platform::AnswerCancel, "Cancel"}});
  }

  void FillRow(WindowHandle dialog, int row, int number) {
    const bool exists = number < kMissingOffsetNumber;
    for (int id : {IDC_OFFSET_ROW_LABEL + row, IDC_OFFSET_VALUE + row}) platform::EnableControl(dialog, id, exists);
    platform::EnableControl(dialog, IDC_OFFSET_WEAR + row, exists && WearExists());
    if (!exists) {
      for (int id : {IDC_OFFSET_ROW_LABEL + row, IDC_OFFSET_VALUE + row, IDC_OFFSET_WEAR + row}) {
        platform::SetControlText(dialog, id, "");
        // The ids are shared with the other pages, so the text written there by an earlier page is
        // forgotten together with the field's content.
        texts.written.erase(id);
      }
      return;
    }
    platform::SetControlText(dialog, IDC_OFFSET_ROW_LABEL + row, platform::FormatC(hCodes ? "H%02d" : "D%02d", number));
    texts.Write(dialog, IDC_OFFSET_VALUE + row, "%9.3f", offsets[number]);
    if (WearExists()) texts.Write(dialog, IDC_OFFSET_WEAR + row, "%9.3f", wears[number]);
  }

  void FillPage(WindowHandle dialog) {
    // Rows count from 1, so page 2, row 5 is offset 20 * 2 + 5 = 45. Offset 0 is on no page.
    for (int r = 1; r <= TOOL_OFFSET_ROWS; ++r) FillRow(dialog, r, TOOL_OFFSET_ROWS * page + r);
  }

  void ReadPage(WindowHandle dialog) {
    for (int r = 1; r <= TOOL_OFFSET_ROWS; ++r) {
      const int number = TOOL_OFFSET_ROWS * page + r;
      if (number >= kMissingOffsetNumber) continue;
      texts.Read(dialog, IDC_OFFSET_VALUE + r, offsets[number]);
      if (WearExists()) texts.Read(dialog, IDC_OFFSET_WEAR + r, wears[number]);
    }
  }

  // Exact float comparison works here because an untouched field leaves its value bit for bit as
  // it was copied. Index 0 is left out, as no field can change it.
  bool DiffersFromLive() const {
    for (int n = 1; n < kMissingOffsetNumber; ++n) {
      if (offsets[n] != LiveOffsets()[n]) return true;
      if (WearExists() && wears[n] != LiveWears()[n]) return true;
    }
    return false;
  }

  void CopyToLive() const {
    for (int n = 1; n < kMissingOffsetNumber; ++n) {
      LiveOffsets()[n] = offsets[n];
      if (WearExists()) LiveWears()[n] = wears[n];
    }
  }

  void SaveToCtl() const { SaveCtlToolOffsets(hCodes ? 1 : 0); }
};

ToolOffsetDialog g_toolOffsetDialog;

intptr_t ToolOffsetProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  return TableDialogProc(g_toolOffsetDialog, dialog, message, wparam);
}

// ---------------------------------------------------------------- work coordinates

struct WorkCoordinateDialog {
  // Stored flat as 3 * row + axis: Z of row 2 is element 3 * 2 + 2 = 8.
  std::vector<float> rows;  // X, Y, Z of rows 0..200
  int page = 0;
  PageTexts texts;

  void Open(WindowHandle dialog) {
    // Copies the two-dimensional live table as one run of floats. Row 0 comes along to keep the
    // indices equal, but it is not shown, compared or copied back.
    rows.assign(&g_workOffsets[0][0], &g_workOffsets[0][0] + 3 * WORK_COORDINATE_ROWS);
    page = 0;
    std::vector<std::string> tabs;
    for (int p = 0; p < kWorkCoordinatePages; ++p) tabs.push_back(std::to_string(10 * p + 1));
    platform::SetTabs(dialog, IDC_PAGE_TABS, tabs);
    platform::SelectTab(dialog, IDC_PAGE_TABS, 0);
    const char axisLetters[3] = {g_axisCharX, g_axisCharY, g_axisCharZ};
    for (int a = 0; a < 3; ++a) {
      platform::SetControlText(dialog, IDC_COORDINATE_AXIS_HEADINGS[a], std::string(1, axisLetters[a]) + " ");
    }
    ApplyEnglishTexts(dialog, {{0, "Setting Work Coordinate"},
                               {IDC_COORDINATE_HEADING, "Work Coordnate"},
                               {IDC_COORDINATE_NUMBER_HEADING, "No"},
                               {IDC_MODIFY_CTL_FILE, "Modify CTL-File"},
                               {platform::AnswerCancel, "Cancel"}});
  }

  static std::string RowLabel(int row) {
    // On a FANUC control row 1 reads "1(G54)", row 6 "6(G59)", row 7 "7(P1)" and row 200
    // "200(P194)"; other controls show the bare row number.
    if (g_controllerProduct != PRODUCT_FANUC) return std::to_string(row);
    if (row <= 6) return platform::FormatC("%d(G5%d)", row, row + 3);
    return platform::FormatC("%d(P%d)", row, row - 6);
  }

  void FillPage(WindowHandle dialog) {
    for (int r = 1; r <= WORK_COORDINATE_PAGE_ROWS; ++r) {
      const int row = WORK_COORDINATE_PAGE_ROWS * page + r;
      platform::SetControlText(dialog, IDC_COORDINATE_ROW_LABEL + r, RowLabel(row));
      for (int a = 0; a < 3; ++a) texts.Write(dialog, CoordinateFieldId(r, a), "%10.3f", rows[3 * row + a]);
    }
  }

  void ReadPage(WindowHandle dialog) {
    for (int r = 1; r <= WORK_COORDINATE_PAGE_ROWS; ++r) {
      const int row = WORK_COORDINATE_PAGE_ROWS * page + r;
      for (int a = 0; a < 3; ++a) texts.Read(dialog, CoordinateFieldId(r, a), rows[3 * row + a]);
    }
  }

  bool DiffersFromLive() const {
    for (int row = 1; row < WORK_COORDINATE_ROWS; ++row) {
      for (int a = 0; a < 3; ++a) {
        if (rows[3 * row + a] != g_workOffsets[row][a]) return true;
      }
    }
    return false;
  }

  void CopyToLive() const {
    for (int row = 1; row < WORK_COORDINATE_ROWS; ++row) {
      for (int a = 0; a < 3; ++a) g_workOffsets[row][a] = rows[3 * row + a];
    }
  }

  void SaveToCtl() const { SaveCtlWorkCoordinates(); }
};

WorkCoordinateDialog g_workCoordinateDialog;

intptr_t WorkCoordinateProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  return TableDialogProc(g_workCoordinateDialog, dialog, message, wparam);
}

}  // namespace

intptr_t ShowToolOffsetDialog(WindowHandle owner) {
  return platform::DialogBox(ToolOffsetsTemplate(), owner, ToolOffsetProc, 0);
}

intptr_t ShowWorkCoordinateDialog(WindowHandle owner) {
  return platform::DialogBox(WorkCoordinatesTemplate(), owner, WorkCoordinateProc, 0);
}
