// The program itself on a machine without display: each case runs
// build/bin/vornak in an empty folder on the bundled block with a bundled
// sample NC program and the bundled tables, then checks the folder's files,
// the log entry and the machined work against the program's own path.
//
// The expected cut is worked out here from the NC text by hand: the cutter's
// centre moves along the listed lines and arcs, the flat end mill of the
// program removes everything closer than its radius down to its tip (a node
// exactly on its rim is only grazed). The bundled
// controller table puts the G54 zero at machine (0, 0, -250) (the top of the
// block), and the tip lies the tool's SHIFT below the programmed point.
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "work/work_load.h"

namespace {

using namespace program_test;

constexpr double kG54Z = -250.0;  // hanuc.ctl, MEMORY G54
constexpr double kPi = std::numbers::pi;

// A feed move of the cutter's centre in XY at one programmed height: a line
// from (x0, y0) to (x1, y1), or an arc about (cx, cy) of radius r from the
// angle a0 over sweep (radians, counter-clockwise positive).
struct Segment {
  bool arc = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double cx = 0, cy = 0, r = 0, a0 = 0, sweep = 0;
  double z = 0;
};

Segment Line(double x0, double y0, double x1, double y1, double z) {
  Segment s;
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1, s.z = z;
  return s;
}

Segment Arc(double cx, double cy, double r, double a0Degrees, double sweepDegrees, double z) {
  Segment s;
  s.arc = true;
  s.cx = cx, s.cy = cy, s.r = r, s.a0 = a0Degrees * kPi / 180.0, s.sweep = sweepDegrees * kPi / 180.0, s.z = z;
  return s;
}

std::vector<Segment> Polyline(const std::vector<std::pair<double, double>>& points, double z) {
  std::vector<Segment> path;
  for (size_t i = 1; i < points.size(); ++i)
    path.push_back(Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, z));
  return path;
}

double Distance(const Segment& s, double x, double y) {
  if (!s.arc) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
  }
  // Inside the arc's angular span the distance is to the circle, else to the nearer end.
  double along = std::atan2(y - s.cy, x - s.cx) - s.a0;
  if (s.sweep < 0.0) along = -along;
  along = std::fmod(along + 4.0 * kPi, 2.0 * kPi);
  if (along <= std::fabs(s.sweep) + 1e-12) return std::fabs(std::hypot(x - s.cx, y - s.cy) - s.r);
  const double a1 = s.a0 + s.sweep;
  return std::min(std::hypot(x - s.cx - s.r * std::cos(s.a0), y - s.cy - s.r * std::sin(s.a0)),
                  std::hypot(x - s.cx - s.r * std::cos(a1), y - s.cy - s.r * std::sin(a1)));
}

struct Sample {
  std::string nc;
  double toolRadius;  // of the flat end mill the program changes to
  double toolShift;   // its SHIFT in atc.ttl
  std::vector<Segment> path;
};

// pocket.nc: T2 (FLAT 12, SHIFT 0.5), plunge at (20, 20) to Z-5, zig-zag and the rim.
Sample Pocket() {
  return {"pocket.nc", 6.0, 0.5,
          Polyline({{20, 20}, {80, 20}, {80, 30}, {20, 30}, {20, 40}, {80, 40}, {80, 50},
                    {20, 50}, {20, 60}, {80, 60}, {80, 20}, {20, 20}, {20, 60}}, -5.0)};
}

// contour.nc: T12 (FLAT 8): a rounded rectangle at Z-2, a full circle R25 at
// Z-4 and a circle R10 in two halves at Z-1, all about (50, 40).
Sample Contour() {
  std::vector<Segment> path = {
      Line(18, 10, 82, 10, -2), Arc(82, 18, 8, -90, 90, -2), Line(90, 18, 90, 62, -2), Arc(82, 62, 8, 0, 90, -2),
      Line(82, 70, 18, 70, -2), Arc(18, 62, 8, 90, 90, -2), Line(10, 62, 10, 18, -2), Arc(18, 18, 8, 180, 90, -2),
      Arc(50, 40, 25, 0, -360, -4), Arc(50, 40, 10, 180, -180, -1), Arc(50, 40, 10, 0, -180, -1)};
  return {"contour.nc", 4.0, 0.0, path};
}

// The machine height of the tip over point (x, y) of the machine XY plane after
// the whole path: the lowest tip of the segments closer to it than
// reachLimit, or top when none is.
double CutHeight(const Sample& sample, double x, double y, double reachLimit, double top) {
  double height = top;
  for (const Segment& s : sample.path)
    if (Distance(s, x, y) < reachLimit) height = std::min(height, kG54Z + s.z - sample.toolShift);
  return height;
}

