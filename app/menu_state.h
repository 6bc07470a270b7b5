// The main menu's marks and grey states, which follow the settings and the
// run, job and work state; and the loader of the English text file
// "vornak.mes", the one place where the language is chosen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/menu.h"
#include "view/tool_display.h"

extern platform::MenuHandle g_mainMenu;

// 1 once the work-data retention pop-up was greyed: it stays greyed.
extern int32_t g_retentionMenuLocked;

// The command menu window's labels: 0 its caption, 1..20 the button texts.
constexpr int COMMAND_MENU_LABEL_COUNT = 21;
extern std::string g_commandMenuLabels[COMMAND_MENU_LABEL_COUNT];
// The tool display's parameter labels: view/tool_display.h.

// Sets every check mark from the settings.
void UpdateMenuChecks(platform::MenuHandle menu);
// Grey / enable what must not be used during a run.
void GreyRunMenus(platform::WindowHandle window, platform::MenuHandle menu);
void EnableRunMenus(platform::WindowHandle window, platform::MenuHandle menu);
// Grey / enable the run commands of the current run (continuing after a pause).
void GreyRunCommandItems(platform::WindowHandle window, platform::MenuHandle menu);
void EnableRunCommandItems(platform::WindowHandle window, platform::MenuHandle menu);
// Grey / enable every top-level title (a background job); enabling also
// enables every Machining item.
void GreyAllMenus(platform::WindowHandle window, platform::MenuHandle menu);
void EnableAllMenus(platform::WindowHandle window, platform::MenuHandle menu);
// Enables the items that need a work.
void EnableWorkMenus(platform::MenuHandle menu);

// One line of "vornak.mes" as an entry: true with its text, false for a
// line that is no entry ("#", an empty line, anything else).
bool ParseMenuTextEntry(const std::string& line, std::string* text);
// A command-menu label line: label 0 takes the line less its line feed, cut
// to 8 bytes on a character boundary; labels 1..20 take the line's first four
// bytes (no further than the line's end) in place of the text before their
// "(&x)" suffix.
std::string CommandMenuLabelFromLine(int index, const std::string& line, const std::string& current);
// Restores the Japanese labels of both tables (the state before LoadMenuTexts).
void ResetMenuLabels();
// Sets the English texts from "vornak.mes" in the current folder, else in the
// program folder; without the file the language stays Japanese.
void LoadMenuTexts(platform::MenuHandle menu);
