// The command line: file names and options read once at start-up, before the
// settings file is read. The parser only fills settings and paths and sets
// the flags below; while a "from command line" flag is set, the settings
// reader leaves the matching keys alone, and the unattended-run thread acts
// on the batch values (app/batch_run.h).
//
// Set here but declared with their owners: g_iniFileName, g_ttlPath,
// g_ctlPath, g_mtlPath, g_basicModelPath, g_movePitch (config/settings.h),
// g_workPath, g_ncPath (app/run_state.h), g_toolPosition (config/run_state.h),
// g_workBoxMin/Max, g_workPitch and its setting (config/work_box.h),
// g_idealProcessor (config/system_info.h), g_offsetValue (config/settings.h), the window
// rectangle g_savedWindow* (config/settings.h), g_commandLineFontHeight
// (app/main_window.h), g_minimized (app/title_status.h), and the tilted
// load's swing values (work/stl_reader.h), g_exportPath (app/work_saving.h)
// and the difference painting's choices (work/difference.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "work/difference.h"

#include "config/command_line_flags.h"
#include "work/work_edits.h"
#include "work/work_flip.h"

// ---- What came from the command line (the flags the settings reader reads:
// config/command_line_flags.h)
extern int32_t g_iniFromCommandLine;         // a settings file was named (in g_iniFileName)
extern int32_t g_ncFromCommandLine;          // an NC program that opens was named (g_ncPath)
extern int32_t g_ncNameNotOpened;            // the last name tried as the NC program opened as no file
extern char g_ncNameNotOpenedText[256];     // that name as typed (its first word when unquoted)

// ---- Loading the work tilted, reversed or pressed
extern double g_swingAngle;                 // degrees; its sine and cosine go to g_swingSin/Cos
extern int32_t g_reversePressOnLoad;        // load the work reversed or pressed
// The orientation and keep options of the reversed work: work/work_flip.h.
extern char g_mergeModelPath[256];          // the Merge Model of the merge step

// ---- The unattended run
// Output kind of g_exportPath: 1 DMF, 2 STL text, 3 STL binary little-endian,
// 4 STL binary big-endian, 5 VRML 2.0 faces, 6 VRML 2.0 elevation grid,
// 7-9 save plug-in 1-3; 0 none.
extern int32_t g_batchSaveKind;
extern int32_t g_batchStep;         // step level 0-7
extern int32_t g_batchReportStep;   // report step 0, 1, 5 or 6
extern int32_t g_batchNoPrompt;     // run without questions
extern int32_t g_batchFastRun;      // use the FAST run
extern int32_t g_batchSimPlugin;    // use simulator plug-in 1-3 (0 none)
// The single work operation (0 none; the offset mode: config/command_line_flags.h).
extern int32_t g_batchMergePriority;    // +1 high, -1 low
extern int32_t g_batchMoveMode;         // 1 shift by g_moveShift, 2 minimum corner to g_moveTarget
extern int32_t g_batchRotateMode;       // 1 90°, 2 180°, 3 -90°, 4 X mirror, 5 Y mirror
extern int32_t g_batchPaintMode;        // 1 paint all with penki, 2 remove the penki
extern int32_t g_batchPenRemoval;       // remove the colour of pen 1-15, 16 all pens
extern int32_t g_batchDifferenceStep;   // difference painting
// The move's g_moveShift and g_moveTarget: work/work_edits.h.
// An unattended run is to be carried out: start-up creates the batch thread.
// (Declared with the thread in app/main_window.h: g_batchThreadWaiting.)

// The text after the program name, rebuilt from the program's arguments:
// joined with blanks, an argument holding a blank or a tab put in double quotes.
std::string JoinCommandLineArguments(int argc, char** argv);

// Reads the whole command line (the text after the program name) into the
// values above. Reads nothing beyond the text; malformed numbers read as 0.
void ParseCommandLine(std::string_view text);

// One file token from `position` on (after any blanks): in double quotes
// everything up to the closing quote (or the end of the text), else up to
// the next blank. ".DMF" is appended unless the name ends in ".DMF", ".STL" or
// a load plug-in's suffix. `position` is left behind the token.
std::string ReadCommandLineFileToken(std::string_view text, size_t& position);

// Resolves a shortcut file to its target. The desktop has no shortcut files
// of this kind: answers false and leaves the path as it is.
bool ResolveShortcut(std::string& path);
