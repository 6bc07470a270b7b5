/*
 * Runs two modal dialogs whose message procedures work on shared globals. The crop dialog writes
 * its values into the globals while the user works, so Cancel answers 0 but leaves them as they
 * stand; the thinning dialog keeps its end choices in a working copy and stores them with the
 * count only at OK. The four crop edges share one set of helpers, driven by a table of member
 * pointers. A typed edge is corrected on repaint, on mouse movement, on some colour requests and
 * at OK, while the thinning estimates follow their field by a timer that both exits stop. A work
 * grid with a nonzero pitch must be in place first.
 */
#include "app/xyz_thin_dialogs.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/dialog_fields.h"
#include "app/resources/xyz_thin_templates.h"
#include "app/thousands_separators.h"
#include "config/language.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

using platform::WindowHandle;

// All zero until InitXyzCutDialog fills it from the current work, which it does at each opening,
// so earlier choices do not carry over.
XyzCutBox g_xyzCutBox{};

namespace {

// The high word is dropped, so commands from one control that differ only there are handled alike.
int CommandId(uintptr_t wparam) { return static_cast<int>(platform::LowWord(wparam)); }

// ---------------------------------------------------------------- XYZ-Cut

// One edge of the crop box: its controls, its axis, whether it is a maximum
// edge, and where its value, its flag and the opposite edge's value live.
struct CropEdge {
  // A reference, so the id set it is bound to must outlive the table.
  const CropEdgeIds& ids;
  int axis;
  bool maximum;
  double XyzCutBox::*value;
  int32_t XyzCutBox::*on;
  // Read afresh at each correction or spin step, so a change to one edge limits its partner at
  // once.
  double XyzCutBox::*opposite;
};
// In the order the typed edges are corrected.
const CropEdge CROP_EDGES[] = {
    {IDC_EDGE_XMAX, 0, true, &XyzCutBox::xMax, &XyzCutBox::xMaxOn, &XyzCutBox::xMin},
    {IDC_EDGE_YMAX, 1, true, &XyzCutBox::yMax, &XyzCutBox::yMaxOn, &XyzCutBox::yMin},
    {IDC_EDGE_XMIN, 0, false, &XyzCutBox::xMin, &XyzCutBox::xMinOn, &XyzCutBox::xMax},
    {IDC_EDGE_YMIN, 1, false, &XyzCutBox::yMin, &XyzCutBox::yMinOn, &XyzCutBox::yMax},
};

// The work's bound on the edge's side: the grid maximum or the origin.
double WorkBound(const CropEdge& edge) {
  return edge.maximum ? g_workGridMax[edge.axis] : g_workOrigin[edge.axis];
}

void WriteEdge(WindowHandle dialog, const CropEdge& edge) {
  // The field gets three decimals while the box keeps the full double; CorrectedEdge puts a
  // rounded reading back on its grid line.
  WriteDialogNumber(dialog, edge.ids.field, "%9.3f", g_xyzCutBox.*edge.value);
}

void EnableEdge(WindowHandle dialog, const CropEdge& edge, bool on) {
  platform::EnableControl(dialog, edge.ids.field, on);
  platform::EnableControl(dialog, edge.ids.spin, on);
}

// A typed edge held inside the work and off its opposite edge, else put on
// the nearest grid line.
double CorrectedEdge(const CropEdge& edge, double v) {
  const double p = g_workPitch;
  const double origin = g_workOrigin[edge.axis];
  const double opposite = g_xyzCutBox.*edge.opposite;
  if (edge.maximum) {
    // The work's bound is tested before the opposite edge. With a pitch of 0.5 and the opposite
    // edge at 10, a maximum typed as 10.2 becomes 10.5, so the box stays at least one pitch wide.
    if (v > g_workGridMax[edge.axis]) return g_workGridMax[edge.axis];
    if (v < opposite + p) return opposite + p;
  } else {
    if (v < origin) return origin;
    if (v > opposite - p) return opposite - p;
  }
  return origin + std::trunc((v - origin) / p + 0.5) * p;
}

// Corrects every ticked edge from its field; a field is rewritten only when
// its value changed, so a repaint after the rewrite changes nothing more.
void SnapTypedEdges(WindowHandle dialog) {
  // The table order matters: a maximum is checked against the stored minimum, then the minimum
  // against the corrected maximum. With pitch 1, a stored minimum of 0 and typed values of 3
  // (maximum) and 5 (minimum), the maximum stays 3 and the minimum becomes 2.
  for (const CropEdge& edge : CROP_EDGES) {
    // An unticked edge already holds the work's bound and its field is disabled, so there is
    // nothing to read.
    if (g_xyzCutBox.*edge.on == 0) continue;
    const double typed = ReadDialogNumber(dialog, edge.ids.field);
    g_xyzCutBox.*edge.value = CorrectedEdge(edge, typed);
    if (g_xyzCutBox.*edge.value != typed) WriteEdge(dialog, edge);
  }
}

void RefuseToEnlarge(WindowHandle dialog) {
  platform::MessageBox(dialog, LanguageText("大きくすることは出来ません", "It cannot enlarge."), "VORNAK7000",
                       platform::BoxOk | platform::BoxTopMost);
}

// The spin of a ticked edge moves it by one pitch, never beyond the work
// (the user is told) nor onto its opposite edge (silently).
void SpinEdge(WindowHandle dialog, const CropEdge& edge, uint32_t code) {
  const double p = g_workPitch;
  // The step starts from the stored value, not from the field, so typed text counts only once
  // SnapTypedEdges has taken it.
  double& v = g_xyzCutBox.*edge.value;
  const double opposite = g_xyzCutBox.*edge.opposite;
  // Line up raises the value and any other code lowers it. Raising a maximum or lowering a minimum
  // therefore widens the box, and the other two cases narrow it.
  const bool outward = edge.maximum == (code == platform::ScrollLineUp);
  if (outward) {
    const bool inside = edge.maximum ? v < WorkBound(edge) : v > WorkBound(edge);
    if (!inside) {
      RefuseToEnlarge(dialog);
      return;
    }
    v += edge.maximum ? p : -p;
  } else {
    // The comparison is strict, so an edge exactly one pitch from its opposite stays put: with the
    // minimum at 10 and pitch 0.5, a maximum of 11 can step to 10.5 but no further.
    const bool room = edge.maximum ? v > opposite + p : opposite - p > v;
    if (!room) return;
    v += edge.maximum ? -p : p;
  }
  WriteEdge(dialog, edge);
}

void ClickEdgeBox(WindowHandle dialog, const CropEdge& edge) {
  int32_t& on = g_xyzCutBox.*edge.on;
  on = on != 0 ? 0 : 1;
  platform::SetControlChecked(dialog, edge.ids.box, on != 0);
  // Unticking drops the typed value for the work's bound, which also gives the opposite edge its
  // full range again. Ticking changes no value, so the edge starts from that bound.
  if (on == 0) {
    g_xyzCutBox.*edge.value = WorkBound(edge);
    WriteEdge(dialog, edge);
  }
  EnableEdge(dialog, edge, on != 0);
}

void InitXyzCutDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "XYZ-Cut"},
                             {IDC_Z_CUT_LABEL, "Z-Cut VALUE"},
                             {IDC_CUT_TO_BOTTOM, "Cut-Part to Bottom"},
                             {IDC_Z_MIN_LABEL, "Z-Min VALUE"},
                             {IDC_BOTTOM_TO_MINIMUM, "Bottom-Part to Minimum"},
                             {platform::AnswerCancel, "Cancel"}});
  g_xyzCutZValue = static_cast<float>(g_workGridMax[2]);
  g_xyzCutZMin = static_cast<float>(g_workOrigin[2]);
  g_xyzCutToBottom = g_xyzCutBottomToMinimum = 0;
  // The order is that of the struct: X minimum and maximum, Y minimum and maximum, then the four
  // flags. It must be filled before the loop below writes the fields from it.
  g_xyzCutBox = {g_workOrigin[0], g_workGridMax[0], g_workOrigin[1], g_workGridMax[1], 0, 0, 0, 0};
  WriteDialogNumber(dialog, IDC_Z_CUT, "%12.5f", g_xyzCutZValue);
  WriteDialogNumber(dialog, IDC_Z_MIN, "%12.5f", g_xyzCutZMin);
  platform::SetControlChecked(dialog, IDC_CUT_TO_BOTTOM, false);
  platform::SetControlChecked(dialog, IDC_BOTTOM_TO_MINIMUM, false);
  for (const CropEdge& edge : CROP_EDGES) {
    platform::SetControlChecked(dialog, edge.ids.box, false);
    WriteEdge(dialog, edge);
    EnableEdge(dialog, edge, false);
  }
}

