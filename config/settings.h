// The process-wide settings of the settings file "vornak.ini", read once at
// start-up by ReadIniSettings and partly written back by SaveIniSettings.
// Variables are named after their keys. Text settings are fixed arrays; a
// longer value is cut to the array's size less one byte on a character
// boundary. Colours are R + 256*G + 65536*B.
//
// Settings of other modules that the reader also fills are declared by their
// owners: the work box and pitch (work/work_grid.h), the control point
// (app/run_state.h), the command-line flags (app/command_line.h), the panel
// layout (view/info_panel.h), the status bar edges (app/status_bar.h), the
// log folder (config/log.h) and the system figures (config/system_info.h).
#pragma once

#include <cstdint>

#include "config/path_size.h"

#include "platform/window.h"

// ---- Reading and writing ------------------------------------------------

// Reads the settings file (current folder, then program folder) into the
// settings below. A missing file, section or key leaves the defaults; keys
// the command line has set are skipped.
void ReadIniSettings();

// Writes [Save] and the colour groups the user changed in [Define] back into
// g_iniPath; window is the main window whose placement is remembered. A file
// that cannot be written is not reported.
void SaveIniSettings(platform::WindowHandle window);

// ---- Start-up paths -------------------------------------------------------

extern char g_currentDir[256];   // the current folder at start-up, ending in "/"
extern char g_iniFileName[256];  // "vornak.ini" or the name the command line gave
extern char g_iniPath[256];      // the settings file read (and written back)
extern char g_programPath[256];  // the program file
extern char g_programDir[256];   // its folder, ending in "/"
extern char g_helpPath[256];     // the help page "HELP/index.htm"

// ---- [Table] --------------------------------------------------------------

extern char g_targetTtlDir[256];  // "Target_TTLdir": folder of the tool table
extern char g_targetCtlDir[256];  // "Target_CTLdir": folder of the controller table
extern char g_targetMtlDir[256];  // "Target_MTLdir": folder of the machine table
extern char g_ttlPath[PATH_BUFFER_SIZE];       // "TOOL_TABLE" resolved (or the command line's)
extern char g_ctlPath[PATH_BUFFER_SIZE];       // "CONTROLLER_TABLE" resolved
extern char g_mtlPath[PATH_BUFFER_SIZE];       // "MACHINE_TABLE" resolved

// ---- [DMFdata] ------------------------------------------------------------

extern char g_dmfFolder[256];      // "Target_DMFdir": folder of work models
extern char g_dmfDialogDir[256];   // start folder of the work-file dialogs
extern int32_t g_saveLevel;        // "SAVE_LEVEL": 1, 2 or 3
extern uint32_t g_keepLineNumberLayer;  // "DATA_LEVEL" 1 or 3: the NC line layer is kept
extern uint32_t g_keepBackupLayers;     // "DATA_LEVEL" 1 or 2: the backup pair is kept
extern int32_t g_stlFilter;        // "STL FILTER" ON
extern int32_t g_stlCheck;         // "STL CHECK" ON
extern int32_t g_valueTypeInt;     // "VALUE TYPE" INT
extern char g_basicModelPath[PATH_BUFFER_SIZE]; // "BASIC MODEL" (or "BASIC DMF") resolved
extern int32_t g_basicModelSet;    // 1 when a Basic Model file is named
extern int32_t g_shareMode;        // "SHARE MODE" YES: the work layers are named mappings
extern char g_shareName[36];       // "SHARE NAME": base name of those mappings
extern int32_t g_syncDisplay;      // "SYNC DISPLAY" (only with SHARE MODE)

// ---- [NCdata] -------------------------------------------------------------

extern char g_ncFolder[256];  // "Target_NCdir": start folder of the NC dialogs

// ---- [OUTPUTdata] ---------------------------------------------------------

extern char g_lengthFolder[256];   // "Target_LENGTHdir": folder of the tool-check reports
extern char g_verifyDir[256];      // "Target_VERIFYdir": folder of a fixed-name report
extern char g_verifySuffix[10];    // "VERIFY SUFFIX"
extern int32_t g_createModeLength; // "CREATE MODE(LENGTH)": 1 APPEND, 0 NEW
extern int32_t g_createModeVerify; // "CREATE MODE(VERIFY)"
extern int32_t g_namingModeLength; // "NAMING MODE(LENGTH)": 0 NO, 1 FIXED, 2 AUTO
extern int32_t g_namingModeVerify; // "NAMING MODE(VERIFY)": 1 FIXED, 2 AUTO

