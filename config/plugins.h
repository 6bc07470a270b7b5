// The plug-in host: optional shared modules of eight families that add NC
// readers (read), simulators (sim), work readers (load), work modifiers (mod),
// work writers (save), tool data from NC comments (nccom), an editor driver
// (editor) and a data exchange with the machine controller (sync).
//
// A module is a shared library "<name>.so" in the program folder, loaded by
// absolute path only (never through a search path or the current folder).
// Its entries are exported as "VK" + family + entry ("VKREADSUFFIX"; the
// nccom family "RIZAVAR" + entry), or all of them with a leading "_". Every
// argument is passed by pointer; results come back in the values the module
// fills in. A slot is in use when its index is below the family's count and
// its module handle is not null; callers test each entry pointer before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/plugin_command_ids.h"
#include "platform/menu.h"
#include "platform/modules.h"
#include "platform/window.h"

// ---------------------------------------------------------------- entry types
// Integers are i32, coordinates f64, grid heights and tool dimensions f32,
// colours 0x00BBGGRR, attribute layers one byte per node.
extern "C" {
// FREE, CLOSE, END, TOP, EXIT.
typedef void (*PluginVoidEntry)(void);
// INIT, PARAMETER, START (ok: 0 drops, cancels or stops), GETSAVELEVEL, and
// the editor's DOWN, DOWN2, JUMP, JUMP2 (a line or a step).
typedef void (*PluginIntEntry)(int32_t* value);
// SUFFIX (char ending[10], out), OPEN (the NC path), the editor's EXECPROGRAM
// and EXECOPTION (the setting's text).
typedef void (*PluginTextEntry)(char* text);
// KIND (char name[50], out) and MENUITEM (char text[50], out); language 0 is
// Japanese, otherwise English.
typedef void (*PluginLanguageTextEntry)(int32_t* language, char* text);
// PATHCOLOR: count (at most 10) and colours[10], both out.
typedef void (*PluginPathColorEntry)(int32_t* count, uint32_t* colors);
// VKREADTOOL: kind, the eight dimensions, the name (out), shift, pen.
typedef void (*PluginToolEntry)(int32_t* kind, float* d0, float* d1, float* d2, float* d3, float* d4,
                                float* d5, float* d6, float* d7, char* name, float* shift, int32_t* pen);
// VKSIMGETTOOL: the current tool's kind, eight dimensions, shift and pen.
typedef void (*PluginSimToolEntry)(int32_t* kind, float* d0, float* d1, float* d2, float* d3, float* d4,
                                   float* d5, float* d6, float* d7, float* shift, int32_t* pen);
// VKREADTOOLLEN, VKSIMGETTOOLLEN: kind and values 1, 2, 3 and 6 of the length record.
typedef void (*PluginToolLengthEntry)(int32_t* kind, float* v1, float* v2, float* v3, float* v6);
// VKREADARBOR, VKSIMGETARBOR: loaded, type, count and the three value columns
// (diameters f32[11], heights f32[10], codes i32[10]).
typedef void (*PluginArborEntry)(int32_t* loaded, int32_t* type, int32_t* count, float* a, float* b, int32_t* c);
// VKREADSTARTPOINT: f64 start[3].
typedef void (*PluginPointEntry)(double* point);
// VKREADPATH: one record per call; unused is a value the system does not read,
// extra two i32 (path colour index, value for the simulators), delivered != 0
// when a record came.
typedef void (*PluginReadPathEntry)(int32_t* line, int32_t* motion, double* unused, double* end, double* centre,
                                    int32_t* plane, double* feed, char* text, int32_t* extra, int32_t* delivered);
// VKSIMPATHTYPE: three i32.
typedef void (*PluginPathTypeEntry)(int32_t* a, int32_t* b, int32_t* c);
// VKSIMGETWORK (last value ok) and VKMODMODWORK (last value result): grid
// maximum[3], origin[3], pitch, nx, ny and the height, attribute and
// line-number layers.
typedef void (*PluginGridEntry)(double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny,
                                float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t* value);
// VKSIMCUTWORK: one motion per call; result > 0 more follow, 0 ends, -k alarm k.
typedef void (*PluginCutWorkEntry)(int32_t* line, int32_t* motion, double* start, double* end, double* centre,
                                   int32_t* plane, double* feed, char* text, int32_t* result);
// VKLOADSTARTPOINT: has, f64 start[3].
typedef void (*PluginLoadStartPointEntry)(int32_t* has, double* start);
// VKLOADGETWORKSIZE: the file's path, grid maximum[3], origin[3], pitch.
typedef void (*PluginWorkSizeEntry)(char* path, double* gridMax, double* origin, double* pitch);
// VKLOADLOADWORK: the file's path, pitch, nx, ny and the three layers.
typedef void (*PluginLoadWorkEntry)(char* path, double* pitch, int32_t* nx, int32_t* ny, float* heights,
                                    uint8_t* attributes, int32_t* lineNumbers);
// GETBASICMODEL of mod and save: the Basic Model's height grid.
typedef void (*PluginBasicModelEntry)(float* heights);
// VKSAVESAVEWORK: the file's path, grid maximum[3], origin[3], pitch, nx, ny, the three layers.
typedef void (*PluginSaveWorkEntry)(char* path, double* gridMax, double* origin, double* pitch, int32_t* nx,
                                    int32_t* ny, float* heights, uint8_t* attributes, int32_t* lineNumbers);
// RIZAVARTOOL(F), RIZAVARTOOLLEN(F), RIZAVARARBOR(F): the NC line (or the NC
// file's path for the F forms), the values of VKREADTOOL, VKREADTOOLLEN or
// VKREADARBOR, and the result.
typedef void (*PluginCommentToolEntry)(char* source, int32_t* kind, float* d0, float* d1, float* d2, float* d3,
                                       float* d4, float* d5, float* d6, float* d7, char* name, float* shift,
                                       int32_t* pen, int32_t* result);
typedef void (*PluginCommentToolLengthEntry)(char* source, int32_t* kind, float* v1, float* v2, float* v3,
                                             float* v6, int32_t* result);
typedef void (*PluginCommentArborEntry)(char* source, int32_t* loaded, int32_t* type, int32_t* count, float* a,
                                        float* b, int32_t* c, int32_t* result);
// VKEDITORFINDWINDOW: the NC path and the found flag; VKSYNCGETNAME: the
// machine name and the supported flag.
typedef void (*PluginTextFlagEntry)(char* text, int32_t* flag);
// VKSYNCGET (changed) and VKSYNCPUT (result): D offsets, D wear, H offsets,
// H wear (each from number 1 on) and the work coordinates from the G54 row on.
typedef void (*PluginSyncEntry)(float* dOffsets, float* dWear, float* hOffsets, float* hWear,
                                float* workCoordinates, int32_t* value);
}

