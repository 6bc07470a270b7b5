// The command ids of the menu items the plug-ins insert.
#pragma once

#include <cstdint>

constexpr uint32_t CMD_WORK_PLUGIN_BASE = 32911;  // + slot, inserted into the Work menu
constexpr uint32_t CMD_SIM_PLUGIN_BASE = 32901;  // + slot, inserted into the Machining menu
constexpr uint32_t CMD_TOGGLE_NC_COMMENT_PLUGIN = 32931;  // inserted when the NC-comment plug-in is loaded