// The volume the path removes from the block top down, summed over the
// grid's nodes as the grid itself holds it (each node standing for a square
// of pitch x pitch about it).
double PathVolume(const Sample& sample, double top) {
  double volume = 0.0;
  for (int32_t iy = 0; iy < g_workNy; ++iy)
    for (int32_t ix = 0; ix < g_workNx; ++ix)
      volume += top - CutHeight(sample, g_workOrigin[0] + ix * g_workPitch, g_workOrigin[1] + iy * g_workPitch,
                                sample.toolRadius, top);
  return volume * g_workPitch * g_workPitch;
}

class EndToEnd : public ProgramRun {
 protected:
  // Loads the written work and compares every node with the path: nodes the
  // cutter surely covers lie at its lowest tip within half a pitch, nodes it
  // surely misses are untouched, and the removed volume is the path's within
  // volumeShare.
  void ExpectMachinedAsThePath(const Sample& sample, const std::string& dmf, double volumeShare) {
    ASSERT_EQ(LoadDmfWork((folder_ / dmf).string().c_str()), DmfLoadResult::Loaded);
    const double top = g_workGridMax[2], pitch = g_workPitch;
    ASSERT_EQ(top, -250.0);
    ASSERT_EQ(pitch, 0.5);
    const double tolerance = pitch / 2;
    int64_t wrong = 0;
    double removed = 0.0;
    std::ostringstream firstWrong;
    for (int32_t iy = 0; iy < g_workNy; ++iy) {
      for (int32_t ix = 0; ix < g_workNx; ++ix) {
        const double x = g_workOrigin[0] + ix * pitch, y = g_workOrigin[1] + iy * pitch;
        const double h = g_workHeights[static_cast<size_t>(iy) * g_workNx + ix];
        const double deepest = CutHeight(sample, x, y, sample.toolRadius + pitch, top);
        const double shallowest = CutHeight(sample, x, y, sample.toolRadius - pitch, top);
        const bool fine = deepest == top ? h == top : h >= deepest - tolerance && h <= shallowest + tolerance;
        if (!fine && wrong++ == 0)
          firstWrong << "node (" << x << ", " << y << ") at " << h << ", expected " << deepest << " .. " << shallowest;
        removed += (top - h) * pitch * pitch;
      }
    }
    EXPECT_EQ(wrong, 0) << firstWrong.str();
    const double expected = PathVolume(sample, top);
    EXPECT_NEAR(removed, expected, volumeShare * expected) << "removed volume";
  }

};

// The stepped run (-X6) and the FAST run (-X6f) of both samples save the
// work and log one clean entry; every node lies within half a pitch of the
// path's cut (a node within a pitch of the cutter's rim may be either), and
// the removed volume is the path's within 2 %.
TEST_F(EndToEnd, SamplesAreMachinedAsTheirPaths) {
  struct Case {
    Sample sample;
    const char* step;
  };
  const Case cases[] = {{Pocket(), "-X6"}, {Pocket(), "-X6f"}, {Contour(), "-X6"}, {Contour(), "-X6f"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample.nc + " " + c.step);
    for (const std::string& name : FolderNames()) fs::remove(folder_ / name);
    const std::string nc = kSamples + c.sample.nc;
    ASSERT_EQ(Run(std::string(c.step) + " -D '" + kSamples + "block.dmf' '" + nc + "' -O machined.dmf"), 0)
        << Console();
    EXPECT_EQ(FolderNames(), (Lines{"machined.dmf", "vornak.log"}));
    EXPECT_EQ(LogLines(), Lines{nc});
    EXPECT_EQ(ReadText(Errors()), "");
    ExpectMachinedAsThePath(c.sample, "machined.dmf", 0.02);
  }
}

