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

// 1 when the command line asked for an unattended run that ends the program
// by itself (step level 5 or more, a report step 5 or 6 alone, a work
// operation, or no display): its errors go to the log and the program's exit
// status tells how it went. Set at start-up, before the thread runs.
extern int32_t g_batchEndsProgram;

// Whether the command line's results (app/command_line.h) ask for such a run.
bool BatchRunEndsProgram();

// The end of a program that the unattended run ended: an output still to be
// written counts as not written, the log is closed, and the exit status
// (config/exit_status.h) is returned after its line went to standard error.
int32_t FinishUnattendedRun();

// The thread's body, started held at start-up and released by the main
// window's first paint (without display: its first resize). Carries out the
// single work operation, else the difference step, else the load, selection,
// report and run steps. Returns 0.
int32_t BatchRunThread();
