/*
 * Holds the one hook table, whose entries all start empty.
 */
#include "config/config_hooks.h"

ConfigHooks g_configHooks;
