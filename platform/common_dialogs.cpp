// The standard dialogs and the clipboard: the filter rules shared by both
// backends, the owner disabled while a dialog is open.
#include "platform/common_dialogs.h"

#include "platform/window_internal.h"

namespace platform {

std::string FilterPattern(const FileDialogRequest& request, uint32_t filterIndex) {
  if (filterIndex == 0) return request.customFilter.pattern;
  // Indices count from 1, so an index equal to the number of filters is still valid and names the
  // last one.
  if (filterIndex > request.filters.size()) return std::string();
  return request.filters[filterIndex - 1].pattern;
}

std::string AddFilterSuffix(const std::string& path, const std::string& pattern) {
  size_t nameStart = path.find_last_of('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  // An empty path or one ending in a slash has no name to extend. Dots count only from the name
  // onwards: "/a.b/part" still gets a suffix, while "part." is left alone.
  if (nameStart >= path.size() || path.find('.', nameStart) != std::string::npos) return path;
  // Without a semicolon find returns npos, and substr then takes the whole pattern.
  std::string first = pattern.substr(0, pattern.find(';'));
  while (!first.empty() && first.front() == ' ') first.erase(first.begin());
  while (!first.empty() && first.back() == ' ') first.pop_back();
  // At least one character must follow "*.". "*.NC" goes on to give ".NC"; "*.*" passes here too
  // and is turned away by the wildcard test below.
  if (first.size() < 3 || first.compare(0, 2, "*.") != 0) return path;
  std::string suffix = first.substr(1);
  if (suffix.find_first_of("*?") != std::string::npos) return path;
  return path + suffix;
}

FileDialogResult ChooseFile(const FileDialogRequest& request) {
  WindowBackend* backend = CurrentWindowBackend();
  if (!backend) return FileDialogResult{};
  // The flag returned here must go back to EndModal with the same owner. The backend is tested
  // before this call, so no early return can leave the pair open.
  bool ownerEnabled = internal::BeginModal(request.owner);
  FileDialogResult result = backend->ChooseFile(request);
  internal::EndModal(request.owner, ownerEnabled);
  return result;
}

bool ChooseColour(WindowHandle owner, Color* colour, std::array<Color, 16>* customColours) {
  WindowBackend* backend = CurrentWindowBackend();
  // Refused before BeginModal, so a bad argument leaves the owner untouched.
  if (!backend || !colour || !customColours) return false;
  bool ownerEnabled = internal::BeginModal(owner);
  bool chosen = backend->ChooseColour(owner, colour, customColours);
  internal::EndModal(owner, ownerEnabled);
  return chosen;
}

bool GetDefaultPrinter(PrintSetup* setup) {
  WindowBackend* backend = CurrentWindowBackend();
  return backend && setup && backend->GetDefaultPrinter(setup);
}

bool ShowPrintDialog(WindowHandle owner, PrintSetup* setup) {
  WindowBackend* backend = CurrentWindowBackend();
  if (!backend || !setup) return false;
  bool ownerEnabled = internal::BeginModal(owner);
  bool ok = backend->ShowPrintDialog(owner, setup);
  internal::EndModal(owner, ownerEnabled);
  return ok;
}

namespace {

// The part of `area` that lies on the surface (empty when none).
Rect AreaOnSurface(const Surface* image, const Rect& area) {
  // A missing surface yields an empty area, which both callers turn into a false result.
  if (!image) return Rect{};
  return IntersectRects(area, Rect{0, 0, SurfaceWidth(image), SurfaceHeight(image)});
}

}  // namespace

bool PrintImage(const PrintSetup& setup, const Surface* image, const Rect& area, const Rect& target) {
  WindowBackend* backend = CurrentWindowBackend();
  Rect shown = AreaOnSurface(image, area);
  // The area is tested after it was cut to the surface, so one lying wholly outside the image
  // fails here and does not reach the backend.
  if (!backend || RectIsEmpty(shown) || RectIsEmpty(target) || setup.copies < 0) return false;
  return backend->PrintImage(setup, image, shown, target);
}

int ScreenPixelsPerInch() {
  WindowBackend* backend = CurrentWindowBackend();
  // Without a backend a fixed density is returned, so callers do not have to deal with zero.
  return backend ? backend->ScreenPixelsPerInch() : 96;
}

bool CopyBitmapToClipboard(const Surface* image, const Rect& area) {
  WindowBackend* backend = CurrentWindowBackend();
  Rect copied = AreaOnSurface(image, area);
  if (!backend || RectIsEmpty(copied)) return false;
  return backend->CopyBitmapToClipboard(image, copied);
}

}  // namespace platform
