// Every test and benchmark program drives the layers as the program does: with the hook
// tables filled by the shell, as start-up fills them.
#include "app/shell_hooks.h"

namespace {
const bool installed = (InstallShellHooks(), true);
}  // namespace
