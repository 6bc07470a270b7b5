/*
 * Routes command ids to handler functions through two arrays, one for each id range, indexed by
 * the id's distance from the range's first id. Registration and dispatch find the slot through the
 * same lookup, so both refuse an id outside the ranges. The slots start out null, so a command can
 * be dispatched only after its handler has been registered.
 */
#include "app/commands.h"

#include "app/fast_run.h"
#include "app/nc_selection.h"
#include "app/run_loop.h"
#include "app/run_stops.h"
#include "app/sim_plugin_run.h"
#include "app/work_loading.h"
#include "app/work_saving.h"
#include "config/plugins.h"

CommandHandler g_lowCommandHandlers[COMMAND_LOW_LAST - COMMAND_LOW_FIRST + 1] = {};
CommandHandler g_highCommandHandlers[COMMAND_HIGH_LAST - COMMAND_HIGH_FIRST + 1] = {};

CommandHandler* CommandHandlerSlot(uint32_t id) {
  if (id >= COMMAND_LOW_FIRST && id <= COMMAND_LOW_LAST) return &g_lowCommandHandlers[id - COMMAND_LOW_FIRST];
  if (id >= COMMAND_HIGH_FIRST && id <= COMMAND_HIGH_LAST) return &g_highCommandHandlers[id - COMMAND_HIGH_FIRST];
  return nullptr;
}

// Registering an id again replaces its handler, and a null handler empties the slot.
bool RegisterCommandHandler(uint32_t id, CommandHandler handler) {
  CommandHandler* slot = CommandHandlerSlot(id);
  if (slot == nullptr) return false;
  *slot = handler;
  return true;
}

// Writes the result only when a handler ran; on false the caller's value is left untouched.
bool DispatchCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam,
                     intptr_t* result) {
  CommandHandler* slot = CommandHandlerSlot(id);
  if (slot == nullptr || *slot == nullptr) return false;
  *result = (*slot)(window, id, wparam, lparam);
  return true;
}

void RegisterRunCommandHandlers() {
  // Covers each id between the two ends, so a command numbered in between also goes to RunCommand
  // unless registered again later.
  for (uint32_t id = CMD_REAL_MACHINING; id <= CMD_COMMAND_POINT_PATH; ++id) RegisterCommandHandler(id, RunCommand);
  RegisterCommandHandler(CMD_MACHINE_AND_OPTIMIZE, RunCommand);
  RegisterCommandHandler(CMD_FAST_SKIP_MACHINING, FastRunCommand);
  RegisterCommandHandler(CMD_FAST_MACHINE_AND_SHOW, FastRunCommand);
  for (uint32_t slot = 0; slot < PLUGIN_SLOTS; ++slot) RegisterCommandHandler(CMD_SIM_PLUGIN_BASE + slot, SimPluginRunCommand);
  for (uint32_t id = CMD_STOP_OPTION_BASE; id <= CMD_STOP_OPTION_BASE + 4; ++id)
    RegisterCommandHandler(id, StopOptionCommand);
}

void RegisterFileCommandHandlers() {
  RegisterCommandHandler(CMD_SELECT_NC, SelectNcCommand);
  RegisterCommandHandler(CMD_SELECT_NC_FIT_WORK, SelectNcCommand);
  RegisterCommandHandler(CMD_REPORT, ReportCommand);
  RegisterCommandHandler(CMD_EDIT_NC, EditNcCommand);
  for (uint32_t id : {CMD_LOAD_WORK, CMD_LOAD_WORK_SWING, CMD_LOAD_WORK_REVERSE}) RegisterCommandHandler(id, LoadWorkCommand);
  RegisterCommandHandler(CMD_SAVE_WORK, SaveWorkCommand);
  RegisterCommandHandler(CMD_DEFINE_WORK, DefineWorkCommand);
}
