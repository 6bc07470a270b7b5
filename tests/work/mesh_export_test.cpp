/*
 * Writes a work's height grid out as STL and VRML and checks the bytes against expected text, a
 * second reader and arithmetic on the grid itself. A test first fills the global grid, from a
 * block, a formula or a seeded random pattern, and then Export sets g_exportPath, runs the writer
 * for the kind and returns the file's bytes. STL bytes go through ReadStl, and the triangles are
 * then counted, summed to a volume or compared with their stored normals. The grid, the export
 * path and the hooks are globals, so a test must set them before a write and copy what it needs
 * before FreeWorkGrid. The last test swaps in a failing write function and a failing allocation to
 * show that an existing target keeps its content.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "stl_fixture.h"
#include "work/checked_write.h"
#include "work/stl_export.h"
#include "work/stl_import.h"
#include "work/vrml_export.h"
#include "work/work_load.h"

namespace {

// A triangle as read back from an exported file.
struct Triangle {
  // The normal as the file states it, not computed from p, so that a test can compare it with the
  // order of the three corners.
  double normal[3];
  double p[3][3];
};

// Builds the bit pattern byte by byte, so the result doesn't depend on the byte order of the
// machine running the test. The bytes 3F 80 00 00 read as big-endian give 0x3F800000, which is
// 1.0f.
float F32At(const std::string& bytes, size_t offset, bool bigEndian) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    // The cast to unsigned char comes first because a plain char of 0x80 or more can be negative,
    // and its sign bits would then spill into the higher bytes.
    const uint32_t b = static_cast<unsigned char>(bytes[offset + i]);
    bits |= b << (bigEndian ? 24 - 8 * i : 8 * i);
  }
  // The bits are copied, not converted: an assignment would turn 0x3F800000 into the number
  // 1065353216.
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

uint32_t U32At(const std::string& bytes, size_t offset, bool bigEndian) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= uint32_t{static_cast<unsigned char>(bytes[offset + i])} << (bigEndian ? 24 - 8 * i : 8 * i);
  return value;
}

// Reads an exported STL back, independently of the import: text by its
// lines, binary by its records (the count must match the records present).
std::vector<Triangle> ReadStl(const std::string& bytes, int32_t kind) {
  std::vector<Triangle> out;
  if (kind == EXPORT_STL_TEXT) {
    std::istringstream in(bytes);
    std::string line;
    // One triangle is carried across lines: the facet line sets its normal, the vertex lines its
    // corners, and the endfacet line stores it.
    Triangle t{};
    int vertex = 0;
    double v[3];
    while (std::getline(in, line)) {
      // sscanf returns the number of values converted, so 3 marks a complete line of this sort.
      // Blanks in the pattern match any amount of white space, so the indentation isn't checked
      // here; the endfacet line below is compared exactly.
      if (std::sscanf(line.c_str(), "  facet normal %lf %lf %lf", &t.normal[0], &t.normal[1], &t.normal[2]) == 3) {
        vertex = 0;
      } else if (std::sscanf(line.c_str(), "      vertex %lf %lf %lf", &v[0], &v[1], &v[2]) == 3) {
        // A fourth vertex isn't stored but is still counted. Its facet then fails the test for
        // exactly three at endfacet and is left out, which shows up as a wrong triangle count.
        if (vertex < 3) std::memcpy(t.p[vertex], v, sizeof v);
        ++vertex;
      } else if (line == "  endfacet" && vertex == 3) {
        out.push_back(t);
      }
    }
    return out;
  }
  const bool be = kind == EXPORT_STL_BINARY_BE;
  EXPECT_GE(bytes.size(), 84u);
  const uint32_t count = U32At(bytes, 80, be);
  EXPECT_EQ(bytes.size(), 84 + 50 * static_cast<size_t>(count));
  // A record is 50 bytes: twelve f32 values (48 bytes) and two more bytes. The first starts at 84,
  // after the 80-byte title and the 4-byte count. The loop follows the bytes present, not the
  // count, so a wrong count can't lead it past the end.
  for (size_t r = 84; r + 50 <= bytes.size(); r += 50) {
    Triangle t{};
    for (int i = 0; i < 3; ++i) t.normal[i] = F32At(bytes, r + 4 * i, be);
    // Corner v, coordinate i lies at r + 12 + 12 * v + 4 * i, the first 12 bytes being the normal.
    // The last value (v = 2, i = 2) starts at r + 44 and ends just before the two closing bytes.
    for (int v = 0; v < 3; ++v)
      for (int i = 0; i < 3; ++i) t.p[v][i] = F32At(bytes, r + 12 + 12 * v + 4 * i, be);
    EXPECT_EQ(bytes[r + 48], 0);
    EXPECT_EQ(bytes[r + 49], 0);
    out.push_back(t);
  }
  return out;
}

// The volume a closed mesh encloses (positive when its faces point outwards).
double SignedVolume(const std::vector<Triangle>& triangles) {
  double volume = 0.0;
  for (const Triangle& t : triangles) {
    const double* a = t.p[0];
    const double* b = t.p[1];
    const double* c = t.p[2];
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin, a · (b ×
    // c) / 6. For (1,0,0), (0,1,0), (0,0,1) that is 1/6, and with two corners swapped it is -1/6.
    // Parts outside a closed mesh cancel, so a missing or reversed triangle generally shifts the
    // sum.
    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
  }
  return volume;
}

// The volume above the base Z of the grid surface with every cell split
// from (ix + 1, iy) to (ix, iy + 1).
double GridVolume() {
  // Half a cell's area, since each cell counts as two triangular prisms.
  const double b = g_workOrigin[2], area = g_workPitch * g_workPitch / 2.0;
  const auto h = [](int ix, int iy) { return double{g_workHeights[iy * g_workNx + ix]}; };
  double volume = 0.0;
  for (int iy = 0; iy + 1 < g_workNy; ++iy)
    for (int ix = 0; ix + 1 < g_workNx; ++ix) {
      // A prism's volume is its base area times the mean of its three heights above the base. With
      // pitch 1, base 0 and heights 0, 0, 0 and 3 at (ix + 1, iy + 1), this half adds 0 and the
      // next adds 0.5. The other diagonal would give another volume for such a cell, so the split
      // has to match the exporter's.
      volume += area * ((h(ix, iy) + h(ix + 1, iy) + h(ix, iy + 1)) / 3.0 - b);
      volume += area * ((h(ix + 1, iy + 1) + h(ix, iy + 1) + h(ix + 1, iy)) / 3.0 - b);
    }
  return volume;
}

// The path of the latest export stays in g_exportPath after Export returns; tests rely on this
// when they pass it on to DetectStlKind or LoadStlWork.
class MeshExportTest : public StlFixture {
 protected:
  // Exports the work as kind to name; returns the file's bytes.
  std::string Export(int32_t kind, const std::string& name = "work.out") {
    std::snprintf(g_exportPath, sizeof g_exportPath, "%s", Path(name).c_str());
    // The elevation grid has a writer of its own; the other kinds share WriteWorkAsMesh, which
    // takes the kind.
    const uint32_t result = kind == EXPORT_VRML_POINTS ? WriteWorkAsElevationGrid() : WriteWorkAsMesh(kind);
    EXPECT_EQ(result, CHECKED_WRITE_DONE) << kind;
    return ReadBytes(g_exportPath);
  }
  static void MakeRandomWork(int nx, int ny, unsigned seed);
  // An uncut 3 x 2 block from (0, 0, 0) to (2, 1, 3).
  static void UncutBlock() {
    SetBox(0, 0, 0, 2, 1, 3);
    // A failed ASSERT only leaves this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(DefineBlockWork(), 1);
  }
};

// A random work of flats, strips sloped in X and in Y, general cells and
// nodes at the base Z, in blocks of 4 x 4 nodes, heights in steps of 0.25 mm.
void MeshExportTest::MakeRandomWork(int nx, int ny, unsigned seed) {
  // The standard fixes the sequence of mt19937 for a given seed, and plain remainders are taken
  // from it, so a seed gives the same work with every library.
  std::mt19937 random(seed);
  // The extra column and row of blocks cover a remainder: 17 nodes give 17 / 4 + 1 = 5 blocks, and
  // node 16 falls in block 4.
  std::vector<int> kinds((nx / 4 + 1) * (ny / 4 + 1));
  std::vector<int> levels(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    kinds[i] = static_cast<int>(random() % 5);
    levels[i] = static_cast<int>(random() % 20);
  }
  std::vector<int> noise(static_cast<size_t>(nx) * ny);
  // The noise is drawn for every node beforehand, so the height function below depends on ix and
  // iy alone and not on how often or in which order it is called.
  for (int& n : noise) n = static_cast<int>(random() % 9);
  MakeShapedWork(
      nx, ny,
      [&](int ix, int iy) {
        const size_t block = static_cast<size_t>(iy / 4) * (nx / 4 + 1) + ix / 4;
        // Levels 0 to 19 give -5.0 to -0.25. All heights are multiples of 0.25, which f32 holds
        // exactly, so nodes meant to be level are exactly equal.
        const double c = -5.0 + 0.25 * levels[block];
        switch (kinds[block]) {
          case 0: return c;
          case 1: return c + 0.25 * iy;  // level along X, sloped in Y
          case 2: return c + 0.25 * ix;  // sloped in X
          case 3: return c + 0.25 * noise[static_cast<size_t>(iy) * nx + ix];
          default: return -5.0;          // the base Z
        }
      },
      0.5);
}

// ---- STL --------------------------------------------------------------------------

TEST_F(MeshExportTest, UncutBlockGivesTwelveFacets) {
  ASSERT_NO_FATAL_FAILURE(UncutBlock());
  const std::string text = Export(EXPORT_STL_TEXT, "block.stl");
  // The whole text is compared byte for byte, so a change in number format, facet order or title
  // shows here even when the geometry stays right.
  EXPECT_EQ(text, ReadBytes(StlFixturePath("uncut_block.stl")));
  EXPECT_EQ(ReadStl(text, EXPORT_STL_TEXT).size(), 12u);
  for (int32_t kind : {EXPORT_STL_BINARY_LE, EXPORT_STL_BINARY_BE}) {
    const std::string binary = Export(kind, "block.stl");
    EXPECT_EQ(U32At(binary, 80, kind == EXPORT_STL_BINARY_BE), 12u);
    EXPECT_EQ(binary.size(), 84u + 12 * 50);
  }
}

TEST_F(MeshExportTest, StripsMergePerRowAndWallsPerLevelRun) {
  // Heights 0, 1, 4 by row: two strips on top (4 triangles), the front and
  // back walls one quad each, the left and right walls two quads each.
  MakeShapedWork(5, 3, [](int, int iy) { return iy * iy; });
  // In order: top, front, back, left, right and bottom, 18 in all. The rows rise by 1 and then by
  // 3, so the two top strips lie in different planes and can't merge.
  EXPECT_EQ(ReadStl(Export(EXPORT_STL_TEXT), EXPORT_STL_TEXT).size(), 4u + 2 + 2 + 4 + 4 + 2);
  // A general cell becomes two triangles; its level neighbours merge.
  MakeShapedWork(4, 2, [](int ix, int iy) { return ix == 3 && iy == 1 ? 2.0 : 0.0; });
  const std::vector<Triangle> triangles = ReadStl(Export(EXPORT_STL_TEXT), EXPORT_STL_TEXT);
  int top = 0;
  // Walls have a normal Z of 0 and the bottom a negative one, so only facets of the upper surface
  // are counted.
  for (const Triangle& t : triangles) top += t.normal[2] > 0.0;
  EXPECT_EQ(top, 4);  // the flat 2 x 1 cells as one quad, the raised corner cell as two triangles
}

TEST_F(MeshExportTest, VolumeOfRandomWorksMatchesTheGridSurface) {
  const struct {
    int nx, ny;
    unsigned seed;
  } works[] = {{2, 2, 1}, {3, 7, 2}, {17, 13, 3}, {40, 30, 4}, {25, 9, 5}};
  for (const auto& w : works) {
    MakeRandomWork(w.nx, w.ny, w.seed);
    const double expected = GridVolume();
    for (int32_t kind : {EXPORT_STL_TEXT, EXPORT_STL_BINARY_LE, EXPORT_STL_BINARY_BE}) {
      SCOPED_TRACE(testing::Message() << w.nx << " x " << w.ny << " kind " << kind);
      const std::vector<Triangle> triangles = ReadStl(Export(kind), kind);
      // The tolerance grows with the volume but never falls below 1e-6, so a work with hardly any
      // volume isn't held to a tolerance near zero.
      EXPECT_NEAR(SignedVolume(triangles), expected, 1e-6 * std::max(1.0, std::fabs(expected)));
      // Every stored normal is the unit normal of its triangle's own order.
      for (const Triangle& t : triangles) {
        double u[3], v[3], n[3];
        for (int i = 0; i < 3; ++i) u[i] = t.p[1][i] - t.p[0][i], v[i] = t.p[2][i] - t.p[0][i];
        n[0] = u[1] * v[2] - u[2] * v[1], n[1] = u[2] * v[0] - u[0] * v[2], n[2] = u[0] * v[1] - u[1] * v[0];
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area must stop the test here, because the next line divides by the
        // length.
        ASSERT_GT(length, 0.0);
        for (int i = 0; i < 3; ++i) ASSERT_NEAR(t.normal[i], n[i] / length, 1e-5);
      }
    }
  }
}

TEST_F(MeshExportTest, ExportAndImportGiveTheHeightsBack) {
  for (int32_t kind : {EXPORT_STL_TEXT, EXPORT_STL_BINARY_LE, EXPORT_STL_BINARY_BE}) {
    SCOPED_TRACE(kind);
    MakeRandomWork(23, 17, 7);
    // -5.0 is the lowest height MakeRandomWork can give. The base is set before the origin is
    // copied, since that copy is what the import must reproduce.
    g_workOrigin[2] = g_workBottomZ = -5.0;
    // The heights are copied now because FreeWorkGrid below gives up the grid they are compared
    // with.
    const std::vector<float> before(g_workHeights, g_workHeights + g_workCellCount);
    const double origin[3] = {g_workOrigin[0], g_workOrigin[1], g_workOrigin[2]};
    Export(kind, "round trip.stl");
    FreeWorkGrid();
    // The pitch MakeRandomWork uses. The heights are compared index by index, so the import has to
    // rebuild the same 23 x 17 nodes.
    g_workPitchSetting = 0.5;
    // The detected kind is compared directly with an export kind, so the two sets of constants
    // must agree for these three formats.
    ASSERT_EQ(DetectStlKind(g_exportPath), kind);
    ASSERT_EQ(LoadStlWork(platform::kNoWindow, kind, g_exportPath), StlLoadResult::Loaded);
    ASSERT_EQ(g_workNx, 23);
    ASSERT_EQ(g_workNy, 17);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_workOrigin[i], origin[i]);
    for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_NEAR(g_workHeights[i], before[i], 1e-4) << i;
  }
}

TEST_F(MeshExportTest, BigEndianReversesCountAndFloatsButNotTheHeader) {
  MakeRandomWork(6, 5, 11);
  // Both exports use the same file name because the name becomes the 80-byte title; different
  // names would make the headers differ.
  const std::string le = Export(EXPORT_STL_BINARY_LE, "order.stl");
  const std::string be = Export(EXPORT_STL_BINARY_BE, "order.stl");
  ASSERT_EQ(le.size(), be.size());
  ASSERT_GT(le.size(), 84u);
  EXPECT_EQ(le.substr(0, 80), be.substr(0, 80));
  EXPECT_EQ(U32At(le, 80, false), U32At(be, 80, true));
  for (size_t r = 84; r < le.size(); r += 50) {
    // Each of the twelve floats is reversed within its own four bytes: byte 0 of a little-endian
    // word is byte 3 of the big-endian one.
    for (size_t word = 0; word < 12; ++word)
      for (size_t i = 0; i < 4; ++i) ASSERT_EQ(le[r + 4 * word + i], be[r + 4 * word + 3 - i]) << r;
    EXPECT_EQ(le.substr(r + 48, 2), std::string(2, '\0'));
    EXPECT_EQ(be.substr(r + 48, 2), std::string(2, '\0'));
  }
}

TEST_F(MeshExportTest, TitleIsTheNameCutAndPaddedToEightyBytes) {
  ASSERT_NO_FATAL_FAILURE(UncutBlock());
  std::string head = Export(EXPORT_STL_BINARY_LE, "facets.stl").substr(0, 80);
  EXPECT_EQ(head, "facets.stl" + std::string(70, ' '));
  // The system's own export whose title holds "facet" reads back as binary.
  EXPECT_EQ(DetectStlKind(g_exportPath), STL_BINARY_LE);
  Export(EXPORT_STL_BINARY_BE, "facets.stl");
  EXPECT_EQ(DetectStlKind(g_exportPath), STL_BINARY_BE);
  // 79 ASCII bytes and a two-byte character across byte 80: cut before it.
  const std::string longName = std::string(79, 'n') + "\xc3\xa9" + "tail.stl";
  // The character would take bytes 80 and 81, so it is dropped whole and one blank fills the
  // title. In the next case 78 + 2 bytes fit exactly, so the character stays and there is no
  // blank.
  head = Export(EXPORT_STL_BINARY_LE, longName).substr(0, 80);
  EXPECT_EQ(head, std::string(79, 'n') + " ");
  head = Export(EXPORT_STL_BINARY_LE, std::string(78, 'n') + "\xc3\xa9" + ".stl").substr(0, 80);
  EXPECT_EQ(head, std::string(78, 'n') + "\xc3\xa9");
}

// ---- VRML -------------------------------------------------------------------------

TEST_F(MeshExportTest, VrmlUncutBlock) {
  ASSERT_NO_FATAL_FAILURE(UncutBlock());
  // Points 0 to 5 are the top nodes row by row, 6 to 9 the base corners. The top face 0 2 5 3
  // skips the middle nodes 1 and 4, but the front and back walls list them, as in 2, 1, 0, 6, 7.
  const std::string expected =
      "#VRML V2.0 utf8\nShape {\n appearance Appearance {\n  material Material {\n"
      "   diffuseColor 0.250980 0.501961 0.752941\n  }\n }\n"
      "  geometry IndexedFaceSet {\n    convex FALSE\n    coord Coordinate {\n      point [\n"
      "        0.000000 0.000000 3.000000,\n        1.000000 0.000000 3.000000,\n"
      "        2.000000 0.000000 3.000000,\n        0.000000 1.000000 3.000000,\n"
      "        1.000000 1.000000 3.000000,\n        2.000000 1.000000 3.000000,\n"
      "        0.000000 0.000000 0.000000,\n        2.000000 0.000000 0.000000,\n"
      "        0.000000 1.000000 0.000000,\n        2.000000 1.000000 0.000000\n"
      "      ]\n    }\n    coordIndex [\n"
      "  0 2 5 3 -1,\n"
      "2,\n1,\n0,\n6 7 -1,\n"
      "5,\n2,\n7 9 -1,\n"
      "3,\n4,\n5,\n9 8 -1,\n"
      "0,\n3,\n8 6 -1,\n"
      "6 8 9 7 -1\n"
      "    ]\n  }\n}\n";
  EXPECT_EQ(Export(EXPORT_VRML_FACETS, "block.wrl"), expected);
}

TEST_F(MeshExportTest, VrmlGeneralCellIsTwoTriangleFaces) {
  MakeShapedWork(2, 2, [](int ix, int iy) { return ix + 2 * iy + (ix * iy); });  // 0, 1, 2, 4: no level edge
  const std::string vrml = Export(EXPORT_VRML_FACETS);
  // The faces 0 1 2 and 3 2 1 share the diagonal between nodes 1 and 2, the split GridVolume
  // assumes, and run along it in opposite directions. The search text starts at coordIndex, so
  // these must be the first faces.
  EXPECT_NE(vrml.find("    coordIndex [\n  0 1 2 -1,\n  3 2 1 -1,\n1,\n0,\n4 5 -1,\n"), std::string::npos) << vrml;
}

TEST_F(MeshExportTest, ElevationGridListsTheBackRowFirst) {
  MakeShapedWork(3, 2, [](int ix, int iy) { return ix + 10.0 * iy; }, 0.5);
  EXPECT_EQ(Export(EXPORT_VRML_POINTS, "grid.wrl"),
            "#VRML V2.0 utf8\nShape {\n appearance Appearance {\n  material Material {\n"
            "   diffuseColor 0.250980 0.501961 0.752941\n  }\n }\n"
            " geometry ElevationGrid {\n  xDimension 3\n  zDimension 2\n"
            "  xSpacing 0.500000\n  zSpacing 0.500000\n  height[\n"
            "  10.000000,\n  11.000000,\n  12.000000,\n  0.000000,\n  1.000000,\n  2.000000\n"
            "  ]\n }\n}\n");
}

// ---- Failures ---------------------------------------------------------------------

struct ShortDisk {
  static inline size_t bytesLeft = 0;
  static size_t Write(const void* items, size_t size, size_t count, FILE* stream) {
    // Like fwrite, this writes whole items only: with 83 bytes left and items of 4 bytes, 20 fit
    // and 3 bytes stay unused. The item size must not be zero.
    const size_t fits = std::min(count, bytesLeft / size);
    const size_t written = std::fwrite(items, size, fits, stream);
    bytesLeft -= written * size;
    if (written < count) errno = ENOSPC;
    return written;
  }
};

TEST_F(MeshExportTest, FailedWritesLeaveTheTargetAndReturnFailure) {
  MakeRandomWork(12, 9, 3);
  const std::string target = Write("saved.out", "the old file");
  for (int32_t kind = EXPORT_STL_TEXT; kind <= EXPORT_VRML_POINTS; ++kind) {
    // A complete export comes first, because its size places the half-way and last-byte failures.
    // Its file is removed so that the folder count below sees only the target.
    const size_t size = Export(kind, "full.out").size();
    std::filesystem::remove(Path("full.out"));
    std::snprintf(g_exportPath, sizeof g_exportPath, "%s", target.c_str());
    // Set only after the complete export, and cleared before the next kind's, which has to
    // succeed.
    g_checkedWriteHook = ShortDisk::Write;
    // The disk is full at the start, in the binary head, half-way, at the last byte.
    for (size_t bytesLeft : {size_t{0}, size_t{83}, size / 2, size - 1}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << bytesLeft << " bytes");
      ShortDisk::bytesLeft = bytesLeft;
      // The writers are called directly because Export expects success.
      const uint32_t result = kind == EXPORT_VRML_POINTS ? WriteWorkAsElevationGrid() : WriteWorkAsMesh(kind);
      EXPECT_EQ(result, CHECKED_WRITE_FAILED);
      EXPECT_EQ(ReadBytes(target), "the old file");
      size_t files = 0;
      for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) (void)entry, ++files;
      EXPECT_EQ(files, 1u);  // no temporary file left
    }
    g_checkedWriteHook = nullptr;
  }
  // Without the working memory nothing is written.
  g_workAllocationHook = CountingAllocationHook;
  g_allocationLog.failing = "g_exportCoverage";
  for (int32_t kind = EXPORT_STL_TEXT; kind <= EXPORT_VRML_FACETS; ++kind)
    EXPECT_EQ(WriteWorkAsMesh(kind), CHECKED_WRITE_NO_RESOURCES);
  EXPECT_EQ(ReadBytes(target), "the old file");
  g_workAllocationHook = nullptr;
  // No such kind, no folder, no work.
  EXPECT_EQ(WriteWorkAsMesh(6), CHECKED_WRITE_FAILED);
  std::snprintf(g_exportPath, sizeof g_exportPath, "%s", Path("no/such/folder.stl").c_str());
  EXPECT_EQ(WriteWorkAsMesh(EXPORT_STL_TEXT), CHECKED_WRITE_FAILED);
  FreeWorkGrid();
  // The path points at the existing target again, so these failures come from the missing work and
  // not from the missing folder.
  std::snprintf(g_exportPath, sizeof g_exportPath, "%s", target.c_str());
  EXPECT_EQ(WriteWorkAsMesh(EXPORT_STL_TEXT), CHECKED_WRITE_FAILED);
  EXPECT_EQ(WriteWorkAsElevationGrid(), CHECKED_WRITE_FAILED);
  EXPECT_EQ(ReadBytes(target), "the old file");
}

}  // namespace
