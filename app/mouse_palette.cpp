// The mode palette and its commands, and command 213.
#include <iterator>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/mouse_handlers.h"
#include "app/mouse_state.h"
#include "app/resources/palette_bitmaps.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "cutting/run_state.h"
#include "view/info_panel.h"

// Zero until the first CreateMousePalette, which reads a nonzero handle as a former palette to be
// destroyed.
platform::MenuHandle g_mousePalette = 0;

namespace {

// The two watch-cell ids are named because PaletteCommand also sets g_watchCellExactZ for them.
constexpr uint32_t kWatchExactCommand = 248;
constexpr uint32_t kWatchAnyCommand = 249;

// A palette command: its mode, bitmap and the cursor shown at its choice.
struct PaletteEntry {
  uint32_t command;
  int32_t mode;
  int bitmap;
  const int* cursor;
};

// In the palette's order; the light's entry starts the second column.
const PaletteEntry PALETTE[] = {
    {257, MOUSE_MODE_ROTATE, 228, &g_cursor247},       {250, MOUSE_MODE_MEASURE, 154, &g_cursor248},
    {248, MOUSE_MODE_WATCH_CELL_EXACT, 264, &g_cursor240}, {251, MOUSE_MODE_WELDING, 155, &g_cursor249},
    {252, MOUSE_MODE_GRINDER, 150, &g_cursor241},      {261, MOUSE_MODE_LIGHT, 260, &g_cursor257},
    {254, MOUSE_MODE_NC_SEARCH, 149, &g_cursor240},    {249, MOUSE_MODE_WATCH_CELL_ANY, 270, &g_cursor240},
    {255, MOUSE_MODE_BRUSH, 151, &g_cursor240},        {256, 7, 152, &g_cursor240},
    {253, MOUSE_MODE_PAPER, 153, &g_cursor246},
};
// Index into PALETTE, from 0, of the light's entry (command 261); it must move with that entry
// when the order changes.
constexpr int kSecondColumn = 5;

// One handler serves every palette entry: the id is looked up in PALETTE, and the mode found there
// must be set before the mode test below.
intptr_t PaletteCommand(platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) {
  for (const PaletteEntry& entry : PALETTE) {
    if (entry.command != id) continue;
    g_mouseMode = entry.mode;
    SetCursorTo(*entry.cursor);
  }
  g_paletteOpen = 0;
  // Of the table's modes only rotate (11) and light (14) lie above 9 and skip the picked-point
  // display.
  if (g_mouseMode <= 9) ShowPickedPointInfo();
  // The other entries leave g_watchCellExactZ at its last value.
  if (id == kWatchExactCommand) g_watchCellExactZ = 1;
  if (id == kWatchAnyCommand) g_watchCellExactZ = 0;
  return 0;
}

intptr_t CommandMenuCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (g_commandMenuShown != 0) {
    platform::ShowWindow(g_commandMenuWindow, platform::ShowCommand::Hide);
    g_commandMenuShown = 0;
  } else {
    const platform::Rect outer = platform::GetWindowRect(window);
    // Places the menu window inside the main window's lower right corner, above the status bar:
    // with a right edge at 1000, a width of 200 and a frame of 8 it starts at x 792.
    const platform::Point at{outer.right - g_commandMenuSize.width - g_dockFrame,
                             outer.bottom - g_commandMenuSize.height - g_dockFrame - g_statusBarHeight};
    platform::SetWindowPosition(g_commandMenuWindow, at, false);
    platform::ShowWindow(g_commandMenuWindow, platform::ShowCommand::ShowNoActivate);
    g_commandMenuShown = 1;
  }
  // The checks are updated after g_commandMenuShown has changed, and the focus returns to the main
  // window in both cases.
  UpdateMenuChecks(platform::GetWindowMenu(window));
  platform::SetFocus(window);
  return 0;
}

}  // namespace

void CreateMousePalette() {
  // A repeated call builds the palette anew, so the old menu is destroyed before its handle is
  // overwritten.
  if (g_mousePalette != 0) platform::DestroyMenu(g_mousePalette);
  g_mousePalette = platform::CreateMenu();
  for (int i = 0; i < static_cast<int>(std::size(PALETTE)); ++i) {
    const PaletteEntry& entry = PALETTE[i];
    platform::MenuBitmap bitmap;
    // A bitmap that fails to load is not registered, but its item and its command are still added.
    if (LoadPaletteBitmap(entry.bitmap, &bitmap)) platform::RegisterMenuBitmap(entry.bitmap, bitmap);
    // No separator goes before the first item or at the column break, so 11 entries get 9
    // separators.
    if (i > 0 && i != kSecondColumn) platform::AppendMenuItem(g_mousePalette, {0, "", platform::MenuSeparator, 0, 0});
    platform::MenuItem item{entry.command, "", 0, entry.bitmap, 0};
    if (i == kSecondColumn) item.flags = platform::MenuColumnBreak;
    platform::AppendMenuItem(g_mousePalette, item);
    RegisterCommandHandler(entry.command, PaletteCommand);
  }
  RegisterCommandHandler(CMD_COMMAND_MENU, CommandMenuCommand);
}
