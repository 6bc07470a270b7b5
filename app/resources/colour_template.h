// Template of the colour dialog (218): 35 colour slots, each a swatch (a
// notifying static) left of its push button, and the tool-top box. The texts
// are the Japanese ones; the dialog puts the English ones over them.
#pragma once

#include "platform/dialog.h"

inline constexpr int IDD_COLOURS = 218;
inline constexpr int IDC_TOOL_TOP_BY_PEN = 1367;  // paint the tool top in its pen colour
inline constexpr int IDC_TOOL_TOP_BUTTON = 1049;
inline constexpr int kColourSlots = 35;

// One slot's controls and texts.
struct ColourSlotControls {
  int button;
  int swatch;
  const char* japanese;
  const char* english;
};
// In the order in which OK applies the slots.
extern const ColourSlotControls COLOUR_SLOT_CONTROLS[kColourSlots];

platform::DialogTemplate ColourTemplate();
