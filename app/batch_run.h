// The unattended run: a thread that carries out what the command line asked
// for (app/command_line.h) by sending the main window the same command ids
// the menu sends, each handled on the UI thread while the thread waits, and
// by polling the run and background-job flags between commands. It never
// touches the window or the data itself. Ending the program means posting
// MsgUser to the main window (which joins the thread and closes) and leaving.
#pragma once

#include <cstdint>

// The pause between two readings of g_runMode or g_backgroundJob.
constexpr uint32_t BATCH_POLL_MS = 100;

// The thread's body, started held at start-up and released by the main
// window's first paint (without display: its first resize). Carries out the
// single work operation, else the difference step, else the load, selection,
// report and run steps. Returns 0.
int32_t BatchRunThread();