// A program whose first move runs in XY from the start point the load gave
// the tool (the shipped BOX-TOP: the block's corner on its top, a machine
// position) starts at the top in G54 too: no alarm, and the only cut is the
// program's slot 2 deep, in both runs.
TEST_F(EndToEnd, FirstMoveFromTheBoxTopStartsOnTheTop) {
  const fs::path nc = Inputs() / "slot.nc";
  std::ofstream(nc, std::ios::binary) << "%\nO0004 (T12 FLAT 8: A SLOT AT Y40, 2 DEEP)\nG90 G17 G40 G80 G54\n"
                                         "T12 M06\nS3000 M03\nG00 X50. Y40.\nG00 Z5.\nG01 Z-2. F100.\n"
                                         "G01 X70. F600.\nG00 Z50.\nM05\nM30\n%\n";
  const Sample slot{nc.string(), 4.0, 0.0, {Line(50, 40, 70, 40, -2)}};
  for (const char* step : {"-X6", "-X6f"}) {
    SCOPED_TRACE(step);
    for (const std::string& name : FolderNames()) fs::remove(folder_ / name);
    ASSERT_EQ(Run(std::string(step) + " -D '" + kSamples + "block.dmf' '" + nc.string() + "' -O machined.dmf"), 0)
        << Console();
    EXPECT_EQ(FolderNames(), (Lines{"machined.dmf", "vornak.log"}));
    EXPECT_EQ(LogLines(), Lines{nc.string()});
    ExpectMachinedAsThePath(slot, "machined.dmf", 0.02);
    float lowest = 0.0f;
    for (uint64_t i = 0; i < g_workCellCount; ++i) lowest = std::min(lowest, g_workHeights[i]);
    EXPECT_EQ(lowest, kG54Z - 2.0);
  }
}

// -O with ".stl" writes the machined work as an STL text file: a closed
// solid from the block's bottom to its top with the pocket's floor between.
TEST_F(EndToEnd, StlOutputIsAnStlTextFile) {
  const std::string nc = kSamples + "pocket.nc";
  ASSERT_EQ(Run("-X6 -D '" + kSamples + "block.dmf' '" + nc + "' -O pocket.stl"), 0) << Console();
  EXPECT_EQ(FolderNames(), (Lines{"pocket.stl", "vornak.log"}));
  EXPECT_EQ(LogLines(), Lines{nc});
  std::istringstream stl(ReadText(folder_ / "pocket.stl"));
  std::string word, first;
  stl >> first;
  EXPECT_EQ(first, "solid");
  const double floor = kG54Z - 5.0 - 0.5;
  double low = 1e9, high = -1e9, x, y, z;
  int32_t facets = 0, vertices = 0, onFloor = 0;
  std::string last;
  while (stl >> word) {
    if (word == "facet") ++facets;
    if (word == "vertex" && stl >> x >> y >> z) {
      ++vertices;
      low = std::min(low, z);
      high = std::max(high, z);
      if (std::fabs(z - floor) <= 0.25) ++onFloor;
    }
    last = word;
  }
  EXPECT_GT(facets, 0);
  EXPECT_EQ(vertices, 3 * facets);
  EXPECT_EQ(low, -280.0);
  EXPECT_EQ(high, kG54Z);
  EXPECT_GT(onFloor, 0);
  EXPECT_EQ(last, "endsolid");
}

// A work file no work can have, named on the command line of a stepped run:
// the log and standard error name the file and the reason, the run goes no
// further (exit status 2), and the output file the run would have written is
// left as it was.
TEST_F(EndToEnd, RefusedWorkFileIsLoggedAndNothingIsSaved) {
  const std::string block = ReadText(kSamples + "block.dmf");
  ASSERT_EQ(block.size(), 172u);
  auto patched = [&block](size_t offset, auto value) {
    std::string bytes = block;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  std::string huge = patched(112, int32_t{2000000000});
  std::memcpy(huge.data() + 116, huge.data() + 112, 4);
  // A binary STL claiming ten million triangles in 500 bytes.
  std::string cut(80, ' ');
  const uint32_t claimed = 10000000;
  cut.append(reinterpret_cast<const char*>(&claimed), 4).append(500 - 84, '\x01');
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"huge.dmf", huge, "Memory over! Try again!"},
      {"inf origin.dmf", patched(16 + 8 * 9, std::numeric_limits<double>::infinity()),
       "The DMF transform holds a value that is not a finite number."},
      {"nan height.dmf", patched(156, std::numeric_limits<float>::quiet_NaN()),
       "A DMF height or the bottom Z is not a finite number."},
      {"cut.stl", cut, "The file holds fewer triangles than its STL head declares."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : FolderNames()) fs::remove(folder_ / name);
    std::ofstream(folder_ / c.name, std::ios::binary) << c.bytes;
    std::ofstream(folder_ / "machined.dmf", std::ios::binary) << "kept";
    const std::string work = (folder_ / c.name).string();
    EXPECT_EQ(Run("-X6 -D '" + work + "' '" + kSamples + "pocket.nc' -O machined.dmf"), 2) << Console();
    Lines names = {c.name, "machined.dmf", "vornak.log"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FolderNames(), names) << Console();
    EXPECT_EQ(ReadText(folder_ / "machined.dmf"), "kept");
    EXPECT_EQ(LogLines(), Lines{work + " - " + c.reason});
    EXPECT_EQ(ReadText(Errors()), "vornak: " + work + " - " + c.reason + "\n");
  }
}

}  // namespace
