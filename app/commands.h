// The command ids of the main window and the two dispatch tables that lead
// each id to its one handler. Menu items, accelerators, function keys, panel
// buttons, the command menu window, the run timer and the batch thread all
// reach a command through its id.
#pragma once

#include <cstdint>

#include "config/plugin_command_ids.h"
#include "platform/window.h"

// ---- NC data menu
constexpr uint32_t CMD_SELECT_NC = 32771;
constexpr uint32_t CMD_SELECT_NC_FIT_WORK = 32772;
constexpr uint32_t CMD_REPORT = 32773;
constexpr uint32_t CMD_EDIT_NC = 32813;
constexpr uint32_t CMD_EXIT = 105;
// ---- Work menu
constexpr uint32_t CMD_LOAD_WORK = 32784;
constexpr uint32_t CMD_LOAD_WORK_SWING = 32850;
constexpr uint32_t CMD_LOAD_WORK_REVERSE = 32785;
constexpr uint32_t CMD_DEFINE_WORK = 32787;
constexpr uint32_t CMD_SAVE_WORK = 32786;
constexpr uint32_t CMD_MERGE_WORK = 32897;
constexpr uint32_t CMD_ROTATE_MIRROR_WORK = 32826;
constexpr uint32_t CMD_MOVE_WORK = 32827;
constexpr uint32_t CMD_OFFSET_WORK = 32788;
constexpr uint32_t CMD_XYZ_CUT = 32817;
constexpr uint32_t CMD_THIN_WORK = 32898;
constexpr uint32_t CMD_PAINT_ALL = 32789;
constexpr uint32_t CMD_REMOVE_PAINT = 32790;
constexpr uint32_t CMD_REMOVE_PEN_COLORS = 32820;
constexpr uint32_t CMD_EMPHASIS_PEN = 32896;
constexpr uint32_t CMD_REMOVED_VOLUME = 32822;
constexpr uint32_t CMD_BASIC_MODEL = 32851;
constexpr uint32_t CMD_DIFFERENCE_PAINT = 32893;
constexpr uint32_t CMD_PRINT = 32815;
constexpr uint32_t CMD_SAVE_IMAGE = 32889;
// ---- Machining menu
constexpr uint32_t CMD_RUN_BASE = 32773;  // + run mode 1..5; 32773 itself is the report
constexpr uint32_t CMD_REAL_MACHINING = 32774;
constexpr uint32_t CMD_SKIP_MACHINING = 32775;
constexpr uint32_t CMD_MACHINE_AND_SHOW = 32776;
constexpr uint32_t CMD_TOOL_TIP_PATH = 32777;
constexpr uint32_t CMD_COMMAND_POINT_PATH = 32778;
constexpr uint32_t CMD_FAST_RUN_BASE = 32879;  // + run mode 2, 3; 32879 itself optimises drawing
constexpr uint32_t CMD_FAST_SKIP_MACHINING = 32881;
constexpr uint32_t CMD_FAST_MACHINE_AND_SHOW = 32882;
constexpr uint32_t CMD_OPTIONAL_BLOCK_SKIP = 32852;
constexpr uint32_t CMD_STOP_OPTION_BASE = 32853;  // + stop option 0..4
constexpr uint32_t CMD_INTERFERENCE_CHECKS = 32894;
constexpr uint32_t CMD_CONTROL_POINT = 154;
constexpr uint32_t CMD_D_CODE = 32841;
constexpr uint32_t CMD_H_CODE = 32842;
constexpr uint32_t CMD_WORK_COORDINATES = 32884;
constexpr uint32_t CMD_MACHINE_AND_OPTIMIZE = 32831;
// ---- Setting files menu
constexpr uint32_t CMD_TOOL_FILE = 32781;
constexpr uint32_t CMD_CONTROLLER_FILE = 32782;
constexpr uint32_t CMD_MACHINE_FILE = 32783;
// ---- Display menu
constexpr uint32_t CMD_COMMAND_MENU = 213;
constexpr uint32_t CMD_TOOL_DISPLAY = 32883;
constexpr uint32_t CMD_TOOL_DISPLAY_DIALOG = 32816;
constexpr uint32_t CMD_SHOW_AXES = 32828;
constexpr uint32_t CMD_SHOW_PROGRESS_BAR = 32829;
constexpr uint32_t CMD_SHOW_BOUNDARY_BOX = 32840;
constexpr uint32_t CMD_PATH_WHILE_CUTTING = 32796;
constexpr uint32_t CMD_PATH_IN_RESULT = 32798;
constexpr uint32_t CMD_PATH_POINTS = 32800;
constexpr uint32_t CMD_DISCOLORATION_REGION = 32819;
constexpr uint32_t CMD_COLORS = 32779;
constexpr uint32_t CMD_COLOR_BY_PEN = 32843;
constexpr uint32_t CMD_COLOR_BY_DIRECTION = 32844;
constexpr uint32_t CMD_MESH = 32872;
constexpr uint32_t CMD_OPTIMIZE_DRAWING = 32879;
constexpr uint32_t CMD_DIFFERENCE_TEMPORARY = 32891;
constexpr uint32_t CMD_DIFFERENCE_ALWAYS = 32892;
constexpr uint32_t CMD_RESIZE_SETTINGS = 122;
constexpr uint32_t CMD_EXPAND_RATE = 32812;
// ---- Option menu
constexpr uint32_t CMD_SOUND = 32794;
constexpr uint32_t CMD_PITCH = 138;
constexpr uint32_t CMD_HAND_TOOL_PARAMETERS = 128;
constexpr uint32_t CMD_SAVE_LEVEL_BASE = 32864;       // + save level - 1
constexpr uint32_t CMD_RETENTION_LEVEL_BASE = 32867;  // + retention choice 0..3
constexpr uint32_t CMD_INITIAL_CONDITION = 208;
// ---- Output and Help menus
constexpr uint32_t CMD_NC_OUTPUT = 32793;
constexpr uint32_t CMD_HELP = 801;
constexpr uint32_t CMD_HOME_PAGE = 32821;
constexpr uint32_t CMD_VERSION = 104;
// ---- Outside the menu: the palette of mouse modes (248..257, 261)
constexpr uint32_t CMD_MOUSE_MODE_BASE = 248;