void TakeXyzCutCommand(WindowHandle dialog, int id) {
  switch (id) {
    // Both Z values are taken as typed, with no check against the work or its grid.
    case IDC_Z_CUT: g_xyzCutZValue = ReadDialogFloat(dialog, IDC_Z_CUT); return;
    case IDC_Z_MIN: g_xyzCutZMin = ReadDialogFloat(dialog, IDC_Z_MIN); return;
    case IDC_CUT_TO_BOTTOM: g_xyzCutToBottom = g_xyzCutToBottom != 0 ? 0 : 1; return;
    case IDC_BOTTOM_TO_MINIMUM: g_xyzCutBottomToMinimum = g_xyzCutBottomToMinimum != 0 ? 0 : 1; return;
    case platform::AnswerOk:
      // An edge typed just before OK may not have met a repaint or mouse movement yet, so the
      // edges are corrected here, and the Z fields read once more, while the dialog is still open.
      SnapTypedEdges(dialog);
      g_xyzCutZValue = ReadDialogFloat(dialog, IDC_Z_CUT);
      g_xyzCutZMin = ReadDialogFloat(dialog, IDC_Z_MIN);
      platform::EndDialog(dialog, 1);
      return;
    case platform::AnswerCancel: platform::EndDialog(dialog, 0); return;
    default: break;
  }
  for (const CropEdge& edge : CROP_EDGES) {
    if (edge.ids.box == id) ClickEdgeBox(dialog, edge);
  }
}

