/*
 * Lets the user edit a working copy of the display colours and the tool-top rule, and carries the
 * changes into the program's settings on OK. Opening the dialog fills the copy, the swatches are
 * painted from it, and the chooser changes one entry of it. OK compares each entry with its
 * setting and uses the slot table to remake what is drawn in a changed colour. One slot index
 * serves SLOTS, g_workingColours and COLOUR_SLOT_CONTROLS, so their orders must agree.
 */
#include "app/colour_dialog.h"

#include <algorithm>
#include <array>

#include "config/language.h"
#include "app/main_window.h"
#include "app/resources/colour_template.h"
#include "config/cursors_pens.h"
#include "config/palette.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "platform/canvas.h"
#include "platform/common_dialogs.h"

using platform::Color;
using platform::Pen;
using platform::PenStyle;
using platform::WindowHandle;

namespace {

constexpr int32_t kToolTopByPen = 0;      // g_toolTopColorMode PEN
constexpr int32_t kToolTopSpecified = 1;  // SPECIFIED
// The index of g_toolTopColor in SLOTS: pens take 0-15, cut colours 16-18, and the user, penki and
// change colours 19-23. An entry inserted before it must move this number too.
constexpr int kToolTopSlot = 24;

// What OK re-creates from a changed slot.
enum class Remake { WorkPen, PenGroup, CutGroup, UserGroup, Group, ToolTop, SinglePen, PathPens, Background };

// Ties a colour setting to what is made from it. The pens are held as addresses of the global
// pointers, so a remade pen replaces the one the program draws with; unused entries are null.
struct ColourSlot {
  uint32_t* colour;
  Remake remake;
  int32_t group;  // the shade group (PenGroup, CutGroup, UserGroup, Group)
  Pen** pens[3];  // SinglePen: the first; PathPens: solid, dotted, dash-dot
};

// In the order of COLOUR_SLOT_CONTROLS.
const ColourSlot SLOTS[kColourSlots] = {
    {&g_penColors[0], Remake::WorkPen, 0, {&g_workPen}},
    {&g_penColors[1], Remake::PenGroup, 1, {}},
    {&g_penColors[2], Remake::PenGroup, 2, {}},
    {&g_penColors[3], Remake::PenGroup, 3, {}},
    {&g_penColors[4], Remake::PenGroup, 4, {}},
    {&g_penColors[5], Remake::PenGroup, 5, {}},
    {&g_penColors[6], Remake::PenGroup, 6, {}},
    {&g_penColors[7], Remake::PenGroup, 7, {}},
    {&g_penColors[8], Remake::PenGroup, 8, {}},
    {&g_penColors[9], Remake::PenGroup, 9, {}},
    {&g_penColors[10], Remake::PenGroup, 10, {}},
    {&g_penColors[11], Remake::PenGroup, 11, {}},
    {&g_penColors[12], Remake::PenGroup, 12, {}},
    {&g_penColors[13], Remake::PenGroup, 13, {}},
    {&g_penColors[14], Remake::PenGroup, 14, {}},
    {&g_penColors[15], Remake::PenGroup, 15, {}},
    {&g_upCutColor, Remake::CutGroup, 1, {}},
    {&g_downCutColor, Remake::CutGroup, 2, {}},
    {&g_verticalCutColor, Remake::CutGroup, 3, {}},
    {&g_userColor, Remake::UserGroup, 1, {}},
    {&g_penkiColor, Remake::Group, 19, {}},
    {&g_changeColors[0], Remake::Group, 16, {}},
    {&g_changeColors[1], Remake::Group, 17, {}},
    {&g_changeColors[2], Remake::Group, 18, {}},
    {&g_toolTopColor, Remake::ToolTop, 0, {}},
    {&g_toolSideColor, Remake::SinglePen, 0, {&g_toolSidePen}},
    {&g_arborColor, Remake::SinglePen, 0, {&g_arborPen}},
    {&g_attachmentColor, Remake::SinglePen, 0, {&g_attachmentPen}},
    {&g_constructionColor, Remake::SinglePen, 0, {&g_constructionPen}},
    {&g_plusColor, Remake::SinglePen, 0, {&g_plusPen}},
    {&g_minusColor, Remake::SinglePen, 0, {&g_minusPen}},
    {&g_topPathColor, Remake::PathPens, 0, {&g_topPathPen, &g_topPathDotPen, &g_topPathDashDotPen}},
    {&g_controlPathColor, Remake::PathPens, 0, {&g_controlPathPen, &g_controlPathDotPen, &g_controlPathDashDotPen}},
    {&g_cutPathColor, Remake::PathPens, 0, {&g_cutPathPen, &g_cutPathDotPen, &g_cutPathDashDotPen}},
    {&g_backgroundColor, Remake::Background, 0, {}},
};

// Static, but refilled each time the dialog opens, so choices dropped by Cancel do not come back.
Color g_workingColours[kColourSlots];
int32_t g_workingToolTopMode = kToolTopSpecified;

// A button and its swatch give the same slot, so a command from either opens the chooser. Other
// controls give -1.
int SlotOfControl(int id) {
  for (int i = 0; i < kColourSlots; ++i) {
    if (COLOUR_SLOT_CONTROLS[i].button == id || COLOUR_SLOT_CONTROLS[i].swatch == id) return i;
  }
  return -1;
}

void RemakePen(Pen** pen, PenStyle style, Color colour) {
  // The pointer is null when no pen was made yet. Otherwise the old pen is deleted first, as
  // overwriting the pointer would leak it.
  if (*pen != nullptr) platform::DeletePen(*pen);
  *pen = platform::CreatePen(style, 1, colour);
}

// A colour's shade group is re-created only while the colour mode shows it.
void RemakeGroupIn(int32_t mode, int32_t group, Color colour) {
  // Groups start 50 brushes apart, so group 3 begins at 150. Pen group 1 and cut group 1 both
  // begin at 50; without the mode test a changed cut colour would overwrite the pen shades on
  // display.
  if (g_colorMode == mode) CreateShadeBrushes(50 * group, colour);
}

void ApplySlot(const ColourSlot& slot, Color colour) {
  *slot.colour = colour;
  switch (slot.remake) {
    case Remake::WorkPen:
      RemakePen(&g_workPen, PenStyle::Solid, colour);
      CreateShadeBrushes(0, colour);
      break;
    case Remake::PenGroup: RemakeGroupIn(0, slot.group, colour); break;
    case Remake::CutGroup: RemakeGroupIn(1, slot.group, colour); break;
    case Remake::UserGroup: RemakeGroupIn(2, slot.group, colour); break;
    // Groups 16 to 19 lie above the 15 pen groups and share their places with no other mode, so
    // they are remade in every mode; 19 begins at 950.
    case Remake::Group: CreateShadeBrushes(50 * slot.group, colour); break;
    case Remake::ToolTop: break;  // with the tool-top rule, after every slot
    case Remake::SinglePen: RemakePen(slot.pens[0], PenStyle::Solid, colour); break;
    case Remake::PathPens:
      RemakePen(slot.pens[0], PenStyle::Solid, colour);
      RemakePen(slot.pens[1], PenStyle::Dot, colour);
      RemakePen(slot.pens[2], PenStyle::DashDot, colour);
      break;
    case Remake::Background:
      if (g_backgroundBrush != nullptr) platform::DeleteBrush(g_backgroundBrush);
      g_backgroundBrush = platform::CreateSolidBrush(colour);
      break;
  }
}

// OK: the changed slots, then the current tool's pen when its colour or the
// rule changed, in the colour the rule now gives.
void ApplyColours() {
  // Must be read before the loop, because ApplySlot stores the new colour in g_toolTopColor and
  // the difference would be gone.
  const bool toolTopChanged = g_workingColours[kToolTopSlot] != g_toolTopColor;
  for (int i = 0; i < kColourSlots; ++i) {
    // Unchanged slots are skipped, so their pens and brushes stay as they are.
    if (g_workingColours[i] != *SLOTS[i].colour) ApplySlot(SLOTS[i], g_workingColours[i]);
  }
  if (!toolTopChanged && g_workingToolTopMode == g_toolTopColorMode) return;
  g_toolTopColorMode = g_workingToolTopMode;
  // The clamp keeps the index inside the 16 pen colours: a current pen of 20 reads entry 15.
  g_toolTopPenColor = g_toolTopColorMode == kToolTopByPen ? g_penColors[std::clamp(g_currentPen, 0, 15)] : g_toolTopColor;
  RemakePen(&g_currentToolPen, PenStyle::Solid, g_toolTopPenColor);
}

void ShowToolTopMode(WindowHandle dialog) {
  platform::SetControlChecked(dialog, IDC_TOOL_TOP_BY_PEN, g_workingToolTopMode == kToolTopByPen);
  // The tool-top colour can be picked only while the rule uses it; under the pen rule its button
  // is disabled.
  platform::EnableControl(dialog, IDC_TOOL_TOP_BUTTON, g_workingToolTopMode == kToolTopSpecified);
}

void InitColourDialog(WindowHandle dialog) {
  if (g_languageEnglish != 0) {
    platform::SetWindowText(dialog, "Setting Color");
    for (const ColourSlotControls& s : COLOUR_SLOT_CONTROLS) platform::SetControlText(dialog, s.button, s.english);
    platform::SetControlText(dialog, platform::AnswerCancel, "Cancel");
  }
  for (int i = 0; i < kColourSlots; ++i) g_workingColours[i] = *SLOTS[i].colour;
  g_workingToolTopMode = g_toolTopColorMode;
  ShowToolTopMode(dialog);
}

// The chooser on the slot's working colour, with the program's custom colours.
void PickColour(WindowHandle dialog, int slot) {
  Color colour = g_workingColours[slot];
  std::array<Color, 16> custom;
  std::copy_n(g_customColors, 16, custom.begin());
  const bool chosen = platform::ChooseColour(dialog, &colour, &custom);
  // Copied back before the answer is checked, so custom colours edited in the chooser are kept
  // even if it, or later this dialog, is cancelled.
  std::copy_n(custom.begin(), 16, g_customColors);
  if (!chosen) return;
  g_workingColours[slot] = colour;
  // Redrawing makes the swatches ask for their background again, which ColourProc answers from the
  // working copy.
  platform::InvalidateRect(dialog, nullptr, true);
  platform::UpdateWindow(dialog);
}

intptr_t ColourProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::MsgInitDialog) {
    InitColourDialog(dialog);
    return 1;
  }
  if (message == platform::MsgControlColour) {
    const int slot = SlotOfControl(static_cast<int>(wparam));
    // Only swatches are tinted; for a slot's button or a control without a slot, 0 leaves the
    // colours alone.
    if (slot < 0 || COLOUR_SLOT_CONTROLS[slot].swatch != static_cast<int>(wparam)) return 0;
    reinterpret_cast<platform::ControlColours*>(lparam)->background = g_workingColours[slot];
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = static_cast<int>(platform::LowWord(wparam));
  if (id == platform::AnswerOk) {
    // Runs before the dialog ends, while Cancel skips it; this is the only way working colours
    // reach the settings.
    ApplyColours();
    platform::EndDialog(dialog, 1);
  } else if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
  } else if (id == IDC_TOOL_TOP_BY_PEN) {
    // Flips the working rule, then sets the check mark and the button from it, so the rule and the
    // controls cannot drift apart.
    g_workingToolTopMode = g_workingToolTopMode == kToolTopByPen ? kToolTopSpecified : kToolTopByPen;
    ShowToolTopMode(dialog);
  } else if (const int slot = SlotOfControl(id); slot >= 0) {
    PickColour(dialog, slot);
  }
  return 1;
}

}  // namespace

intptr_t ShowColourDialog(WindowHandle owner) { return platform::DialogBox(ColourTemplate(), owner, ColourProc, 0); }
