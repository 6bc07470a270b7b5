#include <array>

#include "app/run_state.h"
#include "tests/view/view_fixture.h"

namespace {

class Shade : public ViewFixture {
 protected:
  // One quad: a 2 x 2 grid at pitch 1.
  void SetUp() override {
    ViewFixture::SetUp();
    ASSERT_TRUE(MakeSyntheticWork(2, 2, 1.0, [](int32_t, int32_t) { return 10.0; }));
    g_angleA = 315.0f;
    g_angleB = 45.0f;
    UpdateViewRotation();
    const float up[3] = {0.0f, 0.0f, 1.0f};
    ShadeLevelFromNormal(up, &g_topShade);
  }
  // c00, c10, c01, c11 heights and attributes.
  static void SetQuad(const float h[4], const uint8_t a[4]) {
    for (int i = 0; i < 4; ++i) {
      g_workHeights[i] = h[i];
      g_workAttributes[i] = a[i];
    }
  }
  struct Result {
    int32_t colors[2] = {-1, -1};
    float facing1 = 0.0f, facing2 = 0.0f;
  };
  static Result Colors() {
    Result r;
    ComputeQuadColorIndices(0, 1, 1, 0, 1, 1, r.colors, &r.facing1, &r.facing2);
    return r;
  }
  static int32_t Group(int32_t index) { return index / SHADES_PER_GROUP; }
};

TEST_F(Shade, VoteTable) {
  const auto pen = [](int p) { return GroupValueOfAttribute(PEN_CODE_TABLE[p], 0); };
  EXPECT_EQ(TriangleGroup(pen(3), pen(3), pen(5)), 3);
  EXPECT_EQ(TriangleGroup(pen(3), pen(5), pen(0)), 0);
  EXPECT_EQ(TriangleGroup(pen(0), pen(0), pen(12)), 12);  // 36 less 24
  EXPECT_EQ(TriangleGroup(pen(9), pen(9), pen(1)), 9);
  // Mode 1: up-cut, down-cut and an unmarked corner give the work colour.
  const auto direction = [](uint8_t b) { return GroupValueOfAttribute(b, 1); };
  EXPECT_EQ(TriangleGroup(direction(0x10), direction(0x20), direction(0)), 0);
  EXPECT_EQ(TriangleGroup(direction(0x30), direction(0x30), direction(0x10)), 3);
  // Mode 2 shows bit 7 only.
  EXPECT_EQ(GroupValueOfAttribute(0x80, 2), 1);
  EXPECT_EQ(GroupValueOfAttribute(0x7F, 2), 0);
}

TEST_F(Shade, QuadTable) {
  const float slope[4] = {10.0f, 10.5f, 10.0f, 10.5f};   // one plane, rising in +X
  const float saddle[4] = {10.0f, 10.5f, 10.7f, 10.1f};  // two triangles
  const float flat[4] = {10.0f, 10.0f, 10.0f, 10.0f};
  const uint8_t p5 = PEN_CODE_TABLE[5];

  // Penki on c00, c10, c01 but not c11: triangle 1 penki, triangle 2 by its pen.
  SetQuad(saddle, std::array<uint8_t, 4>{uint8_t(p5 | 1), uint8_t(p5 | 1), uint8_t(p5 | 1), p5}.data());
  g_paintMarkState = 2;
  Result r = Colors();
  ASSERT_GT(r.facing1, 0.0f);
  ASSERT_GT(r.facing2, 0.0f);
  EXPECT_EQ(Group(r.colors[0]), 19);
  EXPECT_EQ(Group(r.colors[1]), 5);

  // Flat quad, no bands: groups 0 / 5 give two colours, 5 / 0 one.
  const uint8_t t1z_t2five[4] = {PEN_CODE_TABLE[2], p5, PEN_CODE_TABLE[3], p5};  // t1 (2,5,3) -> 0; t2 (5,3,5) -> 5
  SetQuad(flat, t1z_t2five);
  r = Colors();
  EXPECT_EQ(Group(r.colors[0]), 0);
  EXPECT_EQ(Group(r.colors[1]), 5);
  const uint8_t t1five_t2z[4] = {p5, p5, PEN_CODE_TABLE[2], PEN_CODE_TABLE[3]};  // t1 (5,5,2) -> 5; t2 (5,2,3) -> 0
  SetQuad(flat, t1five_t2z);
  r = Colors();
  EXPECT_EQ(r.colors[0], g_topShade + 250);
  EXPECT_EQ(r.colors[1], g_topShade + 250);
  EXPECT_EQ(r.facing1, static_cast<float>(g_view.cosB));

  // A triangle crossing a band boundary keeps its pen or the work colour;
  // one wholly inside takes the band.
  g_paintMarkState = 0;
  g_discolorBandCount = 2;
  g_discolorLower[0] = 0.0f, g_discolorUpper[0] = 10.2f;
  g_discolorLower[1] = 10.0f, g_discolorUpper[1] = 11.0f;
  const uint8_t none[4] = {0, 0, 0, 0};
  SetQuad(slope, none);
  r = Colors();
  EXPECT_EQ(Group(r.colors[0]), 17);  // 10..10.5 inside band 2 only
  g_discolorUpper[1] = 10.4f;
  r = Colors();
  EXPECT_EQ(Group(r.colors[0]), 0);
  const uint8_t pen7[4] = {PEN_CODE_TABLE[7], PEN_CODE_TABLE[7], PEN_CODE_TABLE[7], PEN_CODE_TABLE[7]};
  SetQuad(slope, pen7);
  r = Colors();
  EXPECT_EQ(Group(r.colors[0]), 7);

  // Highlight: every facing triangle red at its shade, whatever its marks.
  g_runAlarmState = 4;
  for (const float* h : {slope, saddle, flat}) {
    SetQuad(h, std::array<uint8_t, 4>{1, 1, 1, 1}.data());
    g_paintMarkState = 2;
    r = Colors();
    EXPECT_EQ(Group(r.colors[0]), 20);
    EXPECT_EQ(Group(r.colors[1]), 20);
  }
}

TEST_F(Shade, TriangleFacingAwayKeepsItsColourUnwritten) {
  g_angleA = 0.0f;
  g_angleB = 80.0f;  // looking along +Y from -Y, low
  UpdateViewRotation();
  const float steep[4] = {10.0f, 10.0f, 30.0f, 30.0f};  // rises away from the viewer: faces it
  const float away[4] = {30.0f, 30.0f, 10.0f, 10.0f};   // falls away: its face turns from the viewer
  const uint8_t none[4] = {0, 0, 0, 0};
  SetQuad(away, none);
  Result r = Colors();
  EXPECT_LE(r.facing1, 0.0f);
  EXPECT_EQ(r.colors[0], -1);
  SetQuad(steep, none);
  r = Colors();
  EXPECT_GT(r.facing1, 0.0f);
}

TEST_F(Shade, HorizontalFaceUnderTheDefaultLight) {
  const float up[3] = {0.0f, 0.0f, 1.0f};
  int32_t shade = -1;
  g_angleB = 0.0f;
  UpdateViewRotation();
  ShadeLevelFromNormal(up, &shade);
  EXPECT_EQ(shade, 49);
  g_angleB = 90.0f;
  UpdateViewRotation();
  ShadeLevelFromNormal(up, &shade);
  EXPECT_EQ(shade, 24);  // the ambient alone
  const float side[3] = {0.0f, -1.0f, 0.0f};
  ShadeLevelFromNormal(side, &shade);
  EXPECT_GE(shade, 0);
  EXPECT_LE(shade, 49);
}

}  // namespace
