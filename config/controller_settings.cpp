#include "config/controller_settings.h"

int32_t g_ncUnit = 1000;
