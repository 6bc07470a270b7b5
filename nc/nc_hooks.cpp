/*
 * Defines the program's one hook table; its entry starts null.
 */
#include "nc/nc_hooks.h"

NcHooks g_ncHooks;
