// What the cutting calls leave behind for the run loop and the displays.
#pragma once

#include <cstdint>

// The tool of the last recorded contact or overload; -1 or below: none.
extern int32_t g_contactToolNo;