// Whether a control's colour request corrects the typed edges: any but an
// edit field's, so typing is not corrected key by key.
bool SnapsOnColourRequest(WindowHandle dialog, int id) {
  const platform::DialogTemplate* layout = platform::GetDialogTemplate(dialog);
  if (layout == nullptr) return false;
  for (const platform::ControlTemplate& c : layout->controls) {
    if (c.id == id) return c.kind != platform::ControlKind::EditText;
  }
  // A control the template does not list counts as something other than an edit field.
  return true;
}

intptr_t XyzCutProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case platform::MsgInitDialog:
      InitXyzCutDialog(dialog);
      return 1;
    case platform::MsgCommand:
      TakeXyzCutCommand(dialog, CommandId(wparam));
      return 1;
    case platform::MsgVScroll:
      for (const CropEdge& edge : CROP_EDGES) {
        // lparam is compared with the spin's control id; a spin whose edge is unticked does
        // nothing.
        if (edge.ids.spin == static_cast<int>(lparam) && g_xyzCutBox.*edge.on != 0) {
          SpinEdge(dialog, edge, platform::LowWord(wparam));
        }
      }
      return 1;
    case platform::MsgControlColour:
      if (SnapsOnColourRequest(dialog, static_cast<int>(wparam))) SnapTypedEdges(dialog);
      return 0;
    case platform::MsgPaint:
    case platform::MsgMouseMove:
      SnapTypedEdges(dialog);
      return 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------- thinning