// ---------------------------------------------------------------- tables
// One slot of a family: the module and its entries in the family's order
// (null where the module lacks the entry).
struct ReadPluginEntries {
  platform::Module module;
  PluginTextEntry suffix = nullptr;
  PluginIntEntry init = nullptr;
  PluginLanguageTextEntry kind = nullptr;
  PluginPathColorEntry pathColor = nullptr;
  PluginTextEntry open = nullptr;
  PluginToolEntry tool = nullptr;
  PluginToolLengthEntry toolLen = nullptr;
  PluginArborEntry arbor = nullptr;
  PluginPointEntry startPoint = nullptr;
  PluginReadPathEntry path = nullptr;
  PluginVoidEntry close = nullptr;
  PluginVoidEntry free = nullptr;
};

struct SimPluginEntries {
  platform::Module module;
  PluginIntEntry init = nullptr;
  PluginLanguageTextEntry menuItem = nullptr;
  PluginIntEntry parameter = nullptr;
  PluginPathTypeEntry pathType = nullptr;
  PluginGridEntry getWork = nullptr;
  PluginIntEntry start = nullptr;
  PluginSimToolEntry getTool = nullptr;
  PluginToolLengthEntry getToolLen = nullptr;
  PluginArborEntry getArbor = nullptr;
  PluginCutWorkEntry cutWork = nullptr;
  PluginVoidEntry end = nullptr;
  PluginVoidEntry free = nullptr;
};

struct LoadPluginEntries {
  platform::Module module;
  PluginTextEntry suffix = nullptr;
  PluginIntEntry init = nullptr;
  PluginLanguageTextEntry kind = nullptr;
  PluginIntEntry parameter = nullptr;
  PluginLoadStartPointEntry startPoint = nullptr;
  PluginWorkSizeEntry getWorkSize = nullptr;
  PluginLoadWorkEntry loadWork = nullptr;
  PluginVoidEntry free = nullptr;
};

struct ModPluginEntries {
  platform::Module module;
  PluginIntEntry init = nullptr;
  PluginLanguageTextEntry menuItem = nullptr;
  PluginIntEntry parameter = nullptr;
  PluginBasicModelEntry getBasicModel = nullptr;
  PluginGridEntry modWork = nullptr;
  PluginVoidEntry free = nullptr;
};

struct SavePluginEntries {
  platform::Module module;
  PluginTextEntry suffix = nullptr;
  PluginIntEntry init = nullptr;
  PluginLanguageTextEntry kind = nullptr;
  PluginIntEntry parameter = nullptr;
  PluginBasicModelEntry getBasicModel = nullptr;
  PluginIntEntry getSaveLevel = nullptr;
  PluginSaveWorkEntry saveWork = nullptr;
  PluginVoidEntry free = nullptr;
};

struct NcComPluginEntries {
  platform::Module module;
  PluginIntEntry init = nullptr;
  PluginCommentToolEntry tool = nullptr;
  PluginCommentToolEntry toolF = nullptr;
  PluginCommentToolLengthEntry toolLen = nullptr;
  PluginCommentToolLengthEntry toolLenF = nullptr;
  PluginCommentArborEntry arbor = nullptr;
  PluginCommentArborEntry arborF = nullptr;
  PluginVoidEntry free = nullptr;
};

