// TEMPORARY seams of the command line and the unattended run to shell
// modules that do not exist yet. Each is replaced by the owner's own
// declaration when that module arrives:
//   - the file dialogs' plug-in suffix matching (MatchesExtensionList);
//   - the work loading's result flag for a command-line work file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/modules.h"

// MatchesExtensionList: 1 when `name` ends with one of the ";"-separated
// entries of `list` (ASCII case ignored); an empty slot (no module) never
// matches. Null: no plug-in suffix matches.
extern int32_t (*g_matchesExtensionList)(const platform::Module& module, const std::string& name,
                                         const char* list);

// Set by the work load command: the command-line work file was found.
extern int32_t g_workCheckFile;
