// The work fixture with the STL import's and the mesh exports' neighbours
// reset, a recorder of the progress display and of the KeepAlive calls, and a
// writer of binary STL files built record by record from the file layout.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "../platform/temp_folder.h"
#include "config/keep_alive.h"
#include "config/language.h"
#include "platform/clock.h"
#include "view/work_painter.h"
#include "app/progress.h"
#include "app/file_dialogs.h"
#include "app/work_loading.h"
#include "app/work_saving.h"
#include "work_fixture.h"

struct ProgressLog {
  int keepAlives = 0;
};

inline ProgressLog g_progressLog;

class StlFixture : public WorkFixture {
 protected:
  TempFolder folder_;

  void SetUp() override {
    WorkFixture::SetUp();
    ResetNeighbours();
  }
  void TearDown() override {
    ResetNeighbours();
    WorkFixture::TearDown();
  }

  static void ResetNeighbours() {
    g_progressLog = ProgressLog{};
    platform::SetTickSource({});
    g_keepAliveEnabled = 0;
    g_progress.caption.clear();
    g_progress.total = 0;
    g_progress.counter.store(0);
    g_paintStruct.dc = nullptr;
    g_openForMerge = g_openForSwing = g_swingAxis = 0;
    for (double& c : g_swingCentre) c = 0.0;
    g_swingSin = 0.0;
    g_swingCos = 1.0;
    g_exportPath[0] = '\0';
    g_progressBar = 1;
    g_stlFilter = 0;
    g_languageEnglish = 1;
    g_penColors[0] = 0x00C08040;  // red 0x40, green 0x80, blue 0xC0
  }

  // Records the keep-alive calls in g_progressLog.
  static void RecordProgress() {
    // KeepAlive reads the tick once per call (and, at an unchanged tick,
    // services nothing); so does the start of a progress display.
    platform::SetTickSource([] {
      ++g_progressLog.keepAlives;
      return g_keepAliveLastTick;
    });
  }

  std::string Path(const std::string& name) const { return folder_.Join(name); }
  std::string Write(const std::string& name, const std::string& bytes) const { return folder_.Write(name, bytes); }
};

inline std::string StlFixturePath(const char* name) {
  return std::string(VORNAK_SOURCE_DIR) + "/tests/work/fixtures/" + name;
}

// One triangle record: the normal and three vertices.
struct StlFacet {
  float normal[3];
  float vertices[3][3];
};

inline void AppendU32(std::string& out, uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
}

inline void AppendF32(std::string& out, float value, bool bigEndian) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  AppendU32(out, bits, bigEndian);
}

// A binary STL: the 80-byte header, the count (the number of facets unless
// given), the records with attribute 0.
inline std::string BinaryStl(const std::vector<StlFacet>& facets, bool bigEndian = false,
                             std::string header = std::string(80, ' '), int64_t count = -1) {
  header.resize(80, ' ');
  std::string out = header;
  AppendU32(out, count < 0 ? static_cast<uint32_t>(facets.size()) : static_cast<uint32_t>(count), bigEndian);
  for (const StlFacet& f : facets) {
    for (float n : f.normal) AppendF32(out, n, bigEndian);
    for (const auto& v : f.vertices)
      for (float c : v) AppendF32(out, c, bigEndian);
    out.append(2, '\0');
  }
  return out;
}

// A facet with the normal (0, 0, 1) and three vertices.
inline StlFacet UpFacet(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz) {
  return StlFacet{{0, 0, 1}, {{ax, ay, az}, {bx, by, bz}, {cx, cy, cz}}};
}
