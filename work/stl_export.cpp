/*
 * Turns the work's height grid into a closed triangle mesh and streams it out through
 * WriteFileChecked. WriteWorkAsMesh provides the coverage map, and for STL WriteMeshBody writes
 * the head, top rectangles, walls, bottom and tail in that order. One MeshExport carries the kind,
 * stream and running triangle count through the callbacks. STL facets end in WriteTriangle, and a
 * false from any write stops the rest and travels back up.
 */
#include "work/stl_export.h"

#include <cmath>
#include <cstring>
#include <string>

#include "config/files.h"
#include "platform/text.h"
#include "work/checked_write.h"
#include "work/export_path.h"
#include "work/work_grid.h"
#include "work/work_mesh.h"

namespace {

inline constexpr size_t BINARY_HEADER_BYTES = 80;

// Passed as a void* context through WriteFileChecked and ForEachMeshRectangle. triangles has to
// equal the number of facets written, because the binary count field is filled from it.
struct MeshExport {
  int32_t kind;
  uint8_t* coverage;
  uint32_t triangles;
  FILE* file;  // the stream being written
};

// Shifting picks the bytes, so the machine's own byte order does not matter: 0x01020304 is stored
// as 01 02 03 04 when bigEndian is set, else as 04 03 02 01.
void PutU32(unsigned char* out, uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    out[i] = static_cast<unsigned char>(value >> shift);
  }
}

void PutF32(unsigned char* out, float value, bool bigEndian) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(out, bits, bigEndian);
}

