// config_dump: reads a settings file or a controller table and prints every
// setting read as "name = value".
//   config_dump [--ini FILE] [--ctl FILE]
// Without options the program reads "vornak.ini" as at start-up; --ctl alone
// prints only the controller settings of FILE.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "config/controller_table.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "platform/files.h"
#include "tests/config/dump/controller_dump.h"
#include "tests/config/dump/settings_dump.h"

namespace {

// Copies an existing file's path into a settings path; false with a message
// when it does not exist or does not fit.
bool TakePath(const std::string& path, char* out, size_t outSize) {
  if (!platform::FileExists(path)) {
    std::fprintf(stderr, "config_dump: %s: no such file\n", path.c_str());
    return false;
  }
  // A name with a folder part is read as it stands.
  std::string named = path.find('/') == std::string::npos ? "./" + path : path;
  if (named.size() >= outSize) {
    std::fprintf(stderr, "config_dump: %s: path too long\n", path.c_str());
    return false;
  }
  std::memcpy(out, named.c_str(), named.size() + 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool iniGiven = false;
  bool ctlGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ini") == 0 && i + 1 < argc) {
      if (!TakePath(argv[++i], g_iniFileName, sizeof g_iniFileName)) return 2;
      iniGiven = true;
    } else if (std::strcmp(argv[i], "--ctl") == 0 && i + 1 < argc) {
      if (!TakePath(argv[++i], g_ctlPath, sizeof g_ctlPath)) return 2;
      ctlGiven = true;
      g_ctlFromCommandLine = 1;  // the settings file does not name another
    } else {
      std::fprintf(stderr, "usage: config_dump [--ini FILE] [--ctl FILE]\n");
      return 2;
    }
  }
  if (iniGiven || !ctlGiven) {
    GetProcessorInfo();
    ReadIniSettings();
    std::fputs(SettingsDumpText().c_str(), stdout);
  }
  if (ctlGiven) {
    ReadControllerTable();
    std::fputs(ControllerDumpText().c_str(), stdout);
  }
  return 0;
}
