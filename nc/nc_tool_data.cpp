/*
 * Defines two shared tool-length integers, both zero until other code sets them.
 */
#include "nc/nc_tool_data.h"

int32_t g_ncFileToolLengthFound = 0;
int32_t g_ncToolLengthDefined = 0;
