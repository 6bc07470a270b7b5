// The Qt 6 Widgets backend of the window system: real windows, menus, the
// status bar, boxes, dialogs built from templates, the standard dialogs, the
// clipboard, drops, cursors and printing. The program installs it at start-up
// on the thread that runs the user interface.
#pragma once

#include "platform/window.h"

class QWidget;

namespace platform::qt {

// False when no display can be reached (no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM): the program then runs on the headless backend.
bool DisplayAvailable();

// Creates the QApplication when there is none (argc and argv must outlive
// it), installs the Qt backend and Qt's font renderer for the canvas on the
// calling thread and puts LC_NUMERIC back to "C" after Qt has set the
// locale. False when no display is available.
bool Install(int& argc, char** argv);
// Removes the backend and destroys every window; the QApplication stays.
void Uninstall();

// The top-level widget showing a window (nullptr when unknown), for
// screenshots and tests.
QWidget* WindowWidget(WindowHandle window);

}  // namespace platform::qt
