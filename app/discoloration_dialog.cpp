/*
 * Edits three on/off flags held in g_bandEdit, while the six levels exist only as text in their
 * fields until OK. A click toggles a flag or fills a level field, and ShowBands then redraws the
 * boxes and the enabled state from the flags, so the flags decide and not the controls. StoreBands
 * copies flags and levels to the globals; Cancel ends without calling it.
 */
#include "app/discoloration_dialog.h"

#include "app/dialog_fields.h"
#include "app/resources/discoloration_template.h"
#include "view/view_state.h"
#include "work/picked_points.h"

using platform::WindowHandle;

namespace {

int32_t g_bandEdit[3] = {};  // working copies of g_discolorUserSet

int BandOfBox(int id) {
  for (int band = 0; band < 3; ++band)
    if (DISCOLOR_BAND_BOXES[band] == id) return band;
  return -1;
}

// A box can change only where the order 1, 2, 3 allows it.
bool BoxChangeable(int band) {
  // With flags 1, 1, 0 the first box is locked by the second, the second may go off because the
  // third is off, and the third may go on.
  if (band == 0) return g_bandEdit[1] == 0;
  if (band == 1) return g_bandEdit[2] == 0 && g_bandEdit[0] != 0;
  return g_bandEdit[1] != 0;
}

// The boxes show the flags whatever a click did to them; a band's fields and
// buttons follow its flag.
void ShowBands(WindowHandle dialog) {
  for (int band = 0; band < 3; ++band) {
    const bool on = g_bandEdit[band] != 0;
    platform::SetControlChecked(dialog, DISCOLOR_BAND_BOXES[band], on);
    platform::EnableControl(dialog, DISCOLOR_BAND_BOXES[band], BoxChangeable(band));
    for (int id : {DISCOLOR_UPPER_FIELDS[band], DISCOLOR_LOWER_FIELDS[band], DISCOLOR_UPPER_PICKS[band],
                   DISCOLOR_LOWER_PICKS[band]}) {
      platform::EnableControl(dialog, id, on);
    }
  }
}

void InitDiscolorationDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "Discoloration Region in Work"},
                             {DISCOLOR_BAND_BOXES[0], "Discoloration Mode"},
                             {DISCOLOR_UPPER_LABELS[0], "Upper Level"},
                             {DISCOLOR_LOWER_LABELS[0], "Lower Level"},
                             {DISCOLOR_UPPER_PICKS[0], "from Measured Data"},
                             {DISCOLOR_LOWER_PICKS[0], "from Measured Data"}});
  for (int band = 0; band < 3; ++band) {
    g_bandEdit[band] = g_discolorUserSet[band] != 0 ? 1 : 0;
    WriteDialogNumber(dialog, DISCOLOR_UPPER_FIELDS[band], "%9.3f", g_discolorUpper[band]);
    WriteDialogNumber(dialog, DISCOLOR_LOWER_FIELDS[band], "%9.3f", g_discolorLower[band]);
  }
  ShowBands(dialog);
}

// The field a "from Measured Data" button fills, or 0.
int FieldOfPick(int id) {
  for (int band = 0; band < 3; ++band) {
    if (DISCOLOR_UPPER_PICKS[band] == id) return DISCOLOR_UPPER_FIELDS[band];
    if (DISCOLOR_LOWER_PICKS[band] == id) return DISCOLOR_LOWER_FIELDS[band];
  }
  return 0;
}

void StoreBands(WindowHandle dialog) {
  // The count is the number of the highest band that is on: flags 1, 1, 0 give 2, and no band on
  // leaves 0.
  g_discolorBandCount = 0;
  for (int band = 0; band < 3; ++band) {
    g_discolorUserSet[band] = g_bandEdit[band];
    if (g_bandEdit[band] != 0) g_discolorBandCount = band + 1;
    // The levels of a band that is off are stored too; its disabled fields still hold their text,
    // so the values return when the band is switched on again.
    g_discolorUpper[band] = ReadDialogFloat(dialog, DISCOLOR_UPPER_FIELDS[band]);
    g_discolorLower[band] = ReadDialogFloat(dialog, DISCOLOR_LOWER_FIELDS[band]);
  }
}

intptr_t DiscolorationProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    InitDiscolorationDialog(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = static_cast<int>(platform::LowWord(wparam));
  if (id == platform::AnswerOk) {
    StoreBands(dialog);
    platform::EndDialog(dialog, 1);
    return 1;
  }
  if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
    return 1;
  }
  // Edit fields also report through MsgCommand, for instance while the user types; only clicks may
  // toggle a flag or fill a field.
  if (platform::HighWord(wparam) != platform::CommandClicked) return 1;
  const int band = BandOfBox(id);
  // BandOfBox gives -1 for an id that is no box, so the range test must come before g_bandEdit is
  // indexed.
  if (band >= 0 && BoxChangeable(band)) g_bandEdit[band] = g_bandEdit[band] != 0 ? 0 : 1;
  // Only the field's text changes here; the global level follows at OK. Index 2 is the Z
  // coordinate of the picked point.
  if (const int field = FieldOfPick(id)) WriteDialogNumber(dialog, field, "%9.3f", g_lastPickPoint[2]);
  ShowBands(dialog);
  return 1;
}

}  // namespace

intptr_t ShowDiscolorationDialog(WindowHandle owner) {
  return platform::DialogBox(DiscolorationTemplate(), owner, DiscolorationProc, 0);
}
