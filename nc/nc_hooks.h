// What the NC reader asks of the shell: the followed external editor moved
// to the line just read. The shell fills the table at start-up; an entry left
// empty does nothing.
#pragma once

#include <cstdint>

#include "config/config_hooks.h"

struct NcHooks {
  // Keeps the editor on the NC line (line 1: its top; else one line down).
  void (*stepEditorLine)(int32_t editorKind, int32_t lineNumber) = nullptr;
};
extern NcHooks g_ncHooks;
