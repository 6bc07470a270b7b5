// config_dump: reads a settings file and the setting tables and prints what
// they hold as "name = value" lines.
//   config_dump [--ini FILE] [--ttl FILE] [--ctl FILE] [--mtl FILE]
// Without --ini the program looks for "vornak.ini" as at start-up. The
// settings are printed when --ini is given or no table is; --ttl prints the
// tool table (with the arbor table it names) and every tool, --ctl the
// controller settings, --mtl the machine table. A table that cannot be
// opened makes the exit code 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "platform/files.h"
#include "tests/config/dump/controller_dump.h"
#include "tests/config/dump/settings_dump.h"
#include "tests/config/dump/table_dump.h"

namespace {

// Copies a path given on the command line into a path setting; a
// name with a folder part is read as it stands.
template <size_t N>
bool TakePath(const char* option, std::string path, char (&target)[N]) {
  if (!platform::FileExists(path)) {
    std::fprintf(stderr, "config_dump: %s %s: no such file\n", option, path.c_str());
    return false;
  }
  if (path.find('/') == std::string::npos) path = "./" + path;
  if (path.size() >= sizeof target) {
    std::fprintf(stderr, "config_dump: %s %s: path too long\n", option, path.c_str());
    return false;
  }
  std::memcpy(target, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool ini = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) {
      option.clear();
    } else if (option == "--ini") {
      if (!TakePath("--ini", argv[++i], g_iniFileName)) return 2;
      ini = true;
      continue;
    } else if (option == "--ttl") {
      if (!TakePath("--ttl", argv[++i], g_ttlPath)) return 2;
      g_ttlFromCommandLine = 1;
      continue;
    } else if (option == "--ctl") {
      if (!TakePath("--ctl", argv[++i], g_ctlPath)) return 2;
      g_ctlFromCommandLine = 1;
      continue;
    } else if (option == "--mtl") {
      if (!TakePath("--mtl", argv[++i], g_mtlPath)) return 2;
      g_mtlFromCommandLine = 1;
      continue;
    }
    std::fprintf(stderr, "usage: config_dump [--ini FILE] [--ttl FILE] [--ctl FILE] [--mtl FILE]\n");
    return 2;
  }
  GetProcessorInfo();
  ReadIniSettings();
  if (ini || (g_ttlFromCommandLine == 0 && g_ctlFromCommandLine == 0 && g_mtlFromCommandLine == 0)) {
    std::fputs(SettingsDumpText().c_str(), stdout);
  }
  int exitCode = 0;
  if (g_ttlFromCommandLine != 0) {
    ReadToolTable();
    std::fputs(ToolTableDumpText().c_str(), stdout);
    if (g_ttlStatus != 1) exitCode = 1;
  }
  if (g_ctlFromCommandLine != 0) {
    ReadControllerTable();
    std::fputs(ControllerDumpText().c_str(), stdout);
    if (g_ctlStatus != 1) exitCode = 1;
  }
  if (g_mtlFromCommandLine != 0) {
    ReadMachineTable();
    std::fputs(MachineTableDumpText().c_str(), stdout);
    if (g_mtlStatus != 1) exitCode = 1;
  }
  FreeToolArrays();
  return exitCode;
}
