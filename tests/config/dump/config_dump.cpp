// config_dump: reads a settings file and prints every setting as
// "name = value".
//   config_dump [--ini FILE]
// Without --ini the program looks for "vornak.ini" as at start-up.
#include <cstdio>
#include <cstring>
#include <string>

#include "config/settings.h"
#include "config/system_info.h"
#include "platform/files.h"
#include "tests/config/dump/settings_dump.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ini") == 0 && i + 1 < argc) {
      std::string path = argv[++i];
      if (!platform::FileExists(path)) {
        std::fprintf(stderr, "config_dump: %s: no such file\n", path.c_str());
        return 2;
      }
      if (path.size() >= sizeof g_iniFileName) {
        std::fprintf(stderr, "config_dump: %s: path too long\n", path.c_str());
        return 2;
      }
      // A name with a folder part is read as it stands.
      if (path.find('/') == std::string::npos) path = "./" + path;
      std::memcpy(g_iniFileName, path.c_str(), path.size() + 1);
    } else {
      std::fprintf(stderr, "usage: config_dump [--ini FILE]\n");
      return 2;
    }
  }
  GetProcessorInfo();
  ReadIniSettings();
  std::fputs(SettingsDumpText().c_str(), stdout);
  return 0;
}
