/*
 * Holds the flags and answers for NC-supplied tool data, initially 0.
 */
#include "config/nc_tool_data.h"

int32_t g_ncFileToolFound = 0;
int32_t g_ncFileToolLengthFound = 0;
int32_t g_ncToolLengthDefined = 0;
int32_t g_commentToolAnswer = 0;
int32_t g_commentToolLengthAnswer = 0;
int32_t g_commentArborAnswer = 0;
