// The RADIUS tool's stamp: a ring of radius Rc 0.5 whose lowest circle lies
// at rho 1.5 (D 4) around a recess of radius dims[2] at dims[3] 0.4 above
// the tip, plunged into flat works and checked against the closed forms.
#include <cmath>

#include "cut_fixture.h"
#include "nc/nc_state.h"

namespace {

constexpr double RING = 0.5, RHO = 1.5, RECESS_HEIGHT = 0.4;

class RadiusStampTest : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    MakeWork(41, 41, 0.1, 10.0f);
  }

  // The RADIUS tool with its recess of that radius, volume summed.
  static void UseRadiusMill(float recess) {
    UseTool(TOOL_KIND_RADIUS, {4.0f, static_cast<float>(RING), recess, static_cast<float>(RECESS_HEIGHT)});
    g_toolLimits[1].type = TOOL_LIMIT_LIMIT;
  }

  // The envelope above the tip at distance r: the recess, else the ring.
  static double Profile(double r, double recess) {
    if (r < recess) return RECESS_HEIGHT;
    const double u = RHO - r;
    return RING - std::sqrt(std::max(0.0, RING * RING - u * u));
  }

  double Distance(int32_t ix, int32_t iy) const { return std::hypot(ix * 0.1 - 2.0, iy * 0.1 - 2.0); }
};

// Plunges at (2, 2) into the work at 10: shallower than the recess height
// the centre stands; deeper, CHIP-W CHECK NO cuts it to the recess floor,
// OUTPUT leaves it standing with pen and line and measures the excess, and
// a stop level reports it and cuts it.
TEST_F(RadiusStampTest, PlungeCutsRingAndRecessByTheCheck) {
  struct Case {
    double depth;
    int32_t chipCheck;
    bool centreCut;  // the recess's nodes go to the recess floor
  };
  const Case cases[] = {{0.2, 0, false}, {0.6, 0, true}, {0.6, 1, false}, {0.6, 2, true}};
  const float recess = 0.7f;
  for (const Case& c : cases) {
    MakeWork(41, 41, 0.1, 10.0f);
    UseRadiusMill(recess);
    g_chipCheckMode = c.chipCheck;
    g_checkCentreHeight = 0.0;
    g_nc.ncExecLineNumber = 12;
    const double tipZ = 10.0 - c.depth;
    StampAt(2.0, 2.0, tipZ, 0.0, 0.0, -1.0);
    double removed = 0.0;
    for (int32_t iy = 0; iy < 41; ++iy)
      for (int32_t ix = 0; ix < 41; ++ix) {
        const double r = Distance(ix, iy);
        const bool inRecess = r < recess;
        double expected = r < 2.0 ? std::min(10.0, tipZ + Profile(r, recess)) : 10.0;
        if (inRecess && !c.centreCut) expected = 10.0;
        const float h = heights[At(ix, iy)];
        ASSERT_NEAR(h, expected, 1e-5) << c.depth << " " << c.chipCheck << " at " << ix << "," << iy;
        removed += g_workPitchSquared * (10.0 - h);
        if (r < 2.0 && tipZ + Profile(r, recess) < 10.0) {
          EXPECT_EQ(lines[At(ix, iy)], 12) << ix << "," << iy;
          EXPECT_EQ(attributes[At(ix, iy)] & 0x4E, g_penCode) << ix << "," << iy;
        }
      }
    EXPECT_NEAR(g_cutVolume, removed, 1e-9) << c.depth << " " << c.chipCheck;
    EXPECT_NEAR(heights[At(20, 20)], c.centreCut ? tipZ + RECESS_HEIGHT : 10.0, 1e-6);
    EXPECT_NEAR(g_checkCentreHeight, c.chipCheck == 1 ? 0.2 : 0.0, 1e-6);
    EXPECT_EQ(g_chipInterfered, c.chipCheck == 2 ? 1u : 0u);
    if (c.chipCheck == 2) {
      EXPECT_EQ(g_paintMarkState, 2);
      EXPECT_LT(g_contactMinRadius, recess);
      EXPECT_EQ(attributes[At(27, 20)] & PENKI_MARK, PENKI_MARK);  // beside the recess's rim
    }
    EXPECT_EQ(g_cutDone, 1u);
    EXPECT_EQ(g_workState, 2u);
  }
}

