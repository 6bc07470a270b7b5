// Menus as data, pop-up menus and accelerator tables.
#include "platform/menu.h"

#include "platform/window_internal.h"

namespace platform {
namespace internal {

namespace {

// Points into the shared table itself, so edits through it are live and the pointer must not be
// kept once the menu is erased.
MenuRecord* FindMenu(MenuHandle menu) {
  auto it = System().menus.find(menu);
  return it == System().menus.end() ? nullptr : &it->second;
}

// Where an item lives: its menu and index, and whether a title above it is greyed.
struct ItemPlace {
  MenuRecord* menu = nullptr;
  size_t index = 0;
  bool ancestorGrayed = false;
};

// Checks this menu's own items before descending, so an id here wins over the same id in a pop-up
// below. Separators and titles never match, which keeps their id 0 from being found. A grey title
// is carried down through grayedAbove, and the depth limit ends the search if a menu contains
// itself.
bool FindById(MenuHandle menu, uint32_t id, bool grayedAbove, int depth, ItemPlace* place) {
  MenuRecord* record = FindMenu(menu);
  if (!record || depth > 32) return false;
  for (size_t i = 0; i < record->items.size(); ++i) {
    const MenuItem& item = record->items[i];
    if (!item.subMenu && !(item.flags & MenuSeparator) && item.id == id) {
      *place = ItemPlace{record, i, grayedAbove};
      return true;
    }
  }
  for (const MenuItem& item : record->items) {
    if (item.subMenu &&
        FindById(item.subMenu, id, grayedAbove || (item.flags & MenuGrayed), depth + 1, place)) {
      return true;
    }
  }
  return false;
}

// By position only the given menu is consulted, so separators and titles can be reached, and
// ancestorGrayed stays false because nothing above is examined. By id the whole tree is searched.
// The returned pointer goes into the items vector and is invalid after an insert or erase there.
MenuItem* Locate(MenuHandle menu, MenuRef ref, ItemPlace* place) {
  ItemPlace found;
  if (ref.byPosition) {
    MenuRecord* record = FindMenu(menu);
    if (!record || ref.value >= record->items.size()) return nullptr;
    found = ItemPlace{record, ref.value, false};
  } else if (!FindById(menu, ref.value, false, 0, &found)) {
    return nullptr;
  }
  if (place) *place = found;
  return &found.menu->items[found.index];
}

// Child handles are copied first because erasing the record frees its item list. Erasing before
// descending also means that a menu reached twice is already gone the second time and is skipped.
void DestroyTree(MenuHandle menu, int depth) {
  MenuRecord* record = FindMenu(menu);
  if (!record || depth > 32) return;
  std::vector<MenuHandle> children;
  for (const MenuItem& item : record->items) {
    if (item.subMenu) children.push_back(item.subMenu);
  }
  System().menus.erase(menu);
  for (MenuHandle child : children) DestroyTree(child, depth + 1);
}

}  // namespace

// Numbering starts again at 1, so a handle kept from before the reset may name a different, newer
// menu. Registered bitmaps stay.
void ResetMenus() {
  System().menus.clear();
  System().nextMenu = 1;
}

}  // namespace internal

using internal::System;

void RegisterMenuBitmap(int id, const MenuBitmap& bitmap) { System().menuBitmaps[id] = bitmap; }

bool GetMenuBitmap(int id, MenuBitmap* bitmap) {
  auto it = System().menuBitmaps.find(id);
  if (it == System().menuBitmaps.end()) return false;
  *bitmap = it->second;
  return true;
}

// Handles count upward and are not reused after DestroyMenu, so a stale one finds no record until
// ResetMenus restarts the count.
MenuHandle CreateMenu() {
  MenuHandle handle = System().nextMenu++;
  System().menus[handle] = internal::MenuRecord{};
  return handle;
}

void DestroyMenu(MenuHandle menu) { internal::DestroyTree(menu, 0); }

bool AppendMenuItem(MenuHandle menu, const MenuItem& item) {
  internal::MenuRecord* record = internal::FindMenu(menu);
  if (!record) return false;
  record->items.push_back(item);
  return true;
}

bool InsertMenuItem(MenuHandle menu, MenuRef before, const MenuItem& item) {
  // Positions are handled here because Locate rejects an index equal to the count, which for an
  // insert means append.
  if (before.byPosition) {
    internal::MenuRecord* record = internal::FindMenu(menu);
    if (!record || before.value > record->items.size()) return false;
    record->items.insert(record->items.begin() + before.value, item);
    return true;
  }
  internal::ItemPlace place;
  if (!internal::Locate(menu, before, &place)) return false;
  // With an id, the new item goes into whichever menu holds that id, possibly a nested pop-up
  // rather than the menu passed in.
  place.menu->items.insert(place.menu->items.begin() + static_cast<long>(place.index), item);
  return true;
}

// Removing a title erases only the item; the pop-up it opened keeps its record until DestroyMenu
// is called on that handle.
bool RemoveMenuItem(MenuHandle menu, MenuRef item) {
  internal::ItemPlace place;
  if (!internal::Locate(menu, item, &place)) return false;
  place.menu->items.erase(place.menu->items.begin() + static_cast<long>(place.index));
  return true;
}

// An unknown menu gives -1, which tells it apart from an empty one with 0.
int MenuItemCount(MenuHandle menu) {
  internal::MenuRecord* record = internal::FindMenu(menu);
  return record ? static_cast<int>(record->items.size()) : -1;
}

bool GetMenuItem(MenuHandle menu, MenuRef item, MenuItem* out) {
  MenuItem* found = internal::Locate(menu, item, nullptr);
  if (!found) return false;
  *out = *found;
  return true;
}

MenuHandle GetSubMenu(MenuHandle menu, uint32_t position) {
  MenuItem* found = internal::Locate(menu, ByPosition(position), nullptr);
  return found ? found->subMenu : 0;
}

bool SetMenuItemText(MenuHandle menu, MenuRef item, const std::string& text) {
  MenuItem* found = internal::Locate(menu, item, nullptr);
  if (!found) return false;
  found->text = text;
  return true;
}

// Changes one bit and keeps the others: checking a greyed item turns 0x02 into 0x03. The backend
// is not told, so a visible menu bar needs DrawMenuBar afterwards.
bool CheckMenuItem(MenuHandle menu, MenuRef item, bool checked) {
  MenuItem* found = internal::Locate(menu, item, nullptr);
  if (!found) return false;
  found->flags = checked ? (found->flags | MenuChecked) : (found->flags & ~MenuChecked);
  return true;
}

// Greying a title marks that item alone; FindById works out the effect on the items below at each
// lookup.
bool EnableMenuItem(MenuHandle menu, MenuRef item, bool enabled) {
  MenuItem* found = internal::Locate(menu, item, nullptr);
  if (!found) return false;
  found->flags = enabled ? (found->flags & ~MenuGrayed) : (found->flags | MenuGrayed);
  return true;
}

// Calls FindById directly because Locate's position form does not track grey titles.
bool IsMenuItemUsable(MenuHandle menu, uint32_t id) {
  internal::ItemPlace place;
  if (!internal::FindById(menu, id, false, 0, &place)) return false;
  return !place.ancestorGrayed && !(place.menu->items[place.index].flags & MenuGrayed);
}

// The record is updated before the backend is notified. The menu being replaced is not destroyed
// and remains the caller's to free.
void SetWindowMenu(WindowHandle window, MenuHandle menu) {
  internal::WindowRecord* w = internal::Find(window);
  if (!w) return;
  w->menu = menu;
  System().backend->MenuBarChanged(window);
}

MenuHandle GetWindowMenu(WindowHandle window) {
  internal::WindowRecord* w = internal::Find(window);
  return w ? w->menu : 0;
}

void DrawMenuBar(WindowHandle window) {
  if (internal::Find(window)) System().backend->MenuBarChanged(window);
}

uint32_t TrackPopupMenu(MenuHandle menu, WindowHandle owner, Point screen, bool postCommand) {
  if (!internal::FindMenu(menu) || !System().backend) return 0;
  uint32_t id = System().backend->TrackPopupMenu(menu, owner, screen);
  // The backend's choice is checked against the tree again, so a greyed or unknown id counts as a
  // dismissal and posts nothing.
  if (id == 0 || !IsMenuItemUsable(menu, id)) return 0;
  if (postCommand) PostMessage(owner, MsgCommand, PackWords(id, CommandClicked), 0);
  return id;
}

// The first entry that matches decides, and later ones are not tried. Shift and Ctrl come from the
// held keys, Alt from the message's own flag.
bool TranslateAccelerator(WindowHandle window, const AcceleratorTable& table, const MessageRecord& message) {
  bool character = message.message == MsgChar;
  if (!character && message.message != MsgKeyDown) return false;
  uint32_t modifiers = 0;
  if (IsKeyHeld(KeyShift)) modifiers |= AccelShift;
  if (IsKeyHeld(KeyControl)) modifiers |= AccelControl;
  if (static_cast<uint32_t>(message.lparam) & KeyFlagAlt) modifiers |= AccelAlt;
  for (const Accelerator& entry : table.entries) {
    if (entry.character != character || entry.key != message.wparam) continue;
    // A character already carries Shift; only Ctrl and Alt must agree then.
    uint32_t mask = AccelControl | AccelAlt;
    // With Shift and Ctrl held (3) and an entry asking for Ctrl (2), a character compares under
    // mask 6 and matches, while a key compares under mask 7 and does not.
    if (!character) mask |= AccelShift;
    if ((entry.modifiers & mask) != (modifiers & mask)) continue;
    MenuHandle menu = GetWindowMenu(window);
    internal::ItemPlace place;
    bool inMenu = menu && internal::FindById(menu, entry.command, false, 0, &place);
    // A command absent from the window's menu is still sent. A greyed one is not, yet the function
    // returns true, so the key counts as matched.
    if (!inMenu || IsMenuItemUsable(menu, entry.command)) {
      SendMessage(window, MsgCommand, PackWords(entry.command, CommandAccelerator), 0);
    }
    return true;
  }
  return false;
}

}  // namespace platform
