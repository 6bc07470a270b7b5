// What the tests of the program on the Qt backend share: the backend as the
// start-up's backend choice, a fresh folder of the bundled tables, and the
// program's end as the user closes its window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/qt/qt_backend.h"
#include "platform/window.h"

namespace qt_program {

inline bool InstallQt() {
  static int argc = 1;
  static char program[] = "vornak";
  static char* argv[] = {program, nullptr};
  return platform::qt::Install(argc, argv);
}

// A fresh folder under /tmp (its name begins with prefix) holding the
// bundled settings and tables; with samples also the message file and the
// sample block and pocket program.
inline std::string MakeTableFolder(const std::string& prefix, bool samples = false) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  const std::string folder = mkdtemp(pattern.data());
  const std::string data = std::string(VORNAK_SOURCE_DIR) + "/data/";
  for (const char* name : {"vornak.ini", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"})
    std::filesystem::copy_file(data + name, folder + "/" + name);
  if (samples) {
    std::filesystem::copy_file(data + "vornak.mes", folder + "/vornak.mes");
    for (const char* name : {"block.dmf", "pocket.nc"})
      std::filesystem::copy_file(data + "samples/" + name, folder + "/" + name);
  }
  return folder;
}

// Closes the main window as the user would, runs the loop to its end, and
// shuts the program and the Qt layer down.
inline void CloseProgram() {
  platform::PostMessage(g_mainWindow, platform::MsgClose, 0, 0);
  EXPECT_EQ(RunProgramLoop(), 0);
  ShutDownProgram();
  platform::qt::Uninstall();
}

}  // namespace qt_program
