/*
 * Runs the program's WinMain in a forked child and reports how its wall time splits between
 * wrapped groups of calls. Link-time wrappers put a Timed object around each real entry; nested
 * Timed objects share a per-thread frame stack, so each second counts for the innermost wrapped
 * call. The totals gather in the child's globals, which RunChild turns into fractions after
 * WinMain returns and writes to a pipe as one raw RunTiming. RunProgramTimed forks, reads that
 * struct, then reaps the child, and reports status -1 if any of this fails.
 */
#include "run_timing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/canvas.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// CATEGORIES is the count that sizes g_seconds, so a new category goes before it and also needs
// its own share in RunChild, or its time ends up in `other`.
enum Category { INTERPRETATION, KERNEL, DRAWING, RUN_LOOP, CATEGORIES };

// Exclusive seconds per category, and the longest kernel call, of this
// process (the child): the wrapped entries all run on the UI thread.
double g_seconds[CATEGORIES] = {};
// Unlike g_seconds this is inclusive: wrapped calls inside the kernel call are not taken off.
double g_longestKernel = 0.0;

// The wrapped call in progress on this thread that encloses the current one.
struct Frame {
  Category category;
  Clock::time_point start;
  double nested;  // seconds of wrapped calls inside it
};
// Calls nested deeper than 16 get no frame; their time stays with the category of the sixteenth.
thread_local Frame t_frames[16];
thread_local int t_depth = 0;

// Times one wrapped call; its time less that of the wrapped calls inside it
// counts for its category.
class Timed {
 public:
  // Depth grows even without a frame, so that the destructor's decrement always matches.
  explicit Timed(Category category) : frame_(t_depth < 16 ? &t_frames[t_depth] : nullptr) {
    ++t_depth;
    if (frame_ != nullptr) *frame_ = Frame{category, Clock::now(), 0.0};
  }
  // Example: a block loop of 10 s containing one 4 s kernel call adds 4 to KERNEL and 10 - 4 = 6
  // to RUN_LOOP.
  ~Timed() {
    --t_depth;
    if (frame_ == nullptr) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - frame_->start).count();
    g_seconds[frame_->category] += elapsed - frame_->nested;
    if (frame_->category == KERNEL) g_longestKernel = std::max(g_longestKernel, elapsed);
    // The parent receives the whole elapsed time, not the exclusive part, because deeper calls
    // have already been taken off this frame and lie within its elapsed time.
    if (t_depth > 0 && t_depth <= 16) t_frames[t_depth - 1].nested += elapsed;
  }
  // A copy would run the destructor twice for one increment and unbalance t_depth.
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  Frame* frame_;
};

bool InstallHeadless() {
  platform::headless::Options options;
  options.virtualClock = false;
  options.recordProgramStarts = false;
  platform::headless::Install(options);
  return true;
}

}  // namespace

// The wrappers: the linker sends the program's calls of each entry here
// (--wrap), and __real_ is the entry itself.
#define VORNAK_WRAP(symbol) __asm__("__wrap_" symbol)
// The symbols are mangled C++ names, so they encode the parameter types: when an entry's signature
// changes, its strings here and the linker's --wrap option must change too.
#define VORNAK_REAL(symbol) __asm__("__real_" symbol)

int32_t RealReadNextNcBlock() VORNAK_REAL("_Z15ReadNextNcBlockv");
int32_t WrapReadNextNcBlock() VORNAK_WRAP("_Z15ReadNextNcBlockv");
// The asm label sits on a separate declaration because GCC does not accept one on a function
// definition.
int32_t WrapReadNextNcBlock() {
  Timed timed(INTERPRETATION);
  // The result is computed before `timed` is destroyed, so the whole real call is measured.
  return RealReadNextNcBlock();
}

void RealNextNcMotion() VORNAK_REAL("_Z12NextNcMotionv");
void WrapNextNcMotion() VORNAK_WRAP("_Z12NextNcMotionv");
void WrapNextNcMotion() {
  Timed timed(INTERPRETATION);
  RealNextNcMotion();
}

