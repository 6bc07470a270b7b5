// Menus by id and by position, grey marks that stop commands, the bitmap
// pop-up menu and accelerator tables.
#include "platform/menu.h"
#include "tests/platform/ui_fixture.h"

namespace {

using namespace platform;
using uitest::HeadlessUi;
using uitest::Messages;

// File: Open 100, Exit 105 | Run: 200, a nested pop-up "Speed" with 210 and 211.
struct MenuTree {
  // Handles are kept for the pop-ups too, so that a test can address their items by position. 0
  // stands for no menu, which is also what GetSubMenu gives for a plain item.
  MenuHandle bar = 0;
  MenuHandle file = 0;
  MenuHandle run = 0;
  MenuHandle speed = 0;
};

// The last field of a MenuItem links a pop-up, which turns that item into a title. Titles and
// separators carry id 0 and are therefore addressed by position: on the bar, File is 0 and Run is
// 1.
MenuTree BuildMenu() {
  MenuTree t;
  t.bar = CreateMenu();
  t.file = CreateMenu();
  t.run = CreateMenu();
  t.speed = CreateMenu();
  AppendMenuItem(t.file, MenuItem{100, "&Open", 0, 0, 0});
  AppendMenuItem(t.file, MenuItem{0, "", MenuSeparator, 0, 0});
  AppendMenuItem(t.file, MenuItem{105, "E&xit", 0, 0, 0});
  AppendMenuItem(t.speed, MenuItem{210, "Slow", MenuChecked, 0, 0});
  AppendMenuItem(t.speed, MenuItem{211, "Fast", 0, 0, 0});
  AppendMenuItem(t.run, MenuItem{200, "Start", 0, 0, 0});
  AppendMenuItem(t.run, MenuItem{0, "Speed", 0, 0, t.speed});
  AppendMenuItem(t.bar, MenuItem{0, "&File", 0, 0, t.file});
  AppendMenuItem(t.bar, MenuItem{0, "&Run", 0, 0, t.run});
  return t;
}

// Reads what has been delivered so far, in order. The low word of wparam is the command id, and
// the high word tells a menu click from an accelerator.
std::vector<uint32_t> CommandIds() {
  std::vector<uint32_t> ids;
  for (const uitest::Received& r : Messages(MsgCommand)) ids.push_back(LowWord(r.wparam));
  return ids;
}

using PlatformUiMenu = HeadlessUi;

TEST_F(PlatformUiMenu, AGreyedItemOrTitleSendsNoCommand) {
  WindowHandle w = MakeWindow();
  MenuTree t = BuildMenu();
  SetWindowMenu(w, t.bar);

  EnableMenuItem(t.bar, ById(105), false);
  headless::ChooseMenuItem(w, 105);
  headless::ChooseMenuItem(w, 100);
  EnableMenuItem(t.bar, ByPosition(1), false);  // the whole Run menu
  headless::ChooseMenuItem(w, 200);
  headless::ChooseMenuItem(w, 211);  // inside a nested pop-up of the greyed title
  headless::RunUntilIdle();
  EXPECT_EQ(CommandIds(), (std::vector<uint32_t>{100}));
  // Each of the four choices reports a selection, greyed or not, but only 100 becomes a command.
  // Greying the Run title blocks 200 directly below it and also 211 one level deeper.
  EXPECT_EQ(Messages(MsgMenuSelect).size(), 4u);

  uitest::Inbox().clear();
  EnableMenuItem(t.bar, ById(105), true);
  EnableMenuItem(t.bar, ByPosition(1), true);
  headless::ChooseMenuItem(w, 105);
  headless::ChooseMenuItem(w, 211);
  headless::ChooseMenuItem(w, 999);  // no such item
  headless::RunUntilIdle();
  EXPECT_EQ(CommandIds(), (std::vector<uint32_t>{105, 211}));
  EXPECT_EQ(HighWord(Messages(MsgCommand)[0].wparam), CommandClicked);
}

TEST_F(PlatformUiMenu, ItemsAreReachedByIdThroughTheTreeAndByPosition) {
  MenuTree t = BuildMenu();
  MenuItem item;
  ASSERT_TRUE(GetMenuItem(t.bar, ById(210), &item));
  EXPECT_EQ(item.text, "Slow");
  EXPECT_TRUE(item.flags & MenuChecked);

  EXPECT_TRUE(CheckMenuItem(t.bar, ById(210), false));
  EXPECT_TRUE(CheckMenuItem(t.bar, ById(211), true));
  // The marks were changed by id from the bar and are read here through the pop-up's own handle,
  // which shows that both routes reach the same item.
  GetMenuItem(t.speed, ByPosition(1), &item);
  EXPECT_TRUE(item.flags & MenuChecked);
  GetMenuItem(t.speed, ByPosition(0), &item);
  EXPECT_FALSE(item.flags & MenuChecked);

  // A new text keeps the grey mark.
  EnableMenuItem(t.bar, ById(100), false);
  EXPECT_TRUE(SetMenuItemText(t.bar, ById(100), "Open..."));
  GetMenuItem(t.file, ByPosition(0), &item);
  EXPECT_EQ(item.text, "Open...");
  EXPECT_TRUE(item.flags & MenuGrayed);

  EXPECT_EQ(GetSubMenu(t.bar, 1), t.run);
  EXPECT_EQ(GetSubMenu(t.run, 1), t.speed);
  EXPECT_EQ(GetSubMenu(t.run, 0), 0u);
  // Insertion goes before the named item: File becomes 100, separator, 150, 105, so the new item
  // is at position 2.
  EXPECT_TRUE(InsertMenuItem(t.bar, ById(105), MenuItem{150, "Plug-in", 0, 0, 0}));
  // Speed holds two items, so position 2 equals the count and appends. Position 9 below lies past
  // the end and is refused.
  EXPECT_TRUE(InsertMenuItem(t.speed, ByPosition(2), MenuItem{212, "Turbo", 0, 0, 0}));
  EXPECT_EQ(MenuItemCount(t.file), 4);
  GetMenuItem(t.file, ByPosition(2), &item);
  EXPECT_EQ(item.id, 150u);
  GetMenuItem(t.speed, ByPosition(2), &item);
  EXPECT_EQ(item.id, 212u);
  EXPECT_FALSE(InsertMenuItem(t.speed, ByPosition(9), MenuItem{}));
  EXPECT_FALSE(CheckMenuItem(t.bar, ById(777), true));
  EXPECT_FALSE(GetMenuItem(t.file, ByPosition(4), &item));
}

TEST_F(PlatformUiMenu, APopupMenuReturnsTheChoiceOrZeroWhenDismissed) {
  WindowHandle w = MakeWindow();
  MenuHandle palette = CreateMenu();
  AppendMenuItem(palette, MenuItem{257, "", 0, 257, 0});
  AppendMenuItem(palette, MenuItem{0, "", MenuSeparator, 0, 0});
  AppendMenuItem(palette, MenuItem{261, "", MenuColumnBreak, 261, 0});

  headless::ScriptPopupMenu(261);
  // The choice is both returned to the caller and delivered to the window as a command. A scripted
  // choice serves one tracking only, so the next call without a script counts as dismissed.
  EXPECT_EQ(TrackPopupMenu(palette, w, Point{300, 300}, true), 261u);
  headless::RunUntilIdle();
  EXPECT_EQ(CommandIds(), (std::vector<uint32_t>{261}));

  uitest::Inbox().clear();
  EXPECT_EQ(TrackPopupMenu(palette, w, Point{300, 300}, true), 0u);  // dismissed
  headless::ScriptPopupMenu(999);  // not an item of this menu
  EXPECT_EQ(TrackPopupMenu(palette, w, Point{300, 300}, true), 0u);
  headless::RunUntilIdle();
  EXPECT_TRUE(Messages(MsgCommand).empty());
}

TEST_F(PlatformUiMenu, AcceleratorsSendTheirCommandUnlessTheMenuGreysIt) {
  WindowHandle w = MakeWindow();
  MenuTree t = BuildMenu();
  SetWindowMenu(w, t.bar);
  AcceleratorTable table;
  // Each entry holds a key, whether it is matched as a character, the modifiers and the command.
  // The "?" entry therefore answers to MsgChar, and the other two to MsgKeyDown.
  table.entries = {{'?', true, AccelAlt, 104}, {KeyF5, false, 0, 200}, {'S', false, AccelControl, 100}};

  struct Case {
    MessageRecord message;
    bool ctrlHeld;
    bool matched;
  };
  const Case cases[] = {
      {{w, MsgChar, '?', KeyFlagAlt}, false, true},    // Alt with "?": 104 (not in the menu)
      {{w, MsgChar, '?', 0}, false, false},            // without Alt
      {{w, MsgKeyDown, KeyF5, 0}, false, true},        // F5: 200
      {{w, MsgKeyDown, 'S', 0}, false, false},         // S without Ctrl
      {{w, MsgKeyDown, 'S', 0}, true, true},           // Ctrl+S: 100
  };
  for (const Case& c : cases) {
    // Alt is carried in the message's own flags, but Ctrl is taken from the key state, so the key
    // has to be held while the message is translated.
    if (c.ctrlHeld) headless::KeyDown(w, KeyControl);
    EXPECT_EQ(TranslateAccelerator(w, table, c.message), c.matched) << c.message.wparam;
    if (c.ctrlHeld) headless::KeyUp(w, KeyControl);
  }
  // No queue run comes first: the commands have already arrived when TranslateAccelerator returns.
  // 104 is sent although no menu item has that id.
  EXPECT_EQ(CommandIds(), (std::vector<uint32_t>{104, 200, 100}));
  EXPECT_EQ(HighWord(Messages(MsgCommand)[0].wparam), CommandAccelerator);

  uitest::Inbox().clear();
  EnableMenuItem(t.bar, ByPosition(1), false);
  // A greyed command still counts as a match. The key is used up and true is returned, but no
  // command is sent for 200 in the greyed Run menu.
  EXPECT_TRUE(TranslateAccelerator(w, table, MessageRecord{w, MsgKeyDown, KeyF5, 0}));
  EXPECT_TRUE(Messages(MsgCommand).empty());
}

}  // namespace