struct ThinChoices {
  // 1 adds a node at the axis's far end, 0 cuts it. The estimates read these at the next tick,
  // before OK stores them.
  int32_t xAdd, yAdd;
};
ThinChoices g_thinChoices;

// The count in the field as a whole number (what does not parse gives 0).
int32_t ReadThinCount(WindowHandle dialog) {
  const double value = ReadDialogNumber(dialog, IDC_THIN_COUNT);
  // Clamped before the cast, since converting a double outside the range of int32_t is undefined.
  // A fraction is cut off: 3.7 gives 3.
  return static_cast<int32_t>(std::clamp(value, -1.0e9, 1.0e9));
}

// Nodes along one axis after thinning every k-th of last + 1, with one more
// at the far end when it is added and the nodes do not reach it.
int64_t ThinnedNodes(int64_t last, int64_t k, int32_t addEnd) {
  // With last 10 and k 3 the nodes are 0, 3, 6 and 9, so n is 4; 9 falls short of 10, and adding
  // the end makes 5. With last 9 the end is already reached and nothing is added. k must not be 0.
  int64_t n = last / k + 1;
  if (addEnd != 0 && (n - 1) * k < last) ++n;
  return std::max<int64_t>(n, 2);
}

void WriteFigure(WindowHandle dialog, int id, int64_t figure) {
  // The longest int64_t takes 20 characters with its sign, so 40 leaves room for separators
  // inserted in place.
  char text[40];
  std::snprintf(text, sizeof text, "%" PRId64, figure);
  InsertThousandsSeparators(text);
  platform::SetControlText(dialog, id, text);
}

// The DMF size (node layers by "SAVE_LEVEL", 156-byte header and 12-byte
// trailer) and the lower bound of the DME size, in 64 bits.
void WriteThinEstimates(WindowHandle dialog) {
  int32_t k = ReadThinCount(dialog);
  // A count that OK would refuse is estimated as no thinning, which also keeps the divisions below
  // off zero.
  if (k < 2) k = 1;
  const int64_t cx = ThinnedNodes(g_workLastIx, k, g_thinChoices.xAdd);
  const int64_t cy = ThinnedNodes(g_workLastIy, k, g_thinChoices.yAdd);
  const int64_t bytesPerNode = g_saveLevel == 1 ? 4 : g_saveLevel == 2 ? 5 : 9;
  // With both last indices 100, k 2 and save level 1, this is 51 * 51 * 4 + 168 = 10572.
  WriteFigure(dialog, IDC_DMF_SIZE, cx * cy * bytesPerNode + 168);
  const double layers = std::ceil((g_workGridMax[2] - g_workOrigin[2]) / k) + 1;
  // A value that is not finite cannot be converted to an integer, so it falls back to the smallest
  // layer count, 2.
  const int64_t cz = std::isfinite(layers) ? static_cast<int64_t>(std::clamp(layers, 2.0, 1.0e12)) : 2;
  WriteFigure(dialog, IDC_DME_SIZE, (cx * cy + cz * (cx + cy)) * 30 + 152);
}

// Both boxes of a pair come from one flag, so exactly one of them is ticked.
void ShowThinChoices(WindowHandle dialog) {
  platform::SetControlChecked(dialog, IDC_X_END_ADD, g_thinChoices.xAdd != 0);
  platform::SetControlChecked(dialog, IDC_X_END_CUT, g_thinChoices.xAdd == 0);
  platform::SetControlChecked(dialog, IDC_Y_END_ADD, g_thinChoices.yAdd != 0);
  platform::SetControlChecked(dialog, IDC_Y_END_CUT, g_thinChoices.yAdd == 0);
}

void InitThinDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "Thin"},
                             {IDC_THIN_COUNT_LABEL, "Thin Count : "},
                             {IDC_END_GROUP, "End Condition"},
                             {IDC_X_END_LABEL, "X-End"},
                             {IDC_X_END_ADD, "Add"},
                             {IDC_X_END_CUT, "Cut"},
                             {IDC_Y_END_LABEL, "Y-End"},
                             {IDC_Y_END_ADD, "Add"},
                             {IDC_Y_END_CUT, "Cut"},
                             {IDC_DMF_SIZE_LABEL, "DMF Size ="},
                             {IDC_DME_SIZE_LABEL, "DME Size >"},
                             {platform::AnswerCancel, "Cancel"}});
  g_thinChoices = {g_thinXEdgeAdd, g_thinYEdgeAdd};
  platform::SetControlText(dialog, IDC_THIN_COUNT, std::to_string(g_thinCount));
  ShowThinChoices(dialog);
  // The estimates first appear when this timer fires. It also picks up typing in the count field,
  // whose commands TakeThinCommand ignores.
  platform::SetTimer(dialog, IDT_THIN_ESTIMATES, 100);
}

void SpinThinCount(WindowHandle dialog, uint32_t code) {
  int32_t count = ReadThinCount(dialog);
  if (code == platform::ScrollLineUp) {
    if (count < 1000000000) ++count;
  } else if (count > 2) {
    // The count never steps below 2, but a smaller typed one is left for OK to refuse.
    --count;
  }
  platform::SetControlText(dialog, IDC_THIN_COUNT, std::to_string(count));
}

void TakeThinOk(WindowHandle dialog) {
  const int32_t count = ReadThinCount(dialog);
  if (count < 2) {
    // This message has no English text.
    platform::MessageBox(dialog, "2以上の値を設定して下さい。", "間引き数エラー", platform::BoxOk | platform::BoxTopMost);
    // A refused count stores nothing; the dialog stays open with 2 in the field and the timer
    // running.
    platform::SetControlText(dialog, IDC_THIN_COUNT, "2");
    return;
  }
  g_thinCount = count;
  g_thinXEdgeAdd = g_thinChoices.xAdd;
  g_thinYEdgeAdd = g_thinChoices.yAdd;
  platform::KillTimer(dialog, IDT_THIN_ESTIMATES);
  platform::EndDialog(dialog, 1);
}

void TakeThinCommand(WindowHandle dialog, int id) {
  switch (id) {
    case platform::AnswerOk: TakeThinOk(dialog); return;
    case platform::AnswerCancel:
      platform::KillTimer(dialog, IDT_THIN_ESTIMATES);
      platform::EndDialog(dialog, 0);
      return;
    case IDC_X_END_ADD: g_thinChoices.xAdd = 1; break;
    case IDC_X_END_CUT: g_thinChoices.xAdd = 0; break;
    case IDC_Y_END_ADD: g_thinChoices.yAdd = 1; break;
    case IDC_Y_END_CUT: g_thinChoices.yAdd = 0; break;
    default: return;
  }
  ShowThinChoices(dialog);
}

intptr_t ThinProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case platform::MsgInitDialog:
      InitThinDialog(dialog);
      return 1;
    case platform::MsgTimer:
      if (wparam == IDT_THIN_ESTIMATES) WriteThinEstimates(dialog);
      return 1;
    case platform::MsgVScroll:
      if (lparam == IDC_THIN_COUNT_SPIN) SpinThinCount(dialog, platform::LowWord(wparam));
      return 1;
    case platform::MsgCommand:
      TakeThinCommand(dialog, CommandId(wparam));
      return 1;
    default: return 0;
  }
}

}  // namespace

intptr_t ShowXyzCutDialog(WindowHandle owner) {
  return platform::DialogBox(XyzCutTemplate(), owner, XyzCutProc, 0);
}

intptr_t ShowThinDialog(WindowHandle owner) { return platform::DialogBox(ThinTemplate(), owner, ThinProc, 0); }

// Clears the box alone; the Z values and the two options keep what they hold.
void ResetXyzCutBox() { g_xyzCutBox = {}; }