// A work island inside the recess at 10 and a lower ring of islands at
// r 1.2 where the ring's inner side reaches: the tall centre is met first
// and raises the half-row's envelope value, and the lower nodes further out
// are still cut.
TEST_F(RadiusStampTest, IslandInsideTheRingIsFound) {
  MakeWork(41, 41, 0.1, 0.0f);
  for (int32_t iy = 0; iy < 41; ++iy)
    for (int32_t ix = 0; ix < 41; ++ix) {
      const double r = Distance(ix, iy);
      if (r < 0.25) heights[At(ix, iy)] = 10.0f;
      if (std::fabs(r - 1.2) < 0.05) heights[At(ix, iy)] = 9.7f;
    }
  g_workGridMax[2] = 10.0;
  UseRadiusMill(0.7f);
  g_chipCheckMode = 3;
  StampAt(2.0, 2.0, 9.4, 0.0, 0.0, -1.0);
  EXPECT_EQ(g_chipInterfered, 1u);
  for (int32_t iy = 0; iy < 41; ++iy)
    for (int32_t ix = 0; ix < 41; ++ix) {
      const double r = Distance(ix, iy);
      if (r < 0.25) {
        EXPECT_NEAR(heights[At(ix, iy)], 9.8, 1e-5) << ix << "," << iy;
      } else if (std::fabs(r - 1.2) < 0.05) {
        EXPECT_NEAR(heights[At(ix, iy)], 9.4 + Profile(r, 0.7), 1e-5) << ix << "," << iy;
      }
    }
}

// Clearance mode at G00 with TOOL CLEARANCE 0.3: contact (state 1) of a node
// the grown ring reaches, near contact (state 2) in an optimising run; and a
// recess narrower than rho - Rc (0.3 < 1.0) with a node in that gap within
// the margin: the grown ring's root stays real and the contact is found.
TEST_F(RadiusStampTest, ClearanceFindsContactAndNearContact) {
  struct Case {
    float recess;
    double r;       // the standing node's distance along +X
    double above;   // its height above the grown envelope
    int32_t optimize;
    int32_t state;
  };
  const Case cases[] = {{0.7f, 1.9, 0.05, 0, 1}, {0.7f, 1.9, -0.05, 1, 2}, {0.7f, 1.9, -0.05, 0, 0},
                        {0.3f, 0.5, 0.05, 0, 1}, {0.7f, 0.5, 0.05, 0, 1}};
  for (const Case& c : cases) {
    MakeWork(41, 41, 0.1, 0.0f);
    g_toolClearance = 2;
    g_toolClearanceValue = 0.3;
    g_optimizeOutput = c.optimize;
    UseRadiusMill(c.recess);
    g_nc.motionMode = 0;
    const double m = g_toolEnvelopeMargin;
    // The grown envelope: the node moved towards the ring's lowest circle.
    const double moved = c.r < RHO ? std::max(0.0, RHO - c.r - m) : std::max(0.0, c.r - m - RHO);
    const double ring = RING - std::sqrt(std::max(0.0, RING * RING - moved * moved));
    const double grown = c.r < RHO && c.r + m < c.recess ? RECESS_HEIGHT : ring;
    const int32_t ix = 20 + static_cast<int32_t>(std::lround(c.r * 10));
    const float h = static_cast<float>(5.0 + grown + c.above);
    heights[At(ix, 20)] = h;
    g_workGridMax[2] = h;
    StampAt(2.0, 2.0, 5.0);
    EXPECT_EQ(g_contactState, c.state) << c.recess << " r " << c.r << " opt " << c.optimize;
    if (c.state > 0) {
      EXPECT_LE(g_contactMinRadius, c.r + 1e-9);
    }
    for (float v : heights) {
      ASSERT_FALSE(std::isnan(v));
    }
    g_optimizeOutput = 0;
    g_toolClearance = 0;
    g_nc.motionMode = 1;
  }
}

}  // namespace
