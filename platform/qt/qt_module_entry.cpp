// The entry of the Qt backend module that the program loads when there is a
// display (platform/qt_module.h).
#include "platform/qt/qt_backend.h"
#include "platform/qt_module.h"

extern "C" __attribute__((visibility("default"))) bool VornakInstallQtBackend(int* argc, char** argv) {
  return platform::qt::Install(*argc, argv);
}