// ---- [Optimize] -----------------------------------------------------------

extern int32_t g_vValue;             // "V-VALUE": 1 TORQUE, 0 VOLUME
extern int32_t g_optCut;             // "OPT-CUT": 0 NO, 1 OPTIMIZE, 2 ESCAPE
extern int32_t g_optAircut;          // "OPT-AIRCUT": 0 NO, 1 ESCAPE, 2 MAXOPTF, 3 other
extern int32_t g_cutData;            // "CUT-DATA": 0 NO, 1 YES, 2 other, 3 BINARY, 4 BINARY-OPEN
extern int32_t g_cutDataAutoName;    // "CUT-DATA NAME MODE" AUTO
extern char g_cutDataTextSuffix[16]; // "CUT-DATA SUFFIX(TXT)"
extern char g_cutDataBinSuffix[12];  // "CUT-DATA SUFFIX(BIN)"
extern int32_t g_optNc;              // "OPT-NC": 0 NO, 1 YES, 2 other (OPEN)
extern int32_t g_optNcAutoName;      // "OPT-NC NAME MODE" AUTO
extern char g_optNcSuffix[10];       // "OPT-NC SUFFIX"
extern float g_vApproach;            // "V-APPROACH": always 0.0
extern float g_escapeWidth;          // "ESCAPE-WIDTH"
extern float g_escapeHeight;         // "ESCAPE-HEIGHT"
extern char g_optNcDir[256];         // "Target_OPT-NCdir" (empty: the NC program's folder)
extern char g_cutDataDir[256];       // "Target_CUT-DATAdir" (empty: the NC program's folder)

// ---- [Define]: display ----------------------------------------------------

extern double g_lightVector[3];      // "LIGHT VECTOR", unit length
extern double g_lightAzimuth;        // degrees 0..360 from +X
extern double g_lightPolarAngle;     // degrees, 0 = light from straight above
extern int32_t g_optimizeDrawing;    // "OPTIMIZE DRAWING" YES
extern float g_optimizeDots;         // "OPTIMIZE DOTS": pixels per displayed cell
extern int32_t g_meshMode;           // "MESH MODE" YES
extern int32_t g_displayGuidance;    // "DISPLAY GUIDANCE": 0 NO, 1 YES, 2 DETAIL
extern int32_t g_targetArea;         // "TARGET AREA": 0 NO, 1 an area
extern double g_targetAreaValues[6]; // its x0, y0, z0, x1, y1, z1
extern int32_t g_colorMode;          // "COLOR MODE": 0 TOOL-PEN, 1 other
extern int32_t g_toolTopColorMode;   // "TOOL-TOP COLOR MODE": 0 PEN, 1 SPECIFIED
extern float g_workMargin[3];        // "WORK MARGIN(X)", "(Y)", "(Z)"
extern int32_t g_newControlPointD;   // "NEW CONTROL POINTD": 0 BOX-TOP, 1 CURRENT, 2 SPECIFY
extern int32_t g_initialControlPointMode;  // "NEW CONTROL POINT": the same words
extern double g_specifiedPointD[3];  // "SPECIFIED POINTD"
extern double g_specifiedPoint[3];   // "SPECIFIED POINT"
extern int32_t g_toolBasePoint;      // "TOOL BASE POINT": 0 BOTTOM .. 4 ARBOR-TOP
extern int32_t g_showPathWhileCutting;    // "PATH(START)" YES
extern int32_t g_pathResult;              // "PATH(RESULT)" YES
extern int32_t g_toolDisplay;             // "TOOL DISPLAY" (OFF: 0)
extern int32_t g_showConstructionPoints;  // "CONSTRUCTION POINT" ON
extern int32_t g_showBoundaryBox;         // "BOUNDARY BOX" (OFF: 0)
extern int32_t g_basicAxis;               // "BASIC AXIS"
extern int32_t g_progressBar;             // "PROGRESS BAR"
extern char g_progressName[24];           // "PROGRESS NAME" (empty: the built-in captions)
extern int32_t g_fitOnResize;             // "UPDATE" YES or FULL
extern int32_t g_soundOn;                 // "SOUND" (OFF: 0)
extern int32_t g_ignoreG00;               // "IGNORE G00" YES
extern int32_t g_differenceDisplayAlways; // "DIFFERENCE MODE" ALWAYS
extern int32_t g_volumeUnit;              // "VOLUME UNIT": 0 mm3, 1 m3
extern int32_t g_perspective;             // "PERSPECTIVE" (OFF: 0)
extern float g_angleA;                    // "ANGLE-A", degrees
extern float g_initialAngleA;
extern float g_angleB;                    // "ANGLE-B", degrees
extern float g_initialAngleB;
extern double g_expandRate;               // "EXPAND RATE": the zoom step