void RealCutAtToolPosition(float*, uint8_t*, int32_t*, int32_t, int32_t, int32_t, int32_t, double, double, int32_t,
                           int32_t, double, double, double) VORNAK_REAL("_Z17CutAtToolPositionPfPhPiiiiiddiiddd");
void WrapCutAtToolPosition(float*, uint8_t*, int32_t*, int32_t, int32_t, int32_t, int32_t, double, double, int32_t,
                           int32_t, double, double, double) VORNAK_WRAP("_Z17CutAtToolPositionPfPhPiiiiiddiiddd");
void WrapCutAtToolPosition(float* heights, uint8_t* attributes, int32_t* lines, int32_t nx, int32_t ny,
                           int32_t lastColumn, int32_t lastRow, double pitch, double pitchSquared, int32_t runMode,
                           int32_t drawFlag, double dx, double dy, double dz) {
  Timed timed(KERNEL);
  RealCutAtToolPosition(heights, attributes, lines, nx, ny, lastColumn, lastRow, pitch, pitchSquared, runMode,
                        drawFlag, dx, dy, dz);
}

int32_t RealCutAlongMoveFast(float*, uint8_t*, int32_t*, int32_t, int32_t, int32_t, int32_t, double, int32_t)
    VORNAK_REAL("_Z16CutAlongMoveFastPfPhPiiiiidi");
int32_t WrapCutAlongMoveFast(float*, uint8_t*, int32_t*, int32_t, int32_t, int32_t, int32_t, double, int32_t)
    VORNAK_WRAP("_Z16CutAlongMoveFastPfPhPiiiiidi");
int32_t WrapCutAlongMoveFast(float* heights, uint8_t* attributes, int32_t* lines, int32_t nx, int32_t ny,
                             int32_t lastColumn, int32_t lastRow, double pitch, int32_t runMode) {
  Timed timed(KERNEL);
  return RealCutAlongMoveFast(heights, attributes, lines, nx, ny, lastColumn, lastRow, pitch, runMode);
}

void RealShowCurrentPosition(int32_t) VORNAK_REAL("_Z19ShowCurrentPositioni");
void WrapShowCurrentPosition(int32_t) VORNAK_WRAP("_Z19ShowCurrentPositioni");
void WrapShowCurrentPosition(int32_t first) {
  Timed timed(DRAWING);
  RealShowCurrentPosition(first);
}

void RealDrawPathSegment(platform::Pen*, platform::Pen*, platform::Pen*)
    VORNAK_REAL("_Z15DrawPathSegmentPN8platform3PenES1_S1_");
void WrapDrawPathSegment(platform::Pen*, platform::Pen*, platform::Pen*)
    VORNAK_WRAP("_Z15DrawPathSegmentPN8platform3PenES1_S1_");
void WrapDrawPathSegment(platform::Pen* solid, platform::Pen* dot, platform::Pen* dashDot) {
  Timed timed(DRAWING);
  RealDrawPathSegment(solid, dot, dashDot);
}

void RealRedrawWorkRegion(platform::DeviceContext*, int32_t)
    VORNAK_REAL("_Z16RedrawWorkRegionPN8platform13DeviceContextEi");
void WrapRedrawWorkRegion(platform::DeviceContext*, int32_t)
    VORNAK_WRAP("_Z16RedrawWorkRegionPN8platform13DeviceContextEi");
void WrapRedrawWorkRegion(platform::DeviceContext* dc, int32_t toolDisplay) {
  Timed timed(DRAWING);
  RealRedrawWorkRegion(dc, toolDisplay);
}

void RealRefreshToolArea(platform::DeviceContext*, const platform::DeviceContext*, const double*)
    VORNAK_REAL("_Z15RefreshToolAreaPN8platform13DeviceContextEPKS0_PKd");
void WrapRefreshToolArea(platform::DeviceContext*, const platform::DeviceContext*, const double*)
    VORNAK_WRAP("_Z15RefreshToolAreaPN8platform13DeviceContextEPKS0_PKd");
