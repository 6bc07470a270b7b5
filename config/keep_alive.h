// Keep-alive of long loops that do not return to the message loop (the inner
// steps of a run, the STL import).
#pragma once

#include <cstdint>

// The tick of the last service, in milliseconds.
extern uint32_t g_keepAliveLastTick;

// At most every 3000 ms of the monotonic tick (at once when the tick went
// back): lets the desktop see the window alive through the window system's
// keep-alive service, which dispatches nothing and drops at most one pending
// mouse move or paint request. Keys, commands, timer ticks and the quit
// message stay queued.
void KeepAlive();
