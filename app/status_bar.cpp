#include "app/status_bar.h"

int32_t g_statusBarParts[10] = {};
