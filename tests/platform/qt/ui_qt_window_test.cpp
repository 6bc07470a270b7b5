// The Qt backend's main window: the front surface shown in the client, the
// menu bar from the menu data, the status bar with parts and progress bar.
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/menu.h"
#include "platform/status_bar.h"
#include "platform/window_backend.h"
#include "ui_qt_fixture.h"

namespace {

using namespace platform;

constexpr uint32_t kOpen = 101;
constexpr uint32_t kSave = 102;   // greyed
constexpr uint32_t kGrid = 201;   // checked
constexpr uint32_t kPaint = 0x336699;  // as the screen shows it: RRGGBB

std::vector<uint32_t> g_commands;

intptr_t PaintingProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MsgPaint) {
    PaintInfo paint = BeginPaint(window);
    Brush* brush = CreateSolidBrush(Rgb(0x33, 0x66, 0x99));
    FillRect(paint.dc, Rect{0, 0, 640, 480}, brush);
    DeleteBrush(brush);
    SetBackgroundMode(paint.dc, BackgroundMode::Transparent);
    SetTextColor(paint.dc, Rgb(255, 255, 255));
    DrawTextInRect(paint.dc, Rect{10, 10, 400, 40}, "加工シミュレーション Cutting simulation", TextAlign::Left);
    EndPaint(window, paint);
    return 0;
  }
  if (message == MsgCommand) g_commands.push_back(LowWord(wparam));
  return DefaultWindowProc(window, message, wparam, lparam);
}

MenuHandle MakeMenuBar() {
  MenuHandle file = CreateMenu();
  AppendMenuItem(file, MenuItem{kOpen, "開く(&O)...\tCtrl+O"});
  AppendMenuItem(file, MenuItem{kSave, "Save", MenuGrayed});
  MenuHandle view = CreateMenu();
  AppendMenuItem(view, MenuItem{kGrid, "Grid", MenuChecked});
  MenuHandle bar = CreateMenu();
  AppendMenuItem(bar, MenuItem{0, "ファイル(&F)", 0, 0, file});
  AppendMenuItem(bar, MenuItem{0, "&View", MenuGrayed, 0, view});
  return bar;
}

class PlatformUiQtWindow : public qtuitest::QtUi {
 protected:
  void SetUp() override {
    QtUi::SetUp();
    g_commands.clear();
    FrameWindowOptions options;
    options.title = "VORNAK 切削シミュレーション";
    options.useDefaultPlacement = false;
    options.placement = Rect{40, 40, 680, 520};
    options.menu = MakeMenuBar();
    window_ = CreateFrameWindow(options, PaintingProc);
    ASSERT_NE(window_, kNoWindow);
    ASSERT_TRUE(CreateStatusBar(window_));
    SetStatusBarParts(window_, {160, 330, -1});
    SetStatusBarText(window_, 0, "準備完了 Ready", true);
    SetStatusBarText(window_, 1, "X 12.500  Y -3.250", true);
    SetStatusBarText(window_, 2, "\t\t残り 5%", false);  // right-aligned
    int height = StatusBarHeight(window_);
    ASSERT_TRUE(CreateProgressBar(window_, Rect{340, 3, 560, height - 3}));
    SetProgressRange(window_, 0, 200);
    SetProgressPosition(window_, 80);
    ShowProgressBar(window_, true);
    ShowWindow(window_, ShowCommand::Normal);
    UpdateWindow(window_);
    Settle();
  }
  QWidget* Top() { return qt::WindowWidget(window_); }
  QMenuBar* Bar() { return Top()->findChild<QMenuBar*>(); }
  WindowHandle window_{};
};

TEST_F(PlatformUiQtWindow, FrontSurfaceFillsTheClientBelowTheMenuBar) {
  Rect client = GetClientRect(window_);
  ASSERT_FALSE(RectIsEmpty(client));
  EXPECT_EQ(RectWidth(client), Top()->width());
  EXPECT_EQ(RectHeight(client), Top()->height() - Bar()->height());
  QImage shot = Top()->grab().toImage();
  // Middle of the client: the painted colour; the bar's rows are no surface.
  QPoint middle(RectWidth(client) / 2, Bar()->height() + RectHeight(client) / 2);
  EXPECT_EQ(shot.pixel(middle) & 0xFFFFFFu, kPaint);
  EXPECT_NE(shot.pixel(5, Bar()->height() / 2) & 0xFFFFFFu, kPaint);
  Point origin = ClientToScreen(window_, Point{0, 0});
  QPoint expected = Top()->mapToGlobal(QPoint(0, Bar()->height()));
  EXPECT_EQ(origin.x, expected.x());
  EXPECT_EQ(origin.y, expected.y());
}