void WrapRefreshToolArea(platform::DeviceContext* front, const platform::DeviceContext* back, const double* position) {
  Timed timed(DRAWING);
  RealRefreshToolArea(front, back, position);
}

void RealFlushFrontSurface(platform::WindowHandle, const platform::Rect&)
    VORNAK_REAL("_ZN8platform17FlushFrontSurfaceENS_12WindowHandleERKNS_4RectE");
void WrapFlushFrontSurface(platform::WindowHandle, const platform::Rect&)
    VORNAK_WRAP("_ZN8platform17FlushFrontSurfaceENS_12WindowHandleERKNS_4RectE");
void WrapFlushFrontSurface(platform::WindowHandle window, const platform::Rect& rect) {
  Timed timed(DRAWING);
  RealFlushFrontSurface(window, rect);
}

void RealRunBlockLoop(platform::WindowHandle) VORNAK_REAL("_Z12RunBlockLoopN8platform12WindowHandleE");
void WrapRunBlockLoop(platform::WindowHandle) VORNAK_WRAP("_Z12RunBlockLoopN8platform12WindowHandleE");
// Only the loop's own time remains here, including any waiting, since the clock measures wall time
// and not CPU time.
void WrapRunBlockLoop(platform::WindowHandle window) {
  Timed timed(RUN_LOOP);
  RealRunBlockLoop(window);
}

namespace {

// The child: the program's whole life, then its timing into the pipe.
[[noreturn]] void RunChild(int pipe, const std::string& folder, const std::vector<std::string>& args) {
  // Leaving without a write closes the pipe, so the parent reads end of file and returns status
  // -1.
  if (chdir(folder.c_str()) != 0) _exit(126);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  std::vector<char*> argv;
  // The pointers refer into `args`, which outlives the call; nothing is prepended, so args[0]
  // becomes argv[0].
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  RunTiming timing;
  timing.status = WinMain(static_cast<int>(args.size()), argv.data(), InstallHeadless);
  const double total = std::chrono::duration<double>(Clock::now() - start).count();
  if (total > 0.0) {
    timing.interpretation = g_seconds[INTERPRETATION] / total;
    timing.kernel = g_seconds[KERNEL] / total;
    timing.drawing = g_seconds[DRAWING] / total;
    timing.runLoop = g_seconds[RUN_LOOP] / total;
    // The shares are exclusive and can be summed: 0.2, 0.5, 0.1 and 0.15 leave 0.05 here.
    timing.other = 1.0 - timing.interpretation - timing.kernel - timing.drawing - timing.runLoop;
  }
  timing.longestKernelMs = g_longestKernel * 1000.0;
  timing.sliceMs = g_sliceLengthActive;
  // _exit does not flush stdio buffers, so the program's remaining output must be flushed first.
  std::fflush(stdout);
  std::fflush(stderr);
  // Raw bytes suffice because both processes are the same binary and RunTiming holds plain
  // numbers; a string or pointer member would break this.
  const bool written = write(pipe, &timing, sizeof timing) == static_cast<ssize_t>(sizeof timing);
  // This exit code tells only whether the timing was delivered; WinMain's result travels in
  // timing.status.
  _exit(written ? 0 : 1);
}

}  // namespace

RunTiming RunProgramTimed(const std::string& folder, const std::vector<std::string>& args) {
  RunTiming timing;
  timing.status = -1;
  int ends[2];
  if (pipe(ends) != 0) return timing;
  // Otherwise text still buffered would be copied by the fork and printed twice, as the child
  // flushes stdout as well.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    RunChild(ends[1], folder, args);
  }
  // The parent must drop its write end before reading, or a child that dies without writing would
  // leave the read blocked forever.
  close(ends[1]);
  RunTiming received;
  // A failed fork (pid -1) skips the read; `::` is needed because the local `read` hides the
  // function.
  const bool read = pid > 0 && ::read(ends[0], &received, sizeof received) == static_cast<ssize_t>(sizeof received);
  close(ends[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  // Both a complete struct and a clean exit are required; a program that itself returned nonzero
  // still yields its timing.
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? received : timing;
}
