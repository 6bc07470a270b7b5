// The program's entry: chooses the window system once the command line is
// known, then runs start-up, the message loop and shut-down. The Qt backend
// is a module loaded only when there is a display, so that a run without
// display starts without the GUI libraries.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/headless/headless.h"
#include "platform/qt_module.h"

namespace {

int g_argc = 0;
char** g_argv = nullptr;

// No display, or none reachable: the headless backend, but only for runs that
// end by themselves; a start that would stay open is refused.
bool InstallBackendForRun() {
  if (g_noDisplay == 0 && platform::DisplayReachable()) {
    std::string error;
    if (platform::InstallQtBackendModule(g_argc, g_argv, &error)) return true;
    std::fprintf(stderr, "vornak: the window system cannot be started: %s\n", error.c_str());
    return false;
  }
  if (g_noDisplay == 0) {
    std::fprintf(stderr, "vornak: no display is available; only unattended runs without display can start\n");
    return false;
  }
  // A run without display whose NC program does not open would end having
  // done nothing, as if it had succeeded.
  if (g_ncNameNotOpened != 0) {
    std::fprintf(stderr, "vornak: %s - the NC program named on the command line cannot be opened\n",
                 g_ncNameNotOpenedText);
    return false;
  }
  // Without display nobody could use or close a program that does not end by itself.
  if (g_batchThreadWaiting == 0) {
    std::fprintf(stderr, "vornak: nothing to run without display (no work, NC program or work operation named)\n");
    return false;
  }
  platform::headless::Options options;
  options.virtualClock = false;
  options.recordProgramStarts = false;
  platform::headless::Install(options);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  return WinMain(argc, argv, InstallBackendForRun);
}
