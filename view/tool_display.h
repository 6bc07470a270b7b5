// The tool display window's drawing state.
#pragma once

#include <cstdint>

#include "config/tool_table.h"

