// The painter's load: a million small shaded quadrilaterals (sides of 2 to
// 20 pixels, one shade brush each) filled into a 1920 x 1080 surface, by
// the canvas rasteriser and by Qt's raster QPainter on the same memory.
// Prints quads per second for both and their ratio.
#include <benchmark/benchmark.h>

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/canvas.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kQuads = 1000000;
constexpr int kShades = 50;

// Quad i owns points 4i to 4i + 3 and shades[i]; both benchmarks index it this way.
struct Load {
  std::vector<platform::Point> points;  // 4 per quad
  std::vector<int> shades;
};

const Load& TheLoad() {
  // Built once, at the first call, which each benchmark makes before its timed loop. The fixed
  // seed and the shared object give both rasterisers the same quads.
  static const Load load = [] {
    Load l;
    std::mt19937 random(12345);
    // Corners may start up to 10 pixels before the left or top edge, or run past the right or
    // bottom one, so clipping is part of the load.
    std::uniform_int_distribution<int> x(-10, kWidth), y(-10, kHeight), side(2, 20), jitter(-1, 1),
        shade(0, kShades - 1);
    for (int i = 0; i < kQuads; ++i) {
      int px = x(random), py = y(random), w = side(random), h = side(random);
      // The corners go round the quad from its top left. With px 100, py 50, w 8 and h 5 the
      // second lies within one pixel of (108, 50), the third of (108, 55), and the fourth at x 99
      // to 101, y 55.
      l.points.push_back({px, py});
      l.points.push_back({px + w + jitter(random), py + jitter(random)});
      l.points.push_back({px + w + jitter(random), py + h + jitter(random)});
      l.points.push_back({px + jitter(random), py + h});
      l.shades.push_back(shade(random));
    }
    return l;
  }();
  return load;
}

platform::Color Shade(int i) { return platform::Rgb(60 + 4 * i, 50 + 3 * i, 40 + 2 * i); }

double g_canvasRate = 0;
double g_qtRate = 0;

void CountQuads(benchmark::State& state) {
  // This counter kind multiplies the value by the iterations and divides by the time, so the quads
  // of one pass are enough.
  state.counters["quads_per_s"] = benchmark::Counter(double(kQuads), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CanvasQuads(benchmark::State& state) {
  const Load& load = TheLoad();
  platform::Surface* surface = platform::CreateSurface(kWidth, kHeight);
  platform::DeviceContext* dc = platform::CreateDeviceContext(surface);
  std::vector<platform::Brush*> brushes;
  for (int i = 0; i < kShades; ++i) brushes.push_back(platform::CreateSolidBrush(Shade(i)));
  // No outline is drawn, to match Qt::NoPen in the other benchmark.
  platform::SelectPen(dc, platform::StockPen(platform::StockPenKind::Null));
  for (auto _ : state) {
    for (int i = 0; i < kQuads; ++i) {
      platform::SelectBrush(dc, brushes[load.shades[i]]);
      platform::Polygon(dc, &load.points[4 * i], 4);
    }
    // Keeps the compiler from treating the drawn pixels as unused.
    benchmark::DoNotOptimize(platform::SurfaceRow(surface, 0)[0]);
  }
  CountQuads(state);
  // Takes the last of the benchmark's own brushes out of the context before they are deleted.
  platform::SelectBrush(dc, platform::StockBrush(platform::StockBrushKind::White));
  for (platform::Brush* brush : brushes) platform::DeleteBrush(brush);
  platform::DeleteDeviceContext(dc);
  platform::DeleteSurface(surface);
}

void BM_QtQuads(benchmark::State& state) {
  const Load& load = TheLoad();
  platform::Surface* surface = platform::CreateSurface(kWidth, kHeight);
  // The image wraps the surface's memory without copying or owning it, so the surface must live
  // until the last drawing. The factor 4 turns a stride in 32-bit pixels into the bytes per line
  // that QImage expects.
  QImage image(reinterpret_cast<uchar*>(platform::SurfaceRow(surface, 0)), kWidth, kHeight,
               platform::SurfaceStride(surface) * 4, QImage::Format_RGB32);
  std::vector<QBrush> brushes;
  for (int i = 0; i < kShades; ++i) {
    platform::Color c = Shade(i);
    brushes.emplace_back(QColor(int(platform::ColorRed(c)), int(platform::ColorGreen(c)), int(platform::ColorBlue(c))));
  }
  // Converted before the loop, so that the change of point type is not timed.
  std::vector<QPoint> points;
  for (const platform::Point& p : load.points) points.emplace_back(p.x, p.y);
  for (auto _ : state) {
    // Beginning and ending the painter is timed, but happens once per million quads.
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kQuads; ++i) {
      painter.setBrush(brushes[load.shades[i]]);
      painter.drawPolygon(&points[4 * i], 4, Qt::OddEvenFill);
    }
    painter.end();
    benchmark::DoNotOptimize(platform::SurfaceRow(surface, 0)[0]);
  }
  CountQuads(state);
  platform::DeleteSurface(surface);
}

// Keeps each benchmark's rate for the summary line.
struct Timed : benchmark::ConsoleReporter {
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Of repeated runs the median stands (it is reported after the runs).
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // The adjusted time is per iteration in the run's own unit. A pass of 250 ms becomes 0.25 s,
      // a rate of 4,000,000 quads per second.
      double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      double rate = seconds > 0 ? double(kQuads) / seconds : 0;
      // Later runs overwrite earlier ones, so the order of the reports decides which rate stays.
      if (run.benchmark_name().find("Canvas") != std::string::npos) g_canvasRate = rate;
      if (run.benchmark_name().find("Qt") != std::string::npos) g_qtRate = rate;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

// Three repetitions each, as a shared machine makes single runs noisy.
BENCHMARK(BM_CanvasQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_QtQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

int main(int argc, char** argv) {
  // Lets the program start without a display, unless the environment already names a platform
  // plugin.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // Qt has already taken its own options out of argv, and the benchmark library now takes its own
  // from the rest.
  benchmark::Initialize(&argc, argv);
  Timed reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // A rate stays 0 when a filter leaves its benchmark out; the summary is then dropped, which also
  // avoids dividing by zero.
  if (g_canvasRate > 0 && g_qtRate > 0) {
    std::printf("quads per second: canvas %.0f, Qt raster %.0f, canvas/Qt %.2f\n", g_canvasRate, g_qtRate,
                g_canvasRate / g_qtRate);
  }
  return 0;
}
