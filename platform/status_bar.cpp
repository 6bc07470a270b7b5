// The status bar of a frame window and its progress bar, kept as data; the
// backend shows them.
#include "platform/status_bar.h"

#include <algorithm>

#include "platform/window_internal.h"

namespace platform {
namespace {

// Null both for an unknown window and for one without a status bar, so callers need a single
// check. The window's record owns the bar.
internal::StatusBarRecord* Bar(WindowHandle frame) {
  internal::WindowRecord* w = internal::Find(frame);
  return w ? w->statusBar.get() : nullptr;
}

// Testing against texts is enough for edges and borders too, because SetStatusBarParts gives all
// three the same length.
bool ValidPart(const internal::StatusBarRecord* bar, int part) {
  return bar && part >= 0 && part < static_cast<int>(bar->texts.size());
}

void Changed(WindowHandle frame) { internal::System().backend->StatusBarChanged(frame); }

}  // namespace

bool CreateStatusBar(WindowHandle frame) {
  internal::WindowRecord* w = internal::Find(frame);
  if (!w || w->statusBar || w->kind != WindowKind::Frame) return false;
  w->statusBar = std::make_unique<internal::StatusBarRecord>();
  // The record must be stored first, since this call finds it again through Bar. It makes one part
  // over the full width and tells the backend.
  SetStatusBarParts(frame, {-1});
  return true;
}

bool HasStatusBar(WindowHandle frame) { return Bar(frame) != nullptr; }

int StatusBarHeight(WindowHandle frame) {
  return Bar(frame) ? internal::System().backend->StatusBarHeight() : 0;
}

void SetStatusBarParts(WindowHandle frame, const std::vector<int>& rightEdges) {
  internal::StatusBarRecord* bar = Bar(frame);
  // An empty list is ignored, so a bar never drops to zero parts.
  if (!bar || rightEdges.empty()) return;
  bar->edges = rightEdges;
  // Parts that remain keep their text and border; added ones start empty with a border. Going from
  // 3 parts to 2 and back to 3 loses the third text.
  bar->texts.resize(rightEdges.size());
  bar->borders.resize(rightEdges.size(), true);
  Changed(frame);
}

int StatusBarPartCount(WindowHandle frame) {
  internal::StatusBarRecord* bar = Bar(frame);
  return bar ? static_cast<int>(bar->edges.size()) : 0;
}

void SetStatusBarText(WindowHandle frame, int part, const std::string& text, bool border) {
  internal::StatusBarRecord* bar = Bar(frame);
  if (!ValidPart(bar, part)) return;
  bar->texts[part] = text;
  bar->borders[part] = border;
  Changed(frame);
}

std::string GetStatusBarText(WindowHandle frame, int part) {
  internal::StatusBarRecord* bar = Bar(frame);
  return ValidPart(bar, part) ? bar->texts[part] : std::string();
}

bool StatusBarPartHasBorder(WindowHandle frame, int part) {
  internal::StatusBarRecord* bar = Bar(frame);
  return ValidPart(bar, part) && bar->borders[part];
}

Rect StatusBarPartRect(WindowHandle frame, int part) {
  internal::StatusBarRecord* bar = Bar(frame);
  if (!ValidPart(bar, part)) return Rect{};
  // Not null here: ValidPart passed, so Bar has already found this window.
  internal::WindowRecord* w = internal::Find(frame);
  int width = w->frame.client.width;
  auto edge = [&](int i) {
    bool last = i == static_cast<int>(bar->edges.size()) - 1;
    // The last part reaches the window's edge whatever its stored value. With width 400 and edges
    // {100, 250, -1}, part 1 spans 100 to 250 and part 2 spans 250 to 400.
    return (bar->edges[i] < 0 || last) ? width : bar->edges[i];
  };
  int left = part == 0 ? 0 : edge(part - 1);
  // In a narrow window a part may start beyond the edge; max then gives it zero width instead of a
  // negative one. With width 200 and edges {300, -1}, part 1 runs from 300 to 300.
  return Rect{left, 0, std::max(left, edge(part)), StatusBarHeight(frame)};
}

bool CreateProgressBar(WindowHandle frame, const Rect& area) {
  internal::StatusBarRecord* bar = Bar(frame);
  if (!bar || bar->progress.exists) return false;
  bar->progress = ProgressBarState{};
  bar->progress.exists = true;
  bar->progress.area = area;
  Changed(frame);
  return true;
}

void SetProgressRange(WindowHandle frame, int minimum, int maximum) {
  internal::StatusBarRecord* bar = Bar(frame);
  if (!bar || !bar->progress.exists) return;
  bar->progress.minimum = minimum;
  // std::clamp needs its lower bound not above its upper one, so a reversed range collapses: 50 to
  // 10 becomes 50 to 50, and the position moves to 50.
  bar->progress.maximum = std::max(minimum, maximum);
  bar->progress.position = std::clamp(bar->progress.position, minimum, bar->progress.maximum);
  Changed(frame);
}

void SetProgressPosition(WindowHandle frame, int position) {
  internal::StatusBarRecord* bar = Bar(frame);
  if (!bar || !bar->progress.exists) return;
  bar->progress.position = std::clamp(position, bar->progress.minimum, bar->progress.maximum);
  Changed(frame);
}

void ShowProgressBar(WindowHandle frame, bool shown) {
  internal::StatusBarRecord* bar = Bar(frame);
  if (!bar || !bar->progress.exists) return;
  // Only the flag changes; range and position survive hiding and can still be set while the bar is
  // hidden.
  bar->progress.shown = shown;
  Changed(frame);
}

ProgressBarState GetProgressBar(WindowHandle frame) {
  internal::StatusBarRecord* bar = Bar(frame);
  // A copy, so changing it does not affect the bar. Its exists field is false when there is no
  // status bar or no progress bar.
  return bar ? bar->progress : ProgressBarState{};
}

}  // namespace platform
