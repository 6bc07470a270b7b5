/*
 * Loads a real shared object by its absolute path, looks up entries by plain or underscored name,
 * calls them and unloads the module. The load fills a Module whose handle is the state later calls
 * depend on; it is null after a failed load and after unloading. Failures are told apart by status
 * and come with an error text.
 */
#include "platform/modules.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Module;
using platform::ModuleStatus;

const std::string kTestModule = std::string(VORNAK_TEST_PLUGIN_DIR) + "/testmodule.so";

// RTLD_NOLOAD gives a handle only if the library is already in the process. That handle counts as
// another reference, so it is closed again; otherwise the check itself would keep the library
// loaded.
bool StillLoaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

TEST(PlatformOsModules, LoadsCallsBothNameFormsAndUnloads) {
  Module module;
  std::string error;
  ASSERT_EQ(platform::LoadModule(kTestModule, module, &error), ModuleStatus::Ok) << error;
  ASSERT_NE(module.handle, nullptr);

  platform::ModuleEntry add = platform::FindModuleEntryEitherForm(module, "vk_test_add");
  ASSERT_NE(add.address, nullptr);
  EXPECT_FALSE(add.underscored);
  auto addFunction = platform::ModuleEntryAs<int (*)(int, int)>(add.address);
  EXPECT_EQ(addFunction(2, 3), 5);
  EXPECT_EQ(addFunction(-7, 4), -3);

  // The plain lookup does not try the underscored form, so this name is found only by the call
  // below.
  EXPECT_EQ(platform::FindModuleEntry(module, "vk_test_calls"), nullptr);
  platform::ModuleEntry calls = platform::FindModuleEntryEitherForm(module, "vk_test_calls");
  ASSERT_NE(calls.address, nullptr);
  EXPECT_TRUE(calls.underscored);
  // The module counts the calls of its add function, and two were made above.
  EXPECT_EQ(platform::ModuleEntryAs<int (*)()>(calls.address)(), 2);

  platform::ModuleEntry missing = platform::FindModuleEntryEitherForm(module, "vk_test_missing");
  EXPECT_EQ(missing.address, nullptr);
  EXPECT_FALSE(missing.underscored);

  platform::UnloadModule(module);
  EXPECT_EQ(module.handle, nullptr);
  EXPECT_FALSE(StillLoaded(kTestModule));
  // A lookup in an unloaded module gives null instead of using the old handle.
  EXPECT_EQ(platform::FindModuleEntry(module, "vk_test_add"), nullptr);

  // Loaded again, the module starts afresh.
  ASSERT_EQ(platform::LoadModule(kTestModule, module), ModuleStatus::Ok);
  calls = platform::FindModuleEntryEitherForm(module, "vk_test_calls");
  ASSERT_NE(calls.address, nullptr);
  // The count is back to 0 because the library really left the process and its data was set up
  // anew.
  EXPECT_EQ(platform::ModuleEntryAs<int (*)()>(calls.address)(), 0);
  platform::UnloadModule(module);
}

TEST(PlatformOsModules, RefusesRelativePathsAndReportsLoadFailures) {
  struct Case {
    std::string path;
    ModuleStatus expected;
  };
  const Case cases[] = {
      {"testmodule.so", ModuleStatus::NotAbsolute},
      {"./testmodule.so", ModuleStatus::NotAbsolute},
      {"test-plugins/testmodule.so", ModuleStatus::NotAbsolute},
      {"", ModuleStatus::NotAbsolute},
      {std::string(VORNAK_TEST_PLUGIN_DIR) + "/no-such-module.so", ModuleStatus::LoadFailed},
      {std::string(VORNAK_SOURCE_DIR) + "/README.md", ModuleStatus::LoadFailed},
  };
  for (const Case& c : cases) {
    Module module;
    // New for each case, so a message from an earlier failure cannot satisfy the check below.
    std::string error;
    EXPECT_EQ(platform::LoadModule(c.path, module, &error), c.expected) << c.path;
    EXPECT_EQ(module.handle, nullptr) << c.path;
    EXPECT_FALSE(error.empty()) << c.path;
  }
}

}  // namespace