// ---- [Define]: colours ----------------------------------------------------

extern uint32_t g_penColors[16];   // "WORK COLOR", "PEN1 COLOR" .. "PEN15 COLOR"
extern uint32_t g_upCutColor;      // "UP-CUT COLOR"
extern uint32_t g_downCutColor;    // "DOWN-CUT COLOR"
extern uint32_t g_verticalCutColor;  // "VERTICAL-CUT COLOR"
extern uint32_t g_userColor;       // "USER COLOR"
extern uint32_t g_penkiColor;      // "PENKI COLOR"
extern uint32_t g_changeColors[3]; // "CHANGE1 COLOR" .. "CHANGE3 COLOR" (Z colour bands)
extern uint32_t g_toolTopColor;    // "TOOL-TOP COLOR"
extern uint32_t g_toolSideColor;   // "TOOL-SIDE COLOR"
extern uint32_t g_arborColor;      // "ARBOR COLOR"
extern uint32_t g_attachmentColor; // "ATTACHMENT COLOR"
extern uint32_t g_topPathColor;    // "TOP-PATH COLOR"
extern uint32_t g_controlPathColor;  // "CONTROL-PATH COLOR"
extern uint32_t g_cutPathColor;    // "CUT-PATH COLOR"
extern uint32_t g_constructionColor; // "CONSTRUCTION COLOR"
extern uint32_t g_plusColor;       // "PLUS COLOR": work above the Basic Model
extern uint32_t g_minusColor;      // "MINUS COLOR": work below the Basic Model
extern uint32_t g_backgroundColor; // "BACKGROUND"

// ---- [Define]: pitches, hand tools, checks, threads, keys ----------------

extern double g_minimumWorkPitch;  // "MINIMUM PITCH(WORK)": smallest automatic work pitch
extern int32_t g_autoWorkPitch;    // "PITCH(WORK)" AUTO
extern int32_t g_autoPitchCells;   // cells the automatic work pitch aims at
extern int32_t g_autoMovePitch;    // "PITCH(MOVE)" AUTO
extern double g_movePitchFactor;   // move pitch = factor * work pitch when AUTO
extern double g_movePitch;         // "PITCH(MOVE)" (the command line's when it gave one)
extern float g_weldingHeight;      // "WELDING(HEIGHT)"
extern float g_weldingWidth;       // "WELDING(WIDTH)"
extern int32_t g_weldingPen;       // "WELDING(PEN)"
extern float g_grinderDepth;       // "GRINDER(DEPTH)"
extern float g_grinderWidth;       // "GRINDER(WIDTH)"
extern int32_t g_grinderPen;       // "GRINDER(PEN)"
extern float g_paperDepth;         // "PAPER(DEPTH)"
extern float g_paperWidth;         // "PAPER(WIDTH)"
extern int32_t g_paperPen;         // "PAPER(PEN)"
extern float g_brushWidth;         // "BRUSH(WIDTH)"
extern float g_heraWidth;          // "HERA(WIDTH)"
extern int32_t g_interferenceCheck;   // "INTERFERENCE": 0 off, 1 on, 2 stop
extern int32_t g_arborCheck;          // "ARBOR CHECK": 0 NO, 1 OUTPUT, 2 CUT, 3 YES, 4 STOP
extern int32_t g_heightCheck;         // "HEIGHT CHECK": 0 NO, 1 OUTPUT, 2 other, 3 STOP
extern int32_t g_chipCheckMode;       // "CHIP-W CHECK": the same
extern int32_t g_pauseOnInterference; // 1 when a check stops the run
extern double g_rapidFeedrate;        // "RAPID FEEDRATE" (NO: 999999999.0)
extern int32_t g_toolClearance;       // "TOOL CLEARANCE": 0 NO, 1 YES, 2 a value
extern double g_toolClearanceValue;
extern int32_t g_arborClearance;      // "ARBOR CLEARANCE": the same
extern double g_arborClearanceValue;
extern int32_t g_threadNc;         // "threadnc": row bands of the cutting kernel (0 none)
extern int32_t g_threadNcWorkers;  // its worker threads besides the UI thread
extern int32_t g_multiThread;      // "MULTI THREAD": offset and difference workers (>= 1)
extern float g_offsetValue;        // "OFFSET VALUE"
extern int32_t g_stopKey;          // "STOP KEY": virtual key 17 Ctrl, 32 space, 19 pause
extern int32_t g_escapeKey;        // "ESCAPE KEY": 27 Esc, 3 break, 19 pause
extern int32_t g_thinCount;        // "THIN COUNT" (at least 2)
extern int32_t g_thinXEdgeAdd;     // "THIN X-EDGE" ADD
extern int32_t g_thinYEdgeAdd;     // "THIN Y-EDGE" ADD
extern int32_t g_maxMagazine;      // "MAX MAGAZINE": highest magazine number (>= 0)