// A triangle without area returns true but is neither written nor counted. A wall whose top lies
// on the base Z therefore vanishes without failing the export.
bool WriteTriangle(int32_t kind, FILE* file, const float* a, const float* b, const float* c,
                   uint32_t* triangleCount) {
  const double u[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
  const double v[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length == 0.0) return true;
  for (double& component : n) component = component / length + 0.0;  // + 0.0: no "-0.000000"
  const float* points[3] = {a, b, c};
  bool written = true;
  if (kind == EXPORT_STL_TEXT) {
    written = WriteMeshText(file, platform::FormatC("  facet normal %f %f %f\n    outer loop\n", n[0], n[1], n[2]));
    for (const float* p : points)
      written = written && WriteMeshText(file, platform::FormatC("      vertex %f %f %f\n", double{p[0]},
                                                                 double{p[1]}, double{p[2]}));
    written = written && WriteMeshText(file, "    endloop\n  endfacet\n");
  } else {
    const bool bigEndian = kind == EXPORT_STL_BINARY_BE;
    // 12 bytes of normal and 36 of corners; the last 2 of the 50 stay zero.
    unsigned char record[50] = {};
    for (int i = 0; i < 3; ++i) PutF32(record + 4 * i, static_cast<float>(n[i]), bigEndian);
    for (int p = 0; p < 3; ++p)
      for (int i = 0; i < 3; ++i) PutF32(record + 12 + 12 * p + 4 * i, points[p][i], bigEndian);
    written = WriteItemsChecked(record, 1, sizeof record, file);
  }
  if (written) ++*triangleCount;
  return written;
}

void SetPoint(float point[3], float x, float y, float z) {
  point[0] = x;
  point[1] = y;
  point[2] = z;
}

// One outer edge of the grid: count nodes, node k at (ix0 + k * dx, iy0 + k * dy).
struct GridEdge {
  int32_t ix0, iy0, dx, dy, count;
  bool endFirst;  // the quad starts at the run's end node (back and left edges)
};

// The edge's nodes in level runs, each a vertical quad down to the base Z.
bool WriteWall(MeshExport& mesh, FILE* file, const GridEdge& edge) {
  const float base = static_cast<float>(g_workOrigin[2]);
  const auto height = [&edge](int32_t k) { return MeshNodeZ(edge.ix0 + k * edge.dx, edge.iy0 + k * edge.dy); };
  const auto setNode = [&edge](float* top, float* bottom, int32_t k, float baseZ) {
    const int32_t ix = edge.ix0 + k * edge.dx, iy = edge.iy0 + k * edge.dy;
    SetPoint(top, MeshNodeX(ix), MeshNodeY(iy), MeshNodeZ(ix, iy));
    SetPoint(bottom, MeshNodeX(ix), MeshNodeY(iy), baseZ);
  };
  // Each pass takes the longest level run from s, or a single sloping step. Heights 5, 5, 5, 8, 8
  // give the quads 0-2, 2-3 and 3-4. The test against count - 1 comes before height(e + 1), which
  // would otherwise read past the edge. The next run starts at node e, so neighbouring quads share
  // a side and leave no gap.
  for (int32_t s = 0; s + 1 < edge.count;) {
    int32_t e = s + 1;
    while (height(e) == height(s) && e != edge.count - 1 && height(e + 1) == height(e)) ++e;
    float quad[4][3];
    // The order decides which way the normal points. From the first node's top to its bottom and
    // then along the edge, ascending X gives -Y, outward at the front; the back needs descending X
    // to give +Y.
    const int32_t first = edge.endFirst ? e : s, second = edge.endFirst ? s : e;
    setNode(quad[0], quad[1], first, base);
    setNode(quad[2], quad[3], second, base);
    if (!WriteStlQuad(mesh.kind, file, quad, &mesh.triangles)) return false;
    s = e;
  }
  return true;
}

bool WriteWallsAndBottom(MeshExport& mesh, FILE* file) {
  const int32_t nx = g_workNx, ny = g_workNy;
  const GridEdge edges[4] = {
      {0, 0, 1, 0, nx, false},       // front: row 0, ascending X
      {nx - 1, 0, 0, 1, ny, false},  // right: column nx - 1, ascending Y
      {0, ny - 1, 1, 0, nx, true},   // back: row ny - 1
      {0, 0, 0, 1, ny, true},        // left: column 0
  };
  for (const GridEdge& edge : edges)
    if (!WriteWall(mesh, file, edge)) return false;
  const float base = static_cast<float>(g_workOrigin[2]);
  const float x0 = MeshNodeX(0), y0 = MeshNodeY(0), x1 = MeshNodeX(nx - 1), y1 = MeshNodeY(ny - 1);
  float bottom[4][3];
  // Y advances before X here, the reverse of WriteTopQuad, so the normal points down.
  SetPoint(bottom[0], x0, y0, base);
  SetPoint(bottom[1], x0, y1, base);
  SetPoint(bottom[2], x1, y0, base);
  SetPoint(bottom[3], x1, y1, base);
  return WriteStlQuad(mesh.kind, file, bottom, &mesh.triangles);
}

// The binary header: the file's name with its extension, cut at 80 bytes on
// a character boundary and padded with blanks.
bool WriteBinaryHead(FILE* file) {
  char title[256];
  GetFileNamePart(g_exportPath, 1, title, sizeof title);
  const std::string_view cut = platform::CutUtf8(title, BINARY_HEADER_BYTES);
  unsigned char head[BINARY_HEADER_BYTES + 4];
  std::memset(head, ' ', BINARY_HEADER_BYTES);
  std::memcpy(head, cut.data(), cut.size());
  // The triangle count is not known yet; four zero bytes hold its place until WriteBinaryCount.
  PutU32(head + BINARY_HEADER_BYTES, 0, false);
  return WriteItemsChecked(head, 1, sizeof head, file);
}

// Runs after the last facet: seeks back to byte 80 and overwrites the placeholder, in the byte
// order of the records.
bool WriteBinaryCount(const MeshExport& mesh, FILE* file) {
  unsigned char count[4];
  PutU32(count, mesh.triangles, mesh.kind == EXPORT_STL_BINARY_BE);
  return std::fseek(file, static_cast<long>(BINARY_HEADER_BYTES), SEEK_SET) == 0 &&
         WriteItemsChecked(count, 1, sizeof count, file);
}

// Called once per merged rectangle. Corner 1 lies along X and corner 2 along Y from corner 0,
// which makes the normal point up.
bool WriteTopQuad(const MeshRectangle& r, void* context) {
  auto& mesh = *static_cast<MeshExport*>(context);
  float quad[4][3];
  SetPoint(quad[0], MeshNodeX(r.ix), MeshNodeY(r.iy), MeshNodeZ(r.ix, r.iy));
  SetPoint(quad[1], MeshNodeX(r.ix1), MeshNodeY(r.iy), MeshNodeZ(r.ix1, r.iy));
  SetPoint(quad[2], MeshNodeX(r.ix), MeshNodeY(r.iy1), MeshNodeZ(r.ix, r.iy1));
  SetPoint(quad[3], MeshNodeX(r.ix1), MeshNodeY(r.iy1), MeshNodeZ(r.ix1, r.iy1));
  return WriteStlQuad(mesh.kind, mesh.file, quad, &mesh.triangles);
}

bool WriteMeshBody(FILE* file, void* context) {
  auto& mesh = *static_cast<MeshExport*>(context);
  if (mesh.kind == EXPORT_VRML_FACETS) return WriteVrmlFacetBody(file, mesh.coverage);
  const bool text = mesh.kind == EXPORT_STL_TEXT;
  if (!(text ? WriteMeshText(file, "solid\n") : WriteBinaryHead(file))) return false;
  // WriteTopQuad receives only the context, so the stream must be stored before the rectangles are
  // visited.
  mesh.file = file;
  if (!ForEachMeshRectangle(mesh.coverage, WriteTopQuad, &mesh)) return false;
  if (!WriteWallsAndBottom(mesh, file)) return false;
  return text ? WriteMeshText(file, "endsolid\n") : WriteBinaryCount(mesh, file);
}

}  // namespace

// The two triangles run along the shared side P1-P2 in opposite directions, which keeps their
// normals on the same side of the quad.
bool WriteStlQuad(int32_t kind, FILE* file, const float quad[4][3], uint32_t* triangleCount) {
  return WriteTriangle(kind, file, quad[0], quad[1], quad[2], triangleCount) &&
         WriteTriangle(kind, file, quad[3], quad[2], quad[1], triangleCount);
}

uint32_t WriteWorkAsMesh(int32_t kind) {
  // Fewer than two nodes on an axis leave no cell to build a surface from.
  if (kind < EXPORT_STL_TEXT || kind > EXPORT_VRML_FACETS || g_workState == 0 ||
      g_workHeights == nullptr || g_workNx < 2 || g_workNy < 2)
    return CHECKED_WRITE_FAILED;
  MeshExport mesh{kind, AllocateMeshCoverage(), 0, nullptr};
  if (mesh.coverage == nullptr) return CHECKED_WRITE_NO_RESOURCES;
  const uint32_t result = WriteFileChecked(g_exportPath, WriteMeshBody, &mesh);
  FreeMeshCoverage(mesh.coverage);
  return result;
}
