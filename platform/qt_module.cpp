/*
 * Decides whether a display is worth trying and brings in the Qt backend at run time. The
 * environment check and the installation are separate calls, and the second does not make the
 * first. Installation goes from the program's folder to the loaded module, then to its entry,
 * which gets argc and argv; each failing step sets an error text and returns false.
 */
#include "platform/qt_module.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/modules.h"

namespace platform {

bool DisplayReachable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool InstallQtBackendModule(int& argc, char** argv, std::string* error) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    *error = "the program's folder cannot be read";
    return false;
  }
  const std::string path = JoinPath(folder, QT_MODULE_NAME);
  Module module;  // stays loaded: the backend's windows live until the program ends
  if (LoadModule(path, module, error) != ModuleStatus::Ok) return false;
  using InstallEntry = bool (*)(int*, char**);
  const auto install = ModuleEntryAs<InstallEntry>(FindModuleEntry(module, QT_MODULE_ENTRY));
  if (install == nullptr) {
    *error = path + " has no entry " + QT_MODULE_ENTRY;
    UnloadModule(module);
    return false;
  }
  if (install(&argc, argv)) return true;
  *error = "no display can be reached";
  return false;
}

}  // namespace platform
