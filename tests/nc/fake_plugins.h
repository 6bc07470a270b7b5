// Fake plug-in modules (built under plugins/) loaded from a folder of the
// test's own, with their call log and the script they answer from; and the
// tool arrays a tool plug-in fills. Each undoes what it did when it goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "config/nc_tool_data.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "nc/comment_tool.h"
#include "tests/platform/temp_folder.h"

class FakePlugins {
 public:
  FakePlugins() {
    setenv("VKTEST_PLUGIN_LOG", folder_.Join("calls.txt").c_str(), 1);
    setenv("VKTEST_PLUGIN_SCRIPT", folder_.Join("script.txt").c_str(), 1);
    std::filesystem::create_directory(folder_.Join("modules"));
  }
  ~FakePlugins() {
    UnloadPluginModules();
    unsetenv("VKTEST_PLUGIN_LOG");
    unsetenv("VKTEST_PLUGIN_SCRIPT");
  }
  FakePlugins(const FakePlugins&) = delete;
  FakePlugins& operator=(const FakePlugins&) = delete;

  // Copies build `fake` as module `name` and loads the modules' folder.
  // The modules are unloaded first and the file replaced, never rewritten
  // in place: a loaded module's file stays mapped. Loading again starts the
  // modules' calls afresh.
  void Load(const std::string& fake, const std::string& name) {
    UnloadPluginModules();
    const std::string target = folder_.Join("modules/" + name + ".so");
    std::filesystem::remove(target);
    std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/" + fake + ".so", target);
    LoadPluginModulesFrom(folder_.Join("modules"));
  }
  void Script(const std::string& text) const { folder_.Write("script.txt", text); }
  std::string Folder() const { return folder_.Path(); }
  std::string ModulesFolder() const { return folder_.Join("modules"); }

  // The logged calls that begin with prefix ("rizavar:TOOL "), in order.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::istringstream in(ReadBytes(folder_.Join("calls.txt")));
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(prefix, 0) == 0) calls.push_back(line);
    }
    return calls;
  }
  size_t Count(const std::string& prefix) const { return Calls(prefix).size(); }

 private:
  TempFolder folder_;
};

// Tool arrays of 20 magazine slots with no tool current, the comment
// plug-in switched on and no tool from the NC program.
class FakeToolArrays {
 public:
  FakeToolArrays() {
    g_maxMagazine = 20;
    AllocateToolArrays();
    Forget();
  }
  ~FakeToolArrays() {
    FreeToolArrays();
    Forget();
  }
  FakeToolArrays(const FakeToolArrays&) = delete;
  FakeToolArrays& operator=(const FakeToolArrays&) = delete;

 private:
  static void Forget() {
    ResetCurrentTool();
    g_ncCommentPluginEnabled = 1;
    g_ncFileToolFound = g_ncFileToolLengthFound = g_ncToolLengthDefined = 0;
    g_commentToolAnswer = g_commentToolLengthAnswer = g_commentArborAnswer = 0;
  }
};
