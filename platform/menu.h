// Menus as data: a tree of items addressed by command id or by position, with
// texts, check and grey marks; pop-up menus of bitmap items; accelerator tables.
// The backend shows what the tree holds; a greyed item (or an item under a
// greyed title) sends no command. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

enum MenuItemFlags : uint32_t {
  MenuChecked = 0x01,
  MenuGrayed = 0x02,      // shown grey, chooses nothing
  MenuSeparator = 0x04,
  MenuColumnBreak = 0x08, // starts a new column with a dividing bar (pop-up menus)
};

struct MenuItem {
  uint32_t id = 0;           // command id (0 for separators and sub-menus)
  std::string text;          // "&" marks the mnemonic letter; "\t" starts the shortcut text
  uint32_t flags = 0;
  int bitmap = 0;            // bitmap id of a bitmap item (0: a text item)
  MenuHandle subMenu = 0;    // the pop-up this item opens, if any
};

// Addresses an item by its command id (searched through the whole tree) or by
// its position in the given menu.
struct MenuRef {
  bool byPosition = false;
  uint32_t value = 0;
};
inline MenuRef ById(uint32_t id) { return MenuRef{false, id}; }
inline MenuRef ByPosition(uint32_t position) { return MenuRef{true, position}; }

// A 32x32 monochrome bitmap for bitmap items: rows of 32 bits, MSB leftmost, 1 = black.
struct MenuBitmap {
  uint32_t rows[32] = {};
};
void RegisterMenuBitmap(int id, const MenuBitmap& bitmap);

// A new empty menu (a menu bar or a pop-up).
MenuHandle CreateMenu();
// Frees the menu and its sub-menus.
void DestroyMenu(MenuHandle menu);
// Appends an item; false for an unknown menu.
bool AppendMenuItem(MenuHandle menu, const MenuItem& item);
// Inserts an item before the referenced one (a position equal to the count appends).
bool InsertMenuItem(MenuHandle menu, MenuRef before, const MenuItem& item);
bool RemoveMenuItem(MenuHandle menu, MenuRef item);
int MenuItemCount(MenuHandle menu);
// The item's content; false when it does not exist.
bool GetMenuItem(MenuHandle menu, MenuRef item, MenuItem* out);
// The pop-up opened at a position (0 when none).
MenuHandle GetSubMenu(MenuHandle menu, uint32_t position);
bool SetMenuItemText(MenuHandle menu, MenuRef item, const std::string& text);
bool CheckMenuItem(MenuHandle menu, MenuRef item, bool checked);
// Enables or greys an item; a top-level title greys its whole pop-up.
bool EnableMenuItem(MenuHandle menu, MenuRef item, bool enabled);
// True when the item exists and neither it nor a title above it is greyed.
bool IsMenuItemUsable(MenuHandle menu, uint32_t id);
// Gives the window its menu bar (0 removes it).
void SetWindowMenu(WindowHandle window, MenuHandle menu);
MenuHandle GetWindowMenu(WindowHandle window);
// Shows the menu bar's current marks and texts.
void DrawMenuBar(WindowHandle window);

// Opens a pop-up menu at a screen point and waits for the choice: the chosen
// id, or 0 when dismissed without a choice. With `postCommand` the choice is
// also posted to the owner as MsgCommand.
uint32_t TrackPopupMenu(MenuHandle menu, WindowHandle owner, Point screen, bool postCommand);

// Accelerators: a key (virtual key, or a character when `character` is set)
// with its modifiers sends a command id.
enum AcceleratorModifiers : uint32_t { AccelShift = 1, AccelControl = 2, AccelAlt = 4 };
struct Accelerator {
  uint32_t key = 0;        // VirtualKey, or the Unicode character
  bool character = false;  // matched against MsgChar instead of MsgKeyDown
  uint32_t modifiers = 0;
  uint32_t command = 0;
};
struct AcceleratorTable {
  std::vector<Accelerator> entries;
};
// When the message matches an entry, sends MsgCommand(command, CommandAccelerator)
// to the window, unless the window's menu greys that command; true when matched.
bool TranslateAccelerator(WindowHandle window, const AcceleratorTable& table, const MessageRecord& message);

}  // namespace platform