// The editor module has no INIT and no FREE; the settings reader hands it
// "EXEC_PROGRAM" and "EXEC_OPTION" before any module is initialised.
struct EditorPluginEntries {
  platform::Module module;
  PluginTextEntry execProgram = nullptr;
  PluginTextEntry execOption = nullptr;
  PluginTextFlagEntry findWindow = nullptr;
  PluginVoidEntry top = nullptr;
  PluginIntEntry down = nullptr;
  PluginIntEntry down2 = nullptr;
  PluginIntEntry jump = nullptr;
  PluginIntEntry jump2 = nullptr;
  PluginVoidEntry exit = nullptr;
};

struct SyncPluginEntries {
  platform::Module module;
  PluginIntEntry init = nullptr;
  PluginTextFlagEntry getName = nullptr;
  PluginSyncEntry get = nullptr;
  PluginSyncEntry put = nullptr;
  PluginVoidEntry free = nullptr;
};

constexpr int32_t PLUGIN_SLOTS = 3;               // slots of each of the five file families
constexpr int32_t PLUGIN_EXTENSION_SIZE = 10;     // a SUFFIX text, terminator included
constexpr int32_t PLUGIN_NAME_SIZE = 50;          // a KIND or MENUITEM text, terminator included
constexpr int32_t PLUGIN_PATH_COLORS = 10;        // path colours of one read module at most

extern ReadPluginEntries g_readPlugins[PLUGIN_SLOTS];
extern SimPluginEntries g_simPlugins[PLUGIN_SLOTS];
extern LoadPluginEntries g_loadPlugins[PLUGIN_SLOTS];
extern ModPluginEntries g_modPlugins[PLUGIN_SLOTS];
extern SavePluginEntries g_savePlugins[PLUGIN_SLOTS];
extern NcComPluginEntries g_ncComPlugin;
extern EditorPluginEntries g_editorPlugin;
extern SyncPluginEntries g_syncPlugin;

// Slots kept per family at load time (a module dropped by INIT stays counted
// with a null handle).
extern int32_t g_readPluginCount;
extern int32_t g_simPluginCount;
extern int32_t g_loadPluginCount;
extern int32_t g_modPluginCount;
extern int32_t g_savePluginCount;

// What the host collected, by slot. Every text is terminated, UTF-8 (a module
// text that is not valid UTF-8 is converted from code page 932) and cut on a
// character boundary.
extern char g_readPluginExtensions[PLUGIN_SLOTS][PLUGIN_EXTENSION_SIZE];   // SUFFIX
extern char g_loadPluginExtensions[PLUGIN_SLOTS][PLUGIN_EXTENSION_SIZE];
extern char g_savePluginExtensions[PLUGIN_SLOTS][PLUGIN_EXTENSION_SIZE];
extern int32_t g_readPluginPathColorCounts[PLUGIN_SLOTS];                  // PATHCOLOR, 0..10
extern uint32_t g_readPluginPathColors[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];
extern char g_readPluginKindName[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];          // KIND
extern char g_loadPluginKindName[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];
extern char g_savePluginKindName[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];
extern char g_simPluginMenuTexts[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];          // MENUITEM, without key hint
extern char g_modPluginMenuTexts[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];


// Room beyond the agreed size of a buffer a module fills, so that a module
// writing a little too far does not reach the host's own data.
constexpr size_t MODULE_BUFFER_SLACK = 256;

// Keeps a text a module wrote into a buffer of `agreed` bytes: only those
// bytes count (the module may leave it unterminated), a text that is not
// UTF-8 is taken as code page 932, and the result is cut on a character
// boundary to fit out with its terminator.
void StoreModuleText(const char* written, size_t agreed, char* out, size_t outSize);

// True when the slot holds a module in use.
inline bool PluginSlotInUse(int32_t slot, int32_t count, const platform::Module& module) {
  return slot >= 0 && slot < count && module.handle != nullptr;
}

// ---------------------------------------------------------------- host
// Loads the modules of every family from the program's folder, resolves their
// entries and asks the read, load and save modules for their file endings and
// the read modules for their path colours. Called first at start-up.
void LoadPluginModules();
// The same from a given absolute folder (tests point it at a folder of their
// own). A relative or empty folder loads nothing.
void LoadPluginModulesFrom(const std::string& folder);

// Gives the window the focus, initialises every module in use (one answering
// 0 is unloaded at once and its slot emptied), asks the kind names and menu
// texts in the language given and inserts the simulator items into the third
// top-level menu, the modifier items into the second and the nccom switch
// into the fourth. Called when the main window is created.
void InitPluginsAndInsertMenuItems(platform::WindowHandle window, platform::MenuHandle menu, int32_t language);

// Calls FREE of every module in use: read, sim, load, mod, save, nccom, sync.
void CallPluginFreeEntries();

// Unloads every module in use: read, sim, load, mod, save, nccom, editor,
// sync, and empties the tables. Called as the program's last step.
void UnloadPluginModules();

// 1 when the name ends with one of the ";"-separated entries of the list
// (ASCII case ignored; an entry longer than the name does not match; an
// empty entry matches every name). A slot without a module never matches.
int32_t MatchesExtensionList(const platform::Module& module, std::string_view name, const char* list);
int32_t MatchesExtensionList(const char* list, std::string_view name);
