// Fake plug-in modules (built under plugins/) loaded from a folder of the
// test's own, with their call log and the script they answer from, and the
// tool arrays a tool plug-in fills. Everything is undone when it goes.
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
    g_maxMagazine = 20;
    AllocateToolArrays();
    g_ncCommentPluginEnabled = 1;
  }
  ~FakePlugins() {
    UnloadPluginModules();
    unsetenv("VKTEST_PLUGIN_LOG");
    unsetenv("VKTEST_PLUGIN_SCRIPT");
    FreeToolArrays();
    ResetCurrentTool();
    g_ncCommentPluginEnabled = 1;
    g_ncFileToolFound = g_ncFileToolLengthFound = g_ncToolLengthDefined = 0;
    g_commentToolAnswer = g_commentToolLengthAnswer = g_commentArborAnswer = 0;
  }
  FakePlugins(const FakePlugins&) = delete;
  FakePlugins& operator=(const FakePlugins&) = delete;

  // Copies build `fake` as module `name` and loads the modules' folder.
  void Load(const std::string& fake, const std::string& name) {
    std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/" + fake + ".so",
                               folder_.Join("modules/" + name + ".so"),
                               std::filesystem::copy_options::overwrite_existing);
    UnloadPluginModules();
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
