/*
 * Gives the controller settings their storage and starting values. Lists are fixed arrays with a
 * separate count, and only the rows below that count are in use. Arrays without an initializer
 * start zeroed, as all globals do.
 */
#include "config/controller_settings.h"

// The values before the first read; ReadControllerTable sets its defaults
// itself, apart from the settings a read keeps.
int32_t g_ctlStatus = 0;
int64_t g_ctlWriteTime = 0;

char* g_controllerName = nullptr;
int32_t g_controllerNameLength = 0;
int32_t g_nameTextRed = 255, g_nameTextGreen = 0, g_nameTextBlue = 0;
int32_t g_nameBackRed = 255, g_nameBackGreen = 255, g_nameBackBlue = 0;

int32_t g_ncUnit = 1000;
// Half of one step at 1000 units: 1 / 1000 / 2 = 0.0005.
double g_halfIncrement = 0.0005;
int32_t g_unitScale = 1000;
int32_t g_unitDeg = 1000;
int32_t g_decimalPoint = 0;
int32_t g_controllerProduct = PRODUCT_FANUC;

int32_t g_onlyG40 = 1;
int32_t g_initialPlane = 17;
int32_t g_returnLevel = 1;
int32_t g_feedrateMode = 0;
int32_t g_g10Mode = 0;
int32_t g_g92Mode = 0;
int32_t g_g49Mode = 0;
int32_t g_g00Mode = 0;
int32_t g_g00Path = 0;
int32_t g_concaveArcFeed = 1;

int32_t g_checkF0 = 0;
float g_rTolerance = 1000000.0f;
int32_t g_codeCheck = 0;
char* g_checkChar = nullptr;
int32_t g_checkCharLength = 0;
int32_t g_checkRadiusOffsetStop = 0;
int32_t g_checkRadiusOffsetList = 0;
int32_t g_checkRadiusOffsetPenki = 0;
int32_t g_checkRadiusOffset = 0;
int32_t g_checkReverseArc = 0;
float g_smoothAngle = 2.0f;

int32_t g_optionalBlockSkip[10];
int32_t g_optionalBlockSkipAny = 0;
int32_t g_stopOption = 0;
char g_eorChar = ' ';
// Rows have no room for a terminator after a full-length word, so they must be read with their
// lengths.
char g_stopCharacters[MAX_STOP_WORDS][STOP_WORD_BYTES];
int32_t g_stopCharacterLengths[MAX_STOP_WORDS];
int32_t g_stopCharacterCount = 0;

// Each rule owns its two texts; an empty text is held as null with length 0.
char* g_replaceFrom[MAX_REPLACE_RULES];
int32_t g_replaceFromLength[MAX_REPLACE_RULES];
char* g_replaceTo[MAX_REPLACE_RULES];
int32_t g_replaceToLength[MAX_REPLACE_RULES];
int32_t g_replaceRuleCount = 0;

int32_t g_waitMCodes[MAX_WAIT_MCODES];
char g_waitFileNames[MAX_WAIT_MCODES][WAIT_FILE_NAME_BYTES + 1];
int32_t g_waitMCodeCount = 0;

float g_cycleG73D = 1.0f;
float g_cycleG83D = 1.0f;
double g_cycleClearance[20];
int32_t g_cycleL0Ignore = 0;
int32_t g_cycleK0Ignore = 0;
int32_t g_scaleEffect[3] = {1, 1, 1};
double g_scale[3] = {1.0, 1.0, 1.0};
double g_rotationAngle = 0.0;

// WK and G5 memory entries share these rows: G54 goes to row 4 - 3 = 1, the same row as WK1.
float g_workOffsets[WORK_COORDINATE_ROWS][3];
double g_localOffsets[WORK_COORDINATE_ROWS][3];
// An offset and its wear sit at the same entry number in two parallel arrays.
float g_hOffsetMemory[TOOL_OFFSET_ENTRIES];
float g_hWearMemory[TOOL_OFFSET_ENTRIES];
float g_dOffsetMemory[TOOL_OFFSET_ENTRIES];
float g_dWearMemory[TOOL_OFFSET_ENTRIES];
float g_feedrateTable[TOOL_OFFSET_ENTRIES];
