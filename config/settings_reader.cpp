// ReadIniSettings: the start-up paths, the presets and the order in which the
// sections are read.
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_hooks.h"
#include "config/files.h"
#include "config/settings.h"
#include "config/settings_sections.h"
#include "config/system_info.h"
#include "platform/files.h"
#include "platform/text.h"

// Settles where the program, its settings file and its help page are, then runs the section
// readers in a fixed order. Both files are looked for from the current folder first and in the
// program folder second. Later steps lean on earlier ones through shared globals, so the order of
// calls is part of the behaviour.
int32_t g_statusBarParts[10] = {};
int32_t g_ncInfoMode = 0;

char g_currentDir[256];
char g_iniFileName[256] = "vornak.ini";
char g_iniPath[256];
char g_programPath[256];
char g_programDir[256];
char g_helpPath[256];

namespace {

constexpr const char* HELP_PAGE = "HELP/index.htm";

// Copies text into a 256-byte path setting, cut on a character boundary.
void SetPath(char (&out)[256], const std::string& text) {
  // One byte is held back for the terminator, so at most 255 bytes of text are kept.
  std::string_view cut = platform::CutUtf8(text, sizeof out - 1);
  std::memcpy(out, cut.data(), cut.size());
  out[cut.size()] = '\0';
}

std::string WithTrailingSeparator(std::string folder) {
  // An empty folder turns into "/", the root, so callers that may have no folder must test for
  // that first.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The name under which path opens for reading (its own, or the entry of its
// folder that differs only in case), "" when it does not open.
std::string ReadableName(const std::string& path) {
  std::string found;
  FILE* file = OpenFileStreamFound(path.c_str(), "r", found);
  if (file == nullptr) return "";
  std::fclose(file);
  return found;
}

bool HoldsSeparator(const char* name) { return std::strpbrk(name, "/\\") != nullptr; }

}  // namespace

void SetStartUpPaths() {
  char servicePack[128];
  GetWindowsVersionName(g_windowsVersionCode, g_windowsVersionName, sizeof g_windowsVersionName,
                        servicePack, sizeof servicePack);
  SetPath(g_currentDir, WithTrailingSeparator(platform::CurrentFolder()));
  // A name with a separator is taken as a path of its own; a bare one is joined to the current
  // folder, so "/work/" and "vornak.ini" give "/work/vornak.ini".
  if (HoldsSeparator(g_iniFileName)) {
    SetPath(g_iniPath, g_iniFileName);
  } else {
    SetPath(g_iniPath, std::string(g_currentDir) + g_iniFileName);
  }
  SetPath(g_programPath, platform::ProgramPath());
  std::string programFolder = platform::ProgramFolder();
  SetPath(g_programDir, programFolder.empty() ? std::string(g_currentDir)
                                              : WithTrailingSeparator(programFolder));

  std::string ini = ReadableName(g_iniPath);
  if (ini.empty()) {
    std::string candidate = std::string(g_programDir) + g_iniFileName;
    ini = ReadableName(candidate);
    // When neither place has the file, the program folder's name is kept, and SaveIniSettings will
    // then write to that path.
    if (ini.empty()) ini = candidate;
  }
  SetPath(g_iniPath, ini);

  std::string help = ReadableName(HELP_PAGE);
  if (help.empty()) {
    std::string candidate = std::string(g_programDir) + HELP_PAGE;
    help = ReadableName(candidate);
    if (help.empty()) help = candidate;
  }
  SetPath(g_helpPath, help);
}

void ReadIniSettings() {
  // Must come first: the table, model and NC folders default to g_currentDir, which is filled
  // here.
  SetStartUpPaths();
  g_perspective = 1;
  g_closeEnd = 0;
  g_selectOpen = 0;
  g_ncInfoMode = 0;
  CallHook(g_configHooks.layoutInfoPanel);
  g_statusBarParts[0] = 140;
  g_statusBarParts[1] = 190;

  // The folders are needed by ReadTableFiles further down, which resolves the table names against
  // them.
  ReadTableFolders();
  ReadDmfDataSection();
  ReadNcDataSection();
  ReadOutputDataSection();
  ReadOptimizeSection();
  ReadDefineDisplaySection();
  ReadTableFiles();
  ReadExecEditorSection();
  ReadExecSelfSection();
  ReadDefineViewSection();
  ReadMouseSection();
  ReadSaveSection();
  ReadSyncSection();
  // Runs last because it overrides values read above, such as g_toolDialogShown from
  // ReadSaveSection.
  ForceNoDisplaySettings();
}
