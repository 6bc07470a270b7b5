/*
 * Holds the one shared hook table, with every entry null at start.
 */
#include "work/view_hooks.h"

WorkViewHooks g_workViewHooks;