TEST_F(PlatformUiQtWindow, MenuBarShowsTitlesMarksAndSendsOnlyUsableCommands) {
  QList<QAction*> titles = Bar()->actions();
  ASSERT_EQ(titles.size(), 2);
  EXPECT_EQ(titles[0]->text().toStdString(), "ファイル(&F)");
  EXPECT_TRUE(titles[0]->isEnabled());
  EXPECT_FALSE(titles[1]->isEnabled());

  QMenu* file = titles[0]->menu();
  ASSERT_NE(file, nullptr);
  emit file->aboutToShow();
  QList<QAction*> items = file->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text().toStdString(), "開く(&O)...\tCtrl+O");
  EXPECT_TRUE(items[0]->isEnabled());
  EXPECT_FALSE(items[1]->isEnabled());

  // A mark changed in the data shows the next time the pop-up opens.
  CheckMenuItem(GetWindowMenu(window_), ById(kOpen), true);
  emit file->aboutToShow();
  items = file->actions();
  EXPECT_TRUE(items[0]->isChecked());

  items[0]->trigger();
  items[1]->trigger();  // greyed: Qt does not even trigger it
  ReportMenuChoice(window_, kSave);
  Settle();
  EXPECT_EQ(g_commands, std::vector<uint32_t>{kOpen});
}

TEST_F(PlatformUiQtWindow, StatusBarLiesOverTheClientBottomWithItsProgressBar) {
  auto* progress = Top()->findChild<QProgressBar*>();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->minimum(), 0);
  EXPECT_EQ(progress->maximum(), 200);
  EXPECT_EQ(progress->value(), 80);
  QWidget* bar = progress->parentWidget();
  Rect client = GetClientRect(window_);
  QPoint barTop = bar->mapTo(Top(), QPoint(0, 0));
  EXPECT_EQ(barTop.y(), Bar()->height() + RectHeight(client) - StatusBarHeight(window_));
  EXPECT_EQ(bar->width(), RectWidth(client));
  EXPECT_EQ(progress->geometry(), QRect(340, 3, 220, StatusBarHeight(window_) - 6));

  // Resizing the window moves the bar along and the last part reaches the new edge.
  MoveWindow(window_, Rect{40, 40, 840, 600}, true);
  Settle();
  client = GetClientRect(window_);
  EXPECT_EQ(bar->width(), RectWidth(client));
  EXPECT_EQ(StatusBarPartRect(window_, 2).right, RectWidth(client));
  barTop = bar->mapTo(Top(), QPoint(0, 0));
  EXPECT_EQ(barTop.y(), Bar()->height() + RectHeight(client) - StatusBarHeight(window_));

  ShowProgressBar(window_, false);
  EXPECT_FALSE(progress->isVisible());
}

// A picture of the window, with the status bar's parts drawn where the
// layer puts them: dark sunken edges at the part borders, the progress
// chunk filled up to its position. VORNAK_SCREENSHOT=<file.png> keeps it.
TEST_F(PlatformUiQtWindow, ScreenshotShowsPartsAndProgressInPlace) {
  QImage shot = Top()->grab().toImage();
  if (const char* path = std::getenv("VORNAK_SCREENSHOT")) shot.save(QString::fromLocal8Bit(path));
  auto* progress = Top()->findChild<QProgressBar*>();
  QWidget* bar = progress->parentWidget();
  QPoint barOrigin = bar->mapTo(Top(), QPoint(0, 0));
  int middle = barOrigin.y() + StatusBarHeight(window_) / 2;
  QRgb background = shot.pixel(barOrigin.x() + 150, middle);
  // The sunken border: a darker line at the left edge of part 0 and part 1.
  for (int part : {0, 1}) {
    int edge = barOrigin.x() + StatusBarPartRect(window_, part).left;
    bool darker = false;
    for (int x = edge; x <= edge + 2; ++x) darker |= qGray(shot.pixel(x, middle)) < qGray(background) - 20;
    EXPECT_TRUE(darker) << "part " << part;
  }
  // 80 of 200: the chunk covers the first 40 % of the bar, not its end.
  QPoint left = progress->mapTo(Top(), QPoint(progress->width() / 5, progress->height() / 2));
  QPoint right = progress->mapTo(Top(), QPoint(progress->width() * 9 / 10, progress->height() / 2));
  EXPECT_NE(shot.pixel(left), shot.pixel(right));
  // Text where it belongs: part 0 from its left, part 2 at its right end
  // (after two tabs), clear of the progress bar.
  auto darkPixels = [&](int left, int right) {
    int dark = 0;
    for (int x = barOrigin.x() + left; x < barOrigin.x() + right; ++x) {
      for (int y = barOrigin.y() + 2; y < barOrigin.y() + StatusBarHeight(window_) - 2; ++y) {
        dark += qGray(shot.pixel(x, y)) < 100;
      }
    }
    return dark;
  };
  EXPECT_GT(darkPixels(4, 150), 20);
  EXPECT_GT(darkPixels(570, 636), 20);
}

}  // namespace
