/*
 * Writes the work as VRML text in two shapes. WriteVrmlFacetBody emits a closed solid: the top
 * nodes row by row, four base corners, then faces that refer to them by index, so the point order
 * and NodeIndex must agree. WriteWorkAsElevationGrid emits the colour, the heights and the pitch,
 * with no sides, bottom or XY origin. The writers return false at the first failed write, and the
 * && chains then skip the rest.
 */
#include "work/vrml_export.h"

#include <cstdio>

#include "config/settings.h"
#include "platform/text.h"
#include "work/checked_write.h"
#include "work/export_path.h"
#include "work/work_grid.h"
#include "work/work_mesh.h"

namespace {

// Widened before the multiplication so that large grids do not overflow 32 bits. Row ny gives the
// index just past the last node, where the base points start.
int64_t NodeIndex(int32_t ix, int32_t iy) { return static_cast<int64_t>(iy) * g_workNx + ix; }

// The VRML head up to the material's end: the work colour (pen 0) as
// fractions of 255.
bool WriteVrmlAppearance(FILE* file) {
  // Red is the lowest byte: 0x0000FF gives 1.000000 0.000000 0.000000.
  const uint32_t color = g_penColors[0];
  return WriteMeshText(file, "#VRML V2.0 utf8\nShape {\n appearance Appearance {\n  material Material {\n") &&
         WriteMeshText(file, platform::FormatC("   diffuseColor %f %f %f\n", (color & 0xFF) / 255.0,
                                               ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0)) &&
         WriteMeshText(file, "  }\n }\n");
}

bool WritePoint(FILE* file, float x, float y, float z, const char* end) {
  return WriteMeshText(file, platform::FormatC("        %f %f %f%s\n", double{x}, double{y}, double{z}, end));
}

bool WritePoints(FILE* file) {
  for (int32_t iy = 0; iy < g_workNy; ++iy)
    for (int32_t ix = 0; ix < g_workNx; ++ix)
      if (!WritePoint(file, MeshNodeX(ix), MeshNodeY(iy), MeshNodeZ(ix, iy), ",")) return false;
  // The base corners follow the nodes in the order (x0, y0), (x1, y0), (x0, y1), (x1, y1), as n to
  // n + 3; on a 3 x 2 grid they are points 6 to 9. WriteWallsAndBottom relies on this order.
  const float base = static_cast<float>(g_workOrigin[2]);
  const float x0 = MeshNodeX(0), y0 = MeshNodeY(0);
  const float x1 = MeshNodeX(g_workNx - 1), y1 = MeshNodeY(g_workNy - 1);
  return WritePoint(file, x0, y0, base, ",") && WritePoint(file, x1, y0, base, ",") &&
         WritePoint(file, x0, y1, base, ",") && WritePoint(file, x1, y1, base, "");
}

// A rectangle as one quad face when it is planar by its corners (level in X
// or in Y), else as its two triangles split from (ix1, iy) to (ix, iy1).
bool WriteTopFace(const MeshRectangle& r, void* context) {
  FILE* file = static_cast<FILE*>(context);
  const int64_t i00 = NodeIndex(r.ix, r.iy), i10 = NodeIndex(r.ix1, r.iy);
  const int64_t i01 = NodeIndex(r.ix, r.iy1), i11 = NodeIndex(r.ix1, r.iy1);
  const float h00 = MeshNodeZ(r.ix, r.iy), h10 = MeshNodeZ(r.ix1, r.iy);
  const float h01 = MeshNodeZ(r.ix, r.iy1), h11 = MeshNodeZ(r.ix1, r.iy1);
  // Corner heights 1, 1 in front and 2, 2 behind give one quad. Heights 1, 2 in front and 2, 3
  // behind are coplanar too but pass neither test, so they become two triangles, which are flat
  // whatever the heights.
  if ((h00 == h10 && h01 == h11) || (h00 == h01 && h10 == h11))
    return WriteMeshText(file, platform::FormatC("  %lld %lld %lld %lld -1,\n", static_cast<long long>(i00),
                                                 static_cast<long long>(i10), static_cast<long long>(i11),
                                                 static_cast<long long>(i01)));
  // Both triangles run counterclockwise seen from above, as the quad does, since VRML takes that
  // side as the front by default.
  return WriteMeshText(file, platform::FormatC("  %lld %lld %lld -1,\n", static_cast<long long>(i00),
                                               static_cast<long long>(i10), static_cast<long long>(i01))) &&
         WriteMeshText(file, platform::FormatC("  %lld %lld %lld -1,\n", static_cast<long long>(i11),
                                               static_cast<long long>(i01), static_cast<long long>(i10)));
}

// One wall: the top nodes from (ix, iy) in count steps of (dx, dy), then the
// two base points that close it.
bool WriteWallFace(FILE* file, int32_t ix, int32_t iy, int32_t dx, int32_t dy, int32_t count,
                   int64_t base0, int64_t base1) {
  for (int32_t k = 0; k < count; ++k)
    if (!WriteMeshText(file, platform::FormatC("%lld,\n", static_cast<long long>(NodeIndex(ix + k * dx, iy + k * dy)))))
      return false;
  return WriteMeshText(file, platform::FormatC("%lld %lld -1,\n", static_cast<long long>(base0),
                                               static_cast<long long>(base1)));
}

bool WriteWallsAndBottom(FILE* file) {
  const int32_t nx = g_workNx, ny = g_workNy;
  const int64_t n = NodeIndex(0, ny);  // the first of the four base points
  // Each wall runs counterclockwise seen from outside, and its base pair leads back below the
  // starting node; reversing one would turn its front side inward.
  return WriteWallFace(file, nx - 1, 0, -1, 0, nx, n, n + 1) &&       // front, X descending
         WriteWallFace(file, nx - 1, ny - 1, 0, -1, ny, n + 1, n + 3) &&  // right, Y descending
         WriteWallFace(file, 0, ny - 1, 1, 0, nx, n + 3, n + 2) &&      // back, X ascending
         WriteWallFace(file, 0, 0, 0, 1, ny, n + 2, n) &&               // left, Y ascending
         WriteMeshText(file, platform::FormatC("%lld %lld %lld %lld -1\n", static_cast<long long>(n),
                                               static_cast<long long>(n + 2), static_cast<long long>(n + 3),
                                               static_cast<long long>(n + 1)));
}

bool WriteElevationGridBody(FILE* file, void*) {
  if (!WriteVrmlAppearance(file) ||
      !WriteMeshText(file, platform::FormatC(" geometry ElevationGrid {\n  xDimension %d\n  zDimension %d\n", g_workNx,
                                             g_workNy)) ||
      !WriteMeshText(file, platform::FormatC("  xSpacing %f\n  zSpacing %f\n  height[\n", g_workPitch, g_workPitch)))
    return false;
  // An ElevationGrid has Y up and its rows advance along +Z, which is the work's -Y, so the back
  // row comes first; ascending rows would mirror the shape.
  for (int32_t iy = g_workNy - 1; iy >= 0; --iy)
    for (int32_t ix = 0; ix < g_workNx; ++ix) {
      const bool last = iy == 0 && ix == g_workNx - 1;
      if (!WriteMeshText(file, platform::FormatC(last ? "  %f\n" : "  %f,\n", double{MeshNodeZ(ix, iy)})))
        return false;
    }
  return WriteMeshText(file, "  ]\n }\n}\n");
}

}  // namespace

bool WriteVrmlFacetBody(FILE* file, uint8_t* coverage) {
  // The walls are the top profile plus two base points: not convex.
  return WriteVrmlAppearance(file) &&
         WriteMeshText(file, "  geometry IndexedFaceSet {\n    convex FALSE\n    coord Coordinate {\n      point [\n") &&
         WritePoints(file) && WriteMeshText(file, "      ]\n    }\n    coordIndex [\n") &&
         ForEachMeshRectangle(coverage, WriteTopFace, file) && WriteWallsAndBottom(file) &&
         WriteMeshText(file, "    ]\n  }\n}\n");
}

uint32_t WriteWorkAsElevationGrid() {
  // Refused before the export file is touched; a grid under 2 x 2 nodes has no surface.
  if (g_workState == 0 || g_workHeights == nullptr || g_workNx < 2 || g_workNy < 2) return CHECKED_WRITE_FAILED;
  return WriteFileChecked(g_exportPath, WriteElevationGridBody, nullptr);
}
