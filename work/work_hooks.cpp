/*
 * Defines the one hook table, whose entries all start null.
 */
#include "work/work_hooks.h"

WorkHooks g_workHooks;