// ---- [ExecEditor], [ExecSelf] ---------------------------------------------

extern char g_execProgram[256];     // "EXEC_PROGRAM": the external text editor
extern char g_execOption[256];      // "EXEC_OPTION": "%1" the file, "%2" the line
extern int32_t g_execMacroNo;       // "EXEC_MACRO_NO"
extern char g_editorMacroName[256]; // "EXEC_MACRO_NAME"
extern int32_t g_selectOpen;        // "SELECT OPEN" YES
extern int32_t g_closeEnd;          // "CLOSE END" YES
extern char g_ttlEditor[256];       // "EXEC_TTL_EDITOR" (default: EXEC_PROGRAM)
extern char g_ctlEditor[256];       // "EXEC_CTL_EDITOR"
extern char g_execMtlEditor[256];   // "EXEC_MTL_EDITOR"
extern char g_execIniEditor[256];   // "EXEC_INI_EDITOR"
extern char g_defEditor[256];       // "EXEC_DEF_EDITOR": the report template's editor
extern char g_execMonEditor[256];   // "EXEC_MON_EDITOR": the cut data's viewer
extern char g_execSelfOption[256];  // [ExecSelf] "EXEC_OPTION": options of a second instance

// ---- [Mouse] --------------------------------------------------------------

extern int32_t g_moveSwitch;        // "MOVE SWITCH": 1 RBUTTONDOWN, 0 RBUTTONCLICK
extern int32_t g_wheelZoomReverse;  // "WHEEL ZOOM" REVERSE

// ---- [Save] ---------------------------------------------------------------

extern int32_t g_saveDisplay;          // "DISPLAY": 1 = the window placement is remembered
extern int32_t g_workColorMode;        // "WORK COLOR": the work and pen colours are the user's
extern int32_t g_toolColorMode;        // "TOOL COLOR": the tool colours are the user's
extern int32_t g_lineColorMode;        // "LINE COLOR": the path colours are the user's
extern int32_t g_backgroundColorMode;  // "BACKGROUND": the background is the user's
extern int32_t g_savedWindowX;         // "X" (-1: none)
extern int32_t g_savedWindowY;         // "Y"
extern int32_t g_savedWindowHeight;    // "HEIGHT"
extern int32_t g_savedWindowWidth;     // "WIDE"
extern int32_t g_savedShowCmd;         // "SHOW": 1 normal, 3 maximised
extern int32_t g_commandMenuShown;     // "VIEW_P": the command menu window is shown
extern int32_t g_toolDialogShown;      // "VIEW_T": the tool display window is shown

// ---- [Sync] ---------------------------------------------------------------

extern uint8_t g_syncMode;          // "SYNC MODE": 0 none, 1 SYNC (lock step), 2 MAPFILE
extern char g_syncMappingName[36];  // "SHARE NAME": name of the synchronisation mapping
extern uint8_t g_syncTotal;         // "SYNC TOTAL": instances in the lock step
extern uint8_t g_syncNo;            // "SYNC NO" - 1: this instance's index

// The editor's kind: 1 Hidemaru or Maruo, 2 TeraPad, 3 K2Editor,
// 99 the editor plug-in, 0 other.
extern int32_t g_editorKind;

// The right edge of each of the ten parts (client x); the first two are fixed
// at start-up, the others are set on resize.
extern int32_t g_statusBarParts[10];

// What the panel's NC row shows: 0 nothing selected.
extern int32_t g_ncInfoMode;
