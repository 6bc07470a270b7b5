// [Define] colours: the work and pen colours, the cut directions, the Z colour
// bands, the tool, the paths, the Basic Model difference and the background.
#include <string>

#include "config/ini_values.h"
#include "config/settings.h"
#include "config/settings_sections.h"

// Index 0 is the work colour and 1 to 15 are the pens, so a pen number indexes the array directly.
// The colours in this file stay 0 until ReadDefineColors fills them.
uint32_t g_penColors[16];
uint32_t g_upCutColor;
uint32_t g_downCutColor;
uint32_t g_verticalCutColor;
uint32_t g_userColor;
uint32_t g_penkiColor;
uint32_t g_changeColors[3];
uint32_t g_toolTopColor;
uint32_t g_toolSideColor;
uint32_t g_arborColor;
uint32_t g_attachmentColor;
uint32_t g_topPathColor;
uint32_t g_controlPathColor;
uint32_t g_cutPathColor;
uint32_t g_constructionColor;
uint32_t g_plusColor;
uint32_t g_minusColor;
uint32_t g_backgroundColor;

namespace {
using G = IniColorGroup;
}

// Each row ties a key to the global it fills, the text used when the key is missing, and the group
// it belongs to. Defaults go through the same parser as file values, so they must be written the
// way a user would write them: "(127,127,255)" becomes 127 + 256*127 + 65536*255 = 16744319.
const IniColorKey INI_COLOR_KEYS[] = {
    {"WORK COLOR", &g_penColors[0], "(127,127,255)", G::Work},
    {"PEN1 COLOR", &g_penColors[1], "(0,255,0)", G::Work},
    {"PEN2 COLOR", &g_penColors[2], "(255,255,0)", G::Work},
    {"PEN3 COLOR", &g_penColors[3], "(192,192,192)", G::Work},
    {"PEN4 COLOR", &g_penColors[4], "(191,191,0)", G::Work},
    {"PEN5 COLOR", &g_penColors[5], "(191,0,191)", G::Work},
    {"PEN6 COLOR", &g_penColors[6], "(0,191,191)", G::Work},
    {"PEN7 COLOR", &g_penColors[7], "(255,0,127)", G::Work},
    {"PEN8 COLOR", &g_penColors[8], "(63,63,127)", G::Work},
    {"PEN9 COLOR", &g_penColors[9], "(0,127,0)", G::Work},
    {"PEN10 COLOR", &g_penColors[10], "(127,127,0)", G::Work},
    {"PEN11 COLOR", &g_penColors[11], "(95,95,95)", G::Work},
    {"PEN12 COLOR", &g_penColors[12], "(95,95,0)", G::Work},
    {"PEN13 COLOR", &g_penColors[13], "(95,0,95)", G::Work},
    {"PEN14 COLOR", &g_penColors[14], "(0,95,95)", G::Work},
    {"PEN15 COLOR", &g_penColors[15], "(127,0,63)", G::Work},
    {"UP-CUT COLOR", &g_upCutColor, "(106,181,181)", G::Work},
    {"DOWN-CUT COLOR", &g_downCutColor, "(0,127,255)", G::Work},
    {"VERTICAL-CUT COLOR", &g_verticalCutColor, "(127,0,255)", G::Work},
    {"USER COLOR", &g_userColor, "(255,127,127)", G::User},
    {"PENKI COLOR", &g_penkiColor, "(255,127,0)", G::Work},
    {"CHANGE1 COLOR", &g_changeColors[0], "(255,128,255)", G::Work},
    {"CHANGE2 COLOR", &g_changeColors[1], "(191,95,191)", G::Work},
    {"CHANGE3 COLOR", &g_changeColors[2], "(127,63,127)", G::Work},
    {"TOOL-TOP COLOR", &g_toolTopColor, "(255,0,128)", G::Tool},
    {"TOOL-SIDE COLOR", &g_toolSideColor, "(128,128,192)", G::Tool},
    {"ARBOR COLOR", &g_arborColor, "(0,128,0)", G::Tool},
    {"ATTACHMENT COLOR", &g_attachmentColor, "(0,128,128)", G::Tool},
    {"TOP-PATH COLOR", &g_topPathColor, "(255,0,0)", G::Line},
    {"CONTROL-PATH COLOR", &g_controlPathColor, "(255,128,0)", G::Line},
    {"CUT-PATH COLOR", &g_cutPathColor, "(255,0,255)", G::Line},
    {"CONSTRUCTION COLOR", &g_constructionColor, "(255,255,0)", G::Line},
    {"PLUS COLOR", &g_plusColor, "(255,255,0)", G::Line},
    {"MINUS COLOR", &g_minusColor, "(255,0,0)", G::Line},
    {"BACKGROUND", &g_backgroundColor, "(255,255,255)", G::Background},
};
// Computed from the table, so a new row is counted without a second edit.
const int32_t INI_COLOR_KEY_COUNT = sizeof INI_COLOR_KEYS / sizeof INI_COLOR_KEYS[0];

// Walks the table and stores each parsed colour through the row's pointer, so another colour needs
// only a global and a row. Rows do not depend on each other, and their order does not matter here.
void ReadDefineColors() {
  for (const IniColorKey& entry : INI_COLOR_KEYS) {
    std::string value;
    // The row is recognised by the global it fills, not by its key text or its place in the table,
    // so rows can be moved freely.
    if (entry.color == &g_changeColors[0]) {
      // "CHANGE1 COLOR" was once called "WORK COLOR2": a missing key (read as
      // "NO") or the value NO falls back to the older name.
      value = ReadIniText("Define", entry.key, "NO");
      // The row's default is held back until this second lookup; given to the first, it would hide
      // a missing key and the older name would never be tried. With only "WORK COLOR2" set to
      // (10,20,30) that colour is used; with neither key present the result is (255,128,255).
      if (IniWordMatches(value, "NO")) value = ReadIniText("Define", "WORK COLOR2", entry.defaultValue);
    } else {
      value = ReadIniText("Define", entry.key, entry.defaultValue);
    }
    *entry.color = IniColorFromText(value);
  }
}
