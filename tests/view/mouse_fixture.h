// A fixture for the mouse over the view: a headless main window whose
// cursor the case moves, a view area from x 140 to 1140 and y 15 to 1015
// (centre 640, 515) over a back buffer of that size, the overlay pens, the
// panel layout and a status bar of ten parts.
#pragma once

#include <gtest/gtest.h>

#include "config/main_window_objects.h"
#include "nc/nc_state.h"
#include "platform/headless/headless.h"
#include "platform/status_bar.h"
#include "tests/view/overlay_pens.h"
#include "tests/view/synthetic_work.h"
#include "view/info_panel.h"
#include "view/mouse_view.h"
#include "view/picking.h"

class MouseFixture : public testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Options options;
    options.desktop = {4000, 3000};
    platform::headless::Install(options);
    g_mainWindow = platform::CreateFrameWindow({}, PlainWindowProc);
    platform::ShowWindow(g_mainWindow, platform::ShowCommand::Normal);
    platform::CreateStatusBar(g_mainWindow);
    platform::SetStatusBarParts(g_mainWindow, {140, 190, 250, 310, 370, 430, 490, 550, 610, -1});
    ResetViewSettings();
    SetUpSyntheticView(kRight, kBottom);
    g_viewRect = {kLeft, kTop, kRight, kBottom};
    g_view.screenOrigin[0] = kCentreX + 0.5;
    g_view.screenOrigin[1] = kCentreY + 0.5;
    CreateOverlayPens();
    SetInfoPanelLayout();
    g_nc = NcState{};
    g_mouseMode = 11;
    g_soundOn = 0;
  }
  void TearDown() override {
    g_paintStruct.dc = nullptr;
    platform::SelectPen(g_backBufferDc, platform::StockPen(platform::StockPenKind::Null));
    DeleteOverlayPens();
    TearDownSyntheticView();
    ResetViewSettings();
    g_nc = NcState{};
    g_mouseMode = 11;
    platform::DestroyWindow(g_mainWindow);
    g_mainWindow = platform::kNoWindow;
    platform::headless::Uninstall();
  }
  static intptr_t PlainWindowProc(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
    return platform::DefaultWindowProc(w, m, wp, lp);
  }
  // The cursor at a client point of the main window.
  static void MoveCursor(int32_t x, int32_t y) {
    platform::SetCursorPosition(platform::ClientToScreen(g_mainWindow, {x, y}));
  }
  static platform::Point Project(double x, double y, double z) {
    int16_t sx = 0, sy = 0;
    ProjectPointToScreen16(x, y, z, &sx, &sy);
    return {sx, sy};
  }
  // A work of nx x ny nodes at pitch 1 with the heights, turned and fitted
  // into the view, its nodes projected.
  template <typename F>
  static void MakeFittedWork(int32_t nx, int32_t ny, F height, float angleA = 315.0f, float angleB = 45.0f,
                             uint32_t lineLayer = 0) {
    ASSERT_TRUE(MakeSyntheticWork(nx, ny, 1.0, height, 0, lineLayer));
    g_stopCell = static_cast<int64_t>(g_workCellCount) + 1;
    FitSyntheticView(angleA, angleB);
  }
  static constexpr int32_t kLeft = INFO_PANEL_WIDTH, kTop = NC_LINE_STRIP_HEIGHT;
  static constexpr int32_t kRight = 1140, kBottom = 1015;
  static constexpr int32_t kCentreX = 640, kCentreY = 515;
};
