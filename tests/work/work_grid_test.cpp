/*
 * Exercises the work grid through its globals: which buffers AllocateGrid replaces, how the A and
 * B layers trade places, how node count and pitch follow from the box, and what a second process
 * sees in share mode. A case sets the data level, share mode or box, calls the allocation or block
 * functions, then compares the globals directly. The counting hook records the allocations and can
 * also make a named one fail. Since the state is global, the loops over allocations reset the work
 * before each round, and the level and share mode must be set before the grid is allocated.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "work/work_load.h"
#include "work_fixture.h"

namespace {

class WorkGridTest : public WorkFixture {};

// The names under which the hook sees the grid's buffers. The failure test makes each of them fail
// in turn, so a buffer added to the grid needs its name here to have its failure path covered.
const char* const ALL_BUFFERS[] = {"g_polyPoints",      "g_cellCoord",       "g_workScreenXY",
                                   "g_workHeightsA",    "g_workAttributesA", "g_workHeightsB",
                                   "g_workAttributesB", "g_workLineNumbers", "g_workRowBuffer",
                                   "g_workSidePointsX", "g_workSidePointsY"};

// Level 1 keeps both the backup pair and the line numbers, 2 only the backup, 3 only the line
// numbers, 4 neither. The flags decide what AllocateGrid creates, so this must run before it.
void SetDataLevel(int level) {
  g_keepLineNumberLayer = level == 1 || level == 3;
  g_keepBackupLayers = level == 1 || level == 2;
}

bool SharedObjectExists(const std::string& name) {
  // Without O_CREAT the question cannot create the object it asks about. An open error of whatever
  // kind counts as absent.
  const int fd = shm_open(("/" + name).c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Runs body in a forked child; its exit status, -1 when it did not exit.
template <typename Body>
int RunInChild(Body body) {
  const pid_t child = fork();
  // _exit skips the atexit handlers, static destructors and stdio flush that the child inherited,
  // so it neither repeats buffered test output nor runs the parent's clean-up.
  if (child == 0) _exit(body());
  int status = 0;
  // A child killed by a signal also gives -1, which cannot be mistaken for an exit status because
  // those run from 0 to 255.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// ---- Allocation ---------------------------------------------------------------

struct AllocationCase {
  const char* name;
  int dataLevel;
  std::vector<std::pair<int32_t, int32_t>> sizes;  // one allocation each
  std::map<std::string, int> lastAllocations;      // buffers the last one allocated
};

TEST_F(WorkGridTest, ReallocatesOnlyWhatGrows) {
  // What a first allocation at level 1 creates, each buffer once.
  const std::map<std::string, int> everything = {
      {"g_polyPoints", 1},      {"g_cellCoord", 1},       {"g_workScreenXY", 1},
      {"g_workHeightsA", 1},    {"g_workAttributesA", 1}, {"g_workHeightsB", 1},
      {"g_workAttributesB", 1}, {"g_workLineNumbers", 1}, {"g_workRowBuffer", 1},
      {"g_workSidePointsX", 1}, {"g_workSidePointsY", 1}};
  // The buffers sized by the node count. They are replaced together, and only when nx * ny
  // outgrows the capacity.
  const std::map<std::string, int> layers = {
      {"g_workScreenXY", 1},    {"g_workHeightsA", 1},    {"g_workAttributesA", 1},
      {"g_workHeightsB", 1},    {"g_workAttributesB", 1}, {"g_workLineNumbers", 1}};
  // Takes the base by value, so adding names leaves the shared map as it was for the later cases.
  auto with = [](std::map<std::string, int> base, std::initializer_list<const char*> more) {
    for (const char* name : more) base[name] = 1;
    return base;
  };
  // Each buffer grows by its own measure: the row buffer and X side points with nx, the Y side
  // points with ny, g_cellCoord with the longer axis, the layers with the node count. From 10 x 20
  // to 20 x 10 the count stays 200 and the longer axis 20, so only the two nx buffers are
  // replaced. g_polyPoints stays up to nx = 300 and is replaced at 301. After 40 x 40 and 10 x 10
  // the capacity is 10 x 10, so 20 x 10 allocates again although the first buffers had been
  // larger.
  const AllocationCase cases[] = {
      {"first", 1, {{10, 20}}, everything},
      {"same size", 1, {{10, 20}, {10, 20}}, {}},
      {"smaller", 1, {{10, 20}, {5, 5}}, {}},
      {"grows in X", 1, {{10, 20}, {30, 20}},
       with(layers, {"g_workRowBuffer", "g_workSidePointsX", "g_cellCoord"})},
      {"grows in X, same node count", 1, {{10, 20}, {20, 10}},
       {{"g_workRowBuffer", 1}, {"g_workSidePointsX", 1}}},
      {"grows in Y", 1, {{10, 20}, {10, 40}}, with(layers, {"g_workSidePointsY", "g_cellCoord"})},
      {"X to 300", 1, {{200, 2}, {300, 2}},
       with(layers, {"g_workRowBuffer", "g_workSidePointsX", "g_cellCoord"})},
      {"X to 301", 1, {{200, 2}, {301, 2}},
       with(layers, {"g_workRowBuffer", "g_workSidePointsX", "g_cellCoord", "g_polyPoints"})},
      {"capacity follows a shrink", 1, {{40, 40}, {10, 10}, {20, 10}},
       with(layers, {"g_workRowBuffer", "g_workSidePointsX", "g_cellCoord"})},
      {"level 2", 2, {{10, 20}, {30, 20}},
       {{"g_workScreenXY", 1}, {"g_workHeightsA", 1}, {"g_workAttributesA", 1},
        {"g_workHeightsB", 1}, {"g_workAttributesB", 1}, {"g_workRowBuffer", 1},
        {"g_workSidePointsX", 1}, {"g_cellCoord", 1}}},
      {"level 3", 3, {{10, 20}, {30, 20}},
       {{"g_workScreenXY", 1}, {"g_workHeightsA", 1}, {"g_workAttributesA", 1},
        {"g_workLineNumbers", 1}, {"g_workRowBuffer", 1}, {"g_workSidePointsX", 1},
        {"g_cellCoord", 1}}},
      {"level 4", 4, {{10, 20}, {30, 20}},
       {{"g_workScreenXY", 1}, {"g_workHeightsA", 1}, {"g_workAttributesA", 1},
        {"g_workRowBuffer", 1}, {"g_workSidePointsX", 1}, {"g_cellCoord", 1}}},
  };
  for (const AllocationCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWork();
    SetDataLevel(c.dataLevel);
    g_workAllocationHook = CountingAllocationHook;
    for (const auto& [nx, ny] : c.sizes) {
      // Cleared before every size, so that after the loop the log holds the last allocation alone.
      g_allocationLog.counts.clear();
      ASSERT_EQ(AllocateGrid(nx, ny), 1);
      // The capacity is the size last asked for, also after a smaller one, not the largest seen.
      EXPECT_EQ(g_workGridCapacityNx, nx);
      EXPECT_EQ(g_workGridCapacityNy, ny);
    }
    EXPECT_EQ(g_allocationLog.counts, c.lastAllocations);
    EXPECT_EQ(g_workHeightsB != nullptr, c.dataLevel <= 2);
    EXPECT_EQ(g_workLineNumbers != nullptr, c.dataLevel == 1 || c.dataLevel == 3);
    EXPECT_TRUE(WorkGridHolds(g_workNx, g_workNy));
    // g_cellCoord serves both axes, so it must reach the last node of the longer one. At pitch 1
    // that node's coordinate equals its index.
    const int32_t largest = std::max(g_workNx, g_workNy);
    EXPECT_EQ(g_cellCoord[largest - 1], largest - 1.0);
  }
}

TEST_F(WorkGridTest, ReusedLayersKeepSwappedPointersNewLayersPointAtA) {
  ASSERT_EQ(AllocateGrid(10, 10), 1);
  g_workState = 2;
  SaveWorkBackup();
  // Outside share mode the swap exchanges pointers: the work now lives in the B buffers. Code that
  // took the A pointers to be the current work would read the backup here.
  SwapWorkBackup();
  ASSERT_EQ(g_workHeights, g_workHeightsB);
  ASSERT_EQ(AllocateGrid(10, 10), 1);
  EXPECT_EQ(g_workHeights, g_workHeightsB);
  EXPECT_EQ(g_workAttributes, g_workAttributesB);
  // 110 nodes exceed the capacity of 100, so the layers are new and the current pointers must
  // return to A; left alone they would point into freed memory.
  ASSERT_EQ(AllocateGrid(11, 10), 1);
  EXPECT_EQ(g_workHeights, g_workHeightsA);
  EXPECT_EQ(g_workAttributes, g_workAttributesA);
}

TEST_F(WorkGridTest, FailedAllocationLeavesNothingBehind) {
  // Both kinds of storage, each from an empty start and with a 4 x 4 grid already held, since a
  // failure has to release the old buffers as well as the new ones.
  for (int share = 0; share <= 1; ++share) {
    for (const char* failing : ALL_BUFFERS) {
      SCOPED_TRACE(std::string(failing) + (share ? " shared" : " heap"));
      for (int grown = 0; grown <= 1; ++grown) {
        ResetWork();
        g_shareMode = share;
        if (grown) {
          ASSERT_EQ(AllocateGrid(4, 4), 1);
        }
        g_workState = 2;
        // Set only after the small grid exists, so the failure strikes the large allocation and
        // not the preparation.
        g_allocationLog.failing = failing;
        g_workAllocationHook = CountingAllocationHook;
        // 400 columns lie beyond the 300 up to which g_polyPoints is kept, so even that buffer is
        // requested again and its failure is reached.
        EXPECT_EQ(AllocateGrid(400, 300), 0);
        for (void* p : {static_cast<void*>(g_workHeightsA), static_cast<void*>(g_workHeightsB),
                        static_cast<void*>(g_workHeights), static_cast<void*>(g_workAttributesA),
                        static_cast<void*>(g_workAttributesB), static_cast<void*>(g_workAttributes),
                        static_cast<void*>(g_workLineNumbers), static_cast<void*>(g_workScreenXY),
                        static_cast<void*>(g_workRowBuffer), static_cast<void*>(g_workSidePointsX),
                        static_cast<void*>(g_workSidePointsY), static_cast<void*>(g_polyPoints),
                        static_cast<void*>(g_cellCoord)})
          EXPECT_EQ(p, nullptr);
        EXPECT_EQ(g_workState, 0u);
        EXPECT_EQ(g_workGridAllocated, 0u);
        for (const char* suffix : {"_TOP", "_TOPC", "_TOPN"})
          EXPECT_FALSE(SharedObjectExists(ShareName(suffix))) << suffix;
      }
    }
  }
}

TEST_F(WorkGridTest, DataLevelFourHasNoBackupOrLineLayer) {
  SetDataLevel(4);
  MakeShapedWork(5, 4, [](int ix, int iy) { return ix + 10.0 * iy; });
  EXPECT_EQ(g_workHeightsB, nullptr);
  EXPECT_EQ(g_workAttributesB, nullptr);
  EXPECT_EQ(g_workLineNumbers, nullptr);
  const std::vector<float> before(g_workHeights, g_workHeights + g_workCellCount);
  // With no line layer or backup pair these calls must do nothing and must not follow the null
  // pointers. The 99 written below would vanish if the swap exchanged anything.
  ClearCellLineNumbers();
  SaveWorkBackup();
  EXPECT_EQ(g_workBackupValid, 0);
  g_workHeights[0] = 99.0f;
  SwapWorkBackup();
  EXPECT_EQ(g_workHeights, g_workHeightsA);
  EXPECT_EQ(g_workHeights[0], 99.0f);
  EXPECT_EQ(g_workNx, 5);
  ClearCellAttributes();
  for (uint64_t i = 0; i < g_workCellCount; ++i) EXPECT_EQ(g_workAttributes[i], 0);
}

TEST_F(WorkGridTest, ClearingReachesBothAttributeBuffersAndTheLineLayer) {
  MakeShapedWork(4, 3, [](int, int) { return 1.0; });
  // Saving first gives the B attributes contents of their own, so the checks cover the backup as
  // well as the current layer.
  SaveWorkBackup();
  ClearCellAttributes();
  ClearCellLineNumbers();
  for (uint64_t i = 0; i < g_workCellCount; ++i) {
    EXPECT_EQ(g_workAttributesA[i], 0);
    EXPECT_EQ(g_workAttributesB[i], 0);
    EXPECT_EQ(g_workLineNumbers[i], 0);
  }
}

TEST_F(WorkGridTest, PenCodes) {
  for (int pen = 0; pen < 16; ++pen) {
    // Starting from all bits set shows which ones the pen replaces: 0xB1 survives, leaving 0x4E
    // for the pen code.
    const CellAttributes marked = RemarkWithPen(0xFF, pen);
    EXPECT_EQ(marked & 0xB1, 0xB1) << pen;  // penki, direction and bit 7 kept
    // Pens 0 to 7 compare as themselves and 8 to 15 as 32 to 39; pen 13 gives 32 + 13 - 8 = 37.
    EXPECT_EQ(PenCompareValue(PEN_CODE_TABLE[pen]), pen < 8 ? pen : 32 + pen - 8);
    // The kept bits must not leak into the comparison, so a fully marked cell compares like the
    // bare pen code.
    EXPECT_EQ(PenCompareValue(marked), PenCompareValue(PEN_CODE_TABLE[pen]));
  }
}

TEST_F(WorkGridTest, BasicModelBufferFollowsTheCellCount) {
  ASSERT_EQ(AllocateGrid(10, 10), 1);
  g_workAllocationHook = CountingAllocationHook;
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);
  // The second call finds the cell count unchanged and keeps the buffer, hence the single
  // allocation counted below.
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);
  EXPECT_EQ(g_allocationLog.Count("g_basicModelHeights"), 1);
  ASSERT_EQ(AllocateGrid(20, 20), 1);
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);  // the old buffer is freed, not lost
  EXPECT_EQ(g_basicModelCapacity, 400u);
  g_basicModelHeights[399] = 1.0f;
  g_allocationLog.failing = "g_basicModelHeights";
  // Raises the cell count to 30 * 20 = 600 without AllocateGrid, so the basic model buffer of 400
  // has to grow and meets the failure. The old buffer is gone afterwards too.
  g_workNx = 30;
  UpdateDerivedWorkGeometry();
  EXPECT_EQ(AllocateBasicModelBuffer(), 0);
  EXPECT_EQ(g_basicModelHeights, nullptr);
  FreeWorkGrid();
  EXPECT_EQ(g_basicModelCapacity, 0u);
}

// ---- Node count, pitch and initialisation -----------------------------------

TEST_F(WorkGridTest, NodeCount) {
  // The count is extent / pitch + 1 and never below 2 when accepted: 100 / 0.5 gives 201, 0.4 / 1
  // gives 2. An extent of -2 still yields 2 while -2.5 is refused with -1, as are a zero, negative
  // or non-finite pitch and a NaN extent. The count must also fit 32 bits: 1e7 / 0.001 is refused,
  // 2147483646 is accepted.
  const struct {
    double extent, pitch;
    int64_t nodes;
  } cases[] = {{100.0, 1.0, 101}, {100.0, 0.5, 201}, {0.4, 1.0, 2},  {0.0, 1.0, 2},
               {-2.0, 1.0, 2},    {-2.5, 1.0, -1},   {10.0, 0.0, -1}, {10.0, -1.0, -1},
               {10.0, NAN, -1},   {NAN, 1.0, -1},    {10.0, INFINITY, -1},
               {1e7, 0.001, -1},  {2147483645.0, 1.0, 2147483646}};
  for (const auto& c : cases)
    EXPECT_EQ(WorkNodeCount(c.extent, c.pitch), c.nodes) << c.extent << " / " << c.pitch;
}

TEST_F(WorkGridTest, ChooseWorkPitch) {
  g_autoWorkPitch = 1;
  g_autoMovePitch = 1;
  g_movePitchFactor = 2.0;
  SetBox(0, 0, 0, 100, 100, 30);
  // Pitch 1 needs 101 * 101 = 10201 nodes, within the limit of 20000, whereas 0.5 would need 201 *
  // 201 = 40401. The move pitch is the factor times the result, 2 * 1.
  ChooseWorkPitch();
  EXPECT_EQ(g_workPitch, 1.0);
  EXPECT_EQ(g_workPitchSetting, 1.0);
  EXPECT_EQ(g_movePitch, 2.0);

  // Nothing fits: the setting stays.
  g_autoPitchCells = 3;
  g_workPitchSetting = 0.7;
  ChooseWorkPitch();
  EXPECT_EQ(g_workPitch, 0.7);
  // A negative extent never fits.
  g_autoPitchCells = 20000;
  SetBox(0, 0, 0, -100, 100, 30);
  ChooseWorkPitch();
  EXPECT_EQ(g_workPitch, 0.7);
  // Kept, then clamped up to the minimum.
  g_workPitchSetting = 0.0005;
  // The box still has its negative extent, so no pitch fits and the setting of 0.0005 is what gets
  // raised to 0.001. The move pitch is taken after the clamp: 2 * 0.001.
  ChooseWorkPitch();
  EXPECT_EQ(g_workPitch, 0.001);
  EXPECT_EQ(g_movePitch, 0.002);
  // A fitting pitch at the minimum becomes the minimum too.
  SetBox(0, 0, 0, 0.01, 0.01, 1);
  g_minimumWorkPitch = 0.002;
  ChooseWorkPitch();
  EXPECT_EQ(g_workPitch, 0.002);

  // Without automatic pitch the setting is taken as it is.
  g_autoWorkPitch = 0;
  // Far below the minimum of 0.002 set above, yet unchanged: the clamp belongs to the automatic
  // choice only.
  g_workPitchSetting = 0.0001;
  ChooseWorkPitch();
  EXPECT_EQ(g_workPitch, 0.0001);
  EXPECT_EQ(g_movePitch, 0.0002);
}

TEST_F(WorkGridTest, InitializeWorkAndViewCompletesABlock) {
  // Only band 1 is marked as the user's, so its limits must survive while bands 0 and 2 receive
  // computed ones.
  g_discolorUserSet[1] = 1;
  g_discolorLower[1] = 7.0f;
  g_discolorUpper[1] = 8.0f;
  SetBox(0, 0, -6, 40, 20, 30);
  ASSERT_EQ(DefineBlockWork(), 1);
  EXPECT_EQ(g_workNx, 41);
  EXPECT_EQ(g_workNy, 21);
  EXPECT_EQ(g_workState, 1u);
  for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workHeights[i], 30.0f);
  EXPECT_EQ(g_workBottomZ, -6.0);
  // One more than the node count: 41 * 21 + 1 = 862.
  EXPECT_EQ(g_stopCell, 41 * 21 + 1);
  EXPECT_EQ(g_viewCentreX, 20.5);   // the work centre: nx * pitch / 2
  EXPECT_EQ(g_eyeDistance, 410.0);  // 20 * centre X; 10 * (30 + 6) = 360
  EXPECT_EQ(g_discolorLower[0], -6.0f);
  EXPECT_EQ(g_discolorUpper[0], 18.0f);
  EXPECT_EQ(g_discolorLower[1], 7.0f);
  EXPECT_EQ(g_discolorUpper[2], 18.0f);

  // A work that is already filled is not filled again.
  g_workHeights[5] = 1.0f;
  // State 2 keeps the heights from being filled again, but the rest of the initialisation still
  // runs, as the reset of the watched line shows.
  g_workState = 2;
  g_watchedCellLine = 12;
  InitializeWorkAndView();
  EXPECT_EQ(g_workHeights[5], 1.0f);
  EXPECT_EQ(g_watchedCellLine, 0);
}

// ---- Share mode -----------------------------------------------------------------

TEST_F(WorkGridTest, ShareModeBlockIsSeenByAPartnerAlsoAfterC) {
  g_shareMode = 1;
  SetBox(0, 0, 0, 9, 4, 12.5);
  ASSERT_EQ(DefineBlockWork(), 1);
  ASSERT_EQ(g_workCellCount, 50u);
  // A shared block is already in state 2 here, unlike the private block above, which stays in
  // state 1.
  EXPECT_EQ(g_workState, 2u);
  for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workHeights[i], 12.5f);
  EXPECT_EQ(g_workHeightsA, g_topMapping.data);

  // The cut that C takes back.
  SaveWorkBackup();
  g_workHeights[7] = 3.0f;
  g_workAttributes[7] = 0x85;

  // What a partner sees: the height and attribute of node 7.
  auto partnerSees = [](float height, uint8_t attributes) {
    // The child opens the objects by name, as a separate program would, and does not rely on the
    // mapping inherited through fork. It exits with 0 on a match, 1 on a difference and 2 when an
    // object cannot be opened. The sizes are those of 10 x 5 = 50 nodes: 200 bytes of float
    // heights and 50 attribute bytes. Node 6 shows that the neighbour was left alone.
    return RunInChild([&] {
      platform::SharedMemory top, topc;
      if (platform::OpenSharedMemory(ShareName("_TOP"), 200, top) != platform::SharedMemoryStatus::Ok ||
          platform::OpenSharedMemory(ShareName("_TOPC"), 50, topc) != platform::SharedMemoryStatus::Ok)
        return 2;
      const float* heights = static_cast<const float*>(top.data);
      const uint8_t* bytes = static_cast<const uint8_t*>(topc.data);
      return heights[7] == height && bytes[7] == attributes && heights[6] == 12.5f ? 0 : 1;
    });
  };
  EXPECT_EQ(partnerSees(3.0f, 0x85), 0);
  // In share mode the swap exchanges contents, not pointers. A partner maps only the A buffers, so
  // the current work has to stay there for the change to be visible.
  SwapWorkBackup();
  EXPECT_EQ(g_workHeights, g_workHeightsA);
  EXPECT_EQ(g_workHeights[7], 12.5f);
  EXPECT_EQ(partnerSees(12.5f, 0), 0);
  SwapWorkBackup();
  EXPECT_EQ(partnerSees(3.0f, 0x85), 0);

  // Releasing the layers removes the names.
  FreeWorkGrid();
  EXPECT_FALSE(SharedObjectExists(ShareName("_TOP")));
  EXPECT_FALSE(SharedObjectExists(ShareName("_TOPN")));
}

TEST_F(WorkGridTest, ShareModeGrowsASmallerObjectLeftBehind) {
  g_shareMode = 1;
  // Made in a child so that this process holds no mapping of it. A POSIX shared memory object
  // outlives its creator until it is unlinked, so the 16 bytes are still there when the grid asks
  // for 20 * 10 * 4 = 800.
  ASSERT_EQ(RunInChild([] {
              platform::SharedMemory left;
              return platform::OpenSharedMemory(ShareName("_TOP"), 16, left) ==
                             platform::SharedMemoryStatus::Ok
                         ? 0 : 1;
            }),
            0);
  ASSERT_EQ(AllocateGrid(20, 10), 1);
  EXPECT_EQ(g_topMapping.size, 800u);
  const int fd = shm_open(("/" + ShareName("_TOP")).c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  close(fd);
  EXPECT_EQ(info.st_size, 800);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  for (uint64_t i = 0; i < g_workCellCount; ++i) g_workHeights[i] = 1.0f;  // every byte usable
}

}  // namespace
