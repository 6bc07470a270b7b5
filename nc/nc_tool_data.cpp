#include "nc/nc_tool_data.h"

int32_t g_ncFileToolLengthFound = 0;
