// The main menu (resource 109) as data, in its tree order, with the Japanese
// texts of the resource and the items greyed at start; and accelerator
// table 109.
#pragma once

#include <cstdint>

#include "platform/menu.h"

// One row of the tree: depth 0 the eight top-level titles, depth 1 the items
// of their pop-ups, depth 2 the items of a nested pop-up. A row followed by
// deeper rows is a pop-up title; a row with a null text is a separator.
struct MenuTreeRow {
  int depth;
  uint32_t id;       // 0 for titles and separators
  const char* text;  // nullptr: a separator
  bool greyed;       // greyed when the program starts
};

extern const MenuTreeRow MAIN_MENU_ROWS[];
extern const int MAIN_MENU_ROW_COUNT;

// The menu resource 109: builds the menu bar with its pop-ups.
platform::MenuHandle LoadMainMenu();

// Accelerator table 109: Alt with "?" and Alt with "/" send 104.
platform::AcceleratorTable LoadMainAccelerators();
