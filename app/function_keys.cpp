/*
 * Turns function keys and letters into editor launches, posted menu commands and a second instance
 * of the program. Both handlers return whether they took the key, and the key-down chain in
 * app/keyboard.cpp stops at the first true. Run keys do no simulation here: with no run they post
 * a command, and during a run they change g_runMode and post a G key, which comes back through
 * that same chain.
 */
#include "app/function_keys.h"

#include <cstdio>

#include "app/commands.h"
#include "app/editor_link.h"
#include "app/keyboard.h"
#include "app/run_control.h"
#include "app/run_state.h"
#include "config/arbor_table.h"
#include "config/language.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace {

constexpr uint32_t KEY_G = 'G';
constexpr const char* REPORT_TEMPLATE = "verify_form.def";

// Tests by opening the file, so one that exists but may not be read counts as absent and the
// caller falls back to its other path.
bool Readable(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

void EditIniFile(platform::WindowHandle window) {
  StopViewSpin(window, TIMER_VIEW_SPIN);
  const bool english = g_languageEnglish != 0;
  platform::MessageBox(window,
                       english ? "Please reboot VORNAK for reflection of setting after edit"
                               : "編集後、設定を反映するにはVORNAKを再起動して下さい。",
                       english ? "Editing INI-FILE" : "初期設定ファイルの編集",
                       platform::BoxOk | platform::BoxTopMost);
  LaunchWithEditor(window, g_execIniEditor, g_iniPath);
}

void EditToolOrTemplate(platform::WindowHandle window) {
  StopViewSpin(window, TIMER_VIEW_SPIN);
  if (CtrlDownInFront(window)) {
    const std::string here = platform::JoinPath(platform::CurrentFolder(), REPORT_TEMPLATE);
    // The template in the current folder wins. g_programDir is joined without a separator, so it
    // has to end in one, and its path goes to the editor even if no template is readable there.
    const std::string path = Readable(here) ? here : std::string(g_programDir) + REPORT_TEMPLATE;
    LaunchWithEditor(window, g_defEditor, path.c_str());
    return;
  }
  if (g_atlStatus == 1 && g_atlPath[0] != '\0') LaunchWithEditor(window, g_ttlEditor, g_atlPath);
  LaunchWithEditor(window, g_ttlEditor, g_ttlPath);
}

// A run key posted to the window itself: it pauses a running run and resumes
// a paused one, now in the run mode just set.
void PostRunKey(platform::WindowHandle window) {
  platform::PostMessage(window, platform::MsgKeyDown, KEY_G, 0);
}

// A key acts on a run only if the run's kind suits it: F5 needs g_fastMode 0, F7 needs it set, and
// F6 needs mode 4 or 5. For example, F6 in mode 5 sets mode 4 and posts G, while F6 in mode 3 does
// nothing.
void RunKey(platform::WindowHandle window, uint32_t virtualKey) {
  if (virtualKey == platform::KeyF5) {
    if (g_runMode == 0) {
      PostCommand(window, CMD_MACHINE_AND_SHOW);
    } else if (g_fastMode == 0) {
      g_runMode = 3;
      PostRunKey(window);
    }
  } else if (virtualKey == platform::KeyF6) {
    if (g_runMode == 0) {
      PostCommand(window, CMD_TOOL_TIP_PATH);
    } else if (g_runMode == 4 || g_runMode == 5) {
      g_runMode = 4;
      PostRunKey(window);
    }
  } else if (g_runMode == 0) {
    PostCommand(window, CMD_FAST_MACHINE_AND_SHOW);
  } else if (g_fastMode != 0) {
    g_runMode = 3;
    PostRunKey(window);
  }
}

bool SimulatorKey(platform::WindowHandle window, int32_t slot) {
  // The slot indexes g_simPlugins before PluginSlotInUse can judge it, so it must lie inside the
  // array. An empty slot leaves the key to the later steps.
  if (!PluginSlotInUse(slot, g_simPluginCount, g_simPlugins[slot].module)) return false;
  if (g_ncSelected >= 1) PostCommand(window, CMD_SIM_PLUGIN_BASE + static_cast<uint32_t>(slot));
  return true;
}

}  // namespace

bool HandleFunctionKey(platform::WindowHandle window, uint32_t virtualKey) {
  switch (virtualKey) {
    case platform::KeyF1:
      if (CtrlDownInFront(window)) EditIniFile(window);
      else platform::OpenWithDefaultProgram(g_helpPath);
      return true;
    case platform::KeyF2: EditToolOrTemplate(window); return true;
    case platform::KeyF3:
      StopViewSpin(window, TIMER_VIEW_SPIN);
      LaunchWithEditor(window, g_ctlEditor, g_ctlPath);
      return true;
    case platform::KeyF4:
      StopViewSpin(window, TIMER_VIEW_SPIN);
      LaunchWithEditor(window, g_execMtlEditor, g_mtlPath);
      return true;
    case platform::KeyF5:
    case platform::KeyF6:
    case platform::KeyF7:
      // The key counts as taken even without a selected NC program, so it does not reach the later
      // key steps.
      if (g_ncSelected >= 1) RunKey(window, virtualKey);
      return true;
    case platform::KeyF8: return SimulatorKey(window, 0);
    case platform::KeyF9: return SimulatorKey(window, 1);
    default: return false;
  }
}

bool HandleLetterKey(platform::WindowHandle window, char32_t character) {
  switch (character) {
    case U'E': PostCommand(window, CMD_EDIT_NC); return true;
    case U'Y':
      // With the mesh on, Y is refused rather than swallowed, so the backup and view keys still
      // get to see it.
      if (g_meshMode != 0) return false;
      PostCommand(window, g_colorMode == 0 ? CMD_COLOR_BY_DIRECTION : CMD_COLOR_BY_PEN);
      return true;
    case U'N': PostCommand(window, CMD_OPTIMIZE_DRAWING); return true;
    case U'H': PostCommand(window, CMD_MESH); return true;
    case U'X': StartSecondInstance(); return true;
    default: return false;
  }
}

void StartSecondInstance() {
  platform::StartProgram(g_programPath, SplitOptionWords(g_execSelfOption), g_currentDir);
}

std::vector<std::string> SplitOptionWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // inWord is kept apart from the word's length so that a pair of quotes with nothing between them
  // still gives an empty argument. The text -a "b c" gives two arguments, -a and b c.
  bool inWord = false, quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  // The last word has no blank behind it to end it. An unclosed quote also ends here, with all
  // blanks after it kept in that one argument.
  if (inWord) words.push_back(word);
  return words;
}
