// The status bar of a frame window: parts with texts and an embedded progress
// bar. The bar lies over the bottom of the client area; the program keeps its
// own drawing above StatusBarHeight. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

// Gives the frame window a status bar (one per window); false when it has one.
bool CreateStatusBar(WindowHandle frame);
bool HasStatusBar(WindowHandle frame);
// Height in pixels (0 without a status bar).
int StatusBarHeight(WindowHandle frame);
// Part right edges in client pixels; -1 (or the last part) reaches the window's edge.
void SetStatusBarParts(WindowHandle frame, const std::vector<int>& rightEdges);
int StatusBarPartCount(WindowHandle frame);
// Writes a part's text, drawn with a sunken border or without one.
void SetStatusBarText(WindowHandle frame, int part, const std::string& text, bool border);
std::string GetStatusBarText(WindowHandle frame, int part);
bool StatusBarPartHasBorder(WindowHandle frame, int part);
// A part's rectangle in the status bar's own coordinates (0, 0 at its top-left).
Rect StatusBarPartRect(WindowHandle frame, int part);

// The progress bar sits over a rectangle of the status bar (status bar coordinates).
bool CreateProgressBar(WindowHandle frame, const Rect& area);
void SetProgressRange(WindowHandle frame, int minimum, int maximum);
void SetProgressPosition(WindowHandle frame, int position);
void ShowProgressBar(WindowHandle frame, bool shown);

struct ProgressBarState {
  bool exists = false;
  bool shown = false;
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  Rect area;
};
ProgressBarState GetProgressBar(WindowHandle frame);

}  // namespace platform
