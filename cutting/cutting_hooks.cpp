/*
 * Defines the one shared hook table.
 */
#include "cutting/cutting_hooks.h"

// Constant-initialised: its entry is null before any dynamic initialiser runs.
CuttingHooks g_cuttingHooks;