// The two id ranges that have dispatch tables.
constexpr uint32_t COMMAND_LOW_FIRST = 104;
constexpr uint32_t COMMAND_LOW_LAST = 261;
constexpr uint32_t COMMAND_HIGH_FIRST = 32771;
constexpr uint32_t COMMAND_HIGH_LAST = 32931;

// A command's handler: the window, the whole wparam and lparam of MsgCommand.
using CommandHandler = intptr_t (*)(platform::WindowHandle window, uint32_t id, uintptr_t wparam,
                                    intptr_t lparam);

extern CommandHandler g_lowCommandHandlers[COMMAND_LOW_LAST - COMMAND_LOW_FIRST + 1];
extern CommandHandler g_highCommandHandlers[COMMAND_HIGH_LAST - COMMAND_HIGH_FIRST + 1];

// The table slot of an id (nullptr for an id outside both ranges).
CommandHandler* CommandHandlerSlot(uint32_t id);
// Makes `handler` the one handler of `id`; false for an id outside both tables.
bool RegisterCommandHandler(uint32_t id, CommandHandler handler);
// Registers the handlers of the run commands (normal, FAST and simulator
// plug-in runs, stop options).
void RegisterRunCommandHandlers();
// Registers the handlers of the NC program and work file commands (select,
// report, edit, load, save, define).
void RegisterFileCommandHandlers();
// Runs the id's handler and stores its result; false when the id has none
// (the caller then gives the message default processing).
bool DispatchCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam,
                     intptr_t* result);
