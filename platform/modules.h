// Dynamic modules: the plug-in families are shared libraries loaded by
// absolute path, so that no search path can put a different library in
// their place.
#pragma once

#include <string>

namespace platform {

enum class ModuleStatus {
  Ok,
  NotAbsolute,  // the path does not begin with "/"
  LoadFailed,   // missing file, not a shared library, or unresolved symbols
};

struct Module {
  void* handle = nullptr;  // empty when nothing is loaded
};

struct ModuleEntry {
  void* address = nullptr;  // nullptr when neither form was found
  bool underscored = false; // true when found as "_" + name
};

// Loads the shared library at the absolute `path`, resolving all its symbols
// now and keeping them out of the global namespace. On failure `module` is
// empty and `error`, when given, receives the loader's message.
ModuleStatus LoadModule(const std::string& path, Module& module, std::string* error = nullptr);

// The address of the exported entry `name`, or nullptr.
void* FindModuleEntry(const Module& module, const std::string& name);

// Looks `name` up as given, then with a leading underscore, and says which
// form it found.
ModuleEntry FindModuleEntryEitherForm(const Module& module, const std::string& name);

// Unloads the library and empties `module`; nothing happens for an empty one.
void UnloadModule(Module& module);

// An entry address as a function pointer of the caller's type.
template <typename Function>
Function ModuleEntryAs(void* address) {
  return reinterpret_cast<Function>(address);
}

}  // namespace platform
