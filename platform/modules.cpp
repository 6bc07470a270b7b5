/*
 * Wraps dlopen, dlsym and dlclose around a Module that holds the library handle; addresses found
 * through it are good only until UnloadModule.
 */
#include "platform/modules.h"

#include <dlfcn.h>

namespace platform {

ModuleStatus LoadModule(const std::string& path, Module& module, std::string* error) {
  // The old handle is overwritten without being closed, so unload a module before reusing it here.
  module = Module{};
  if (path.empty() || path.front() != '/') {
    if (error != nullptr) *error = "module path is not absolute: " + path;
    return ModuleStatus::NotAbsolute;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error != nullptr) {
      // dlerror clears its message when read, so it is called once and the result kept.
      const char* message = dlerror();
      *error = message != nullptr ? message : "cannot load " + path;
    }
    return ModuleStatus::LoadFailed;
  }
  module.handle = handle;
  return ModuleStatus::Ok;
}

void* FindModuleEntry(const Module& module, const std::string& name) {
  // On Linux dlsym takes a null handle as RTLD_DEFAULT and would search the whole program.
  if (module.handle == nullptr || name.empty()) return nullptr;
  return dlsym(module.handle, name.c_str());
}

ModuleEntry FindModuleEntryEitherForm(const Module& module, const std::string& name) {
  ModuleEntry entry;
  entry.address = FindModuleEntry(module, name);
  // "Init" is retried as "_Init"; an empty name must not become a lookup of "_".
  if (entry.address == nullptr && !name.empty()) {
    entry.address = FindModuleEntry(module, "_" + name);
    entry.underscored = entry.address != nullptr;
  }
  return entry;
}

void UnloadModule(Module& module) {
  if (module.handle != nullptr) dlclose(module.handle);
  module = Module{};
}

}  // namespace platform
