#include "cutting/cut_results.h"

int32_t g_contactToolNo = -1;
