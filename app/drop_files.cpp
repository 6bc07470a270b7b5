/*
 * Sorts dropped paths by extension and passes them to the main window as ordinary menu commands.
 * OnDropFiles gathers the acceptable paths and goes through the passes in array order; for each,
 * RunPass puts the first matching path into that kind's global buffer, raises g_pathFromDrop and
 * sends the command. The order of the passes, not the order of the dropped files, decides what is
 * read first.
 */
#include "app/drop_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "nc/run_state.h"

int32_t g_workFromDrop = 0;

namespace {

// The last four characters, case ignored.
bool EndsWith(const std::string& name, const char* suffix) {
  // The suffixes used here are four characters with the dot, and the length test keeps the pointer
  // from starting before the text.
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, suffix) == 0;
}

bool IsLoadPluginName(const std::string& name) {
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    if (g_loadPlugins[slot].module.handle != nullptr &&
        MatchesExtensionList(g_loadPluginExtensions[slot], name) != 0)
      return true;
  return false;
}

bool IsWorkName(const std::string& name) {
  return EndsWith(name, ".DMF") || EndsWith(name, ".STL") || IsLoadPluginName(name);
}

// NC programs have no extension of their own: a name that no other kind claims counts as one, so
// "part.nc" and "part" both match.
bool IsNcName(const std::string& name) {
  return !EndsWith(name, ".MTL") && !EndsWith(name, ".CTL") && !EndsWith(name, ".TTL") && !IsWorkName(name);
}

bool IsMachineName(const std::string& name) { return EndsWith(name, ".MTL"); }
bool IsControllerName(const std::string& name) { return EndsWith(name, ".CTL"); }
bool IsToolName(const std::string& name) { return EndsWith(name, ".TTL"); }

struct DropPass {
  bool (*takes)(const std::string& name);
  char* path;
  size_t pathSize;
  uint32_t command;
};

// Only local files: an absolute path, no address of another kind.
bool IsLocalPath(const std::string& name) {
  return !name.empty() && name[0] == '/' && name.find("://") == std::string::npos;
}

// Sends the pass's command for the first file it takes; true when it sent one.
bool RunPass(platform::WindowHandle window, const DropPass& pass, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (!pass.takes(name)) continue;
    // The terminator needs a byte too, so a 256-byte buffer takes at most 255 characters. A longer
    // path ends the pass without trying later files.
    if (name.size() >= pass.pathSize) return false;
    // The flag and the path must be in place before SendMessage, because the command's handler
    // runs inside that call.
    g_pathFromDrop = 1;
    std::memcpy(pass.path, name.c_str(), name.size() + 1);
    platform::SendMessage(window, platform::MsgCommand, platform::PackWords(pass.command, 0), 0);
    return true;
  }
  return false;
}

}  // namespace

void OnDropFiles(platform::WindowHandle window, uintptr_t drop) {
  std::vector<std::string> names;
  // During a run or a background job the list stays empty, so the passes find nothing and the drop
  // is still released below.
  if (g_runMode <= 0 && g_backgroundJob == 0)
    for (const std::string& name : platform::DroppedFiles(drop))
      if (IsLocalPath(name)) names.push_back(name);
  const DropPass passes[] = {
      {IsMachineName, g_mtlPath, sizeof g_mtlPath, CMD_MACHINE_FILE},
      {IsControllerName, g_ctlPath, sizeof g_ctlPath, CMD_CONTROLLER_FILE},
      {IsToolName, g_ttlPath, sizeof g_ttlPath, CMD_TOOL_FILE},
      {IsWorkName, g_workPath, sizeof g_workPath, CMD_LOAD_WORK},
      {IsNcName, g_ncPath, sizeof g_ncPath, CMD_SELECT_NC},
  };
  for (const DropPass& pass : passes) {
    // A command may have closed the window; the remaining passes are then skipped.
    if (!platform::IsWindow(window)) break;
    if (RunPass(window, pass, names) && pass.command == CMD_LOAD_WORK) g_workFromDrop = 1;
  }
  platform::FinishDrop(drop);
  g_workFromDrop = 0;
}
