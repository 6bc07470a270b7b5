// A stepped run of the bundled sample on the Qt backend (offscreen), the work
// and the NC program chosen in the file dialogs of the menus: the view the
// window shows after the run is the one a full repaint shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "app/startup.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/qt/qt_backend.h"
#include "tests/app/qt/qt_program_support.h"
#include "platform/qt/qt_internal.h"
#include "platform/window_internal.h"
#include "tests/app/view_picture.h"
#include "work/work_grid.h"

namespace {

using qt_program::CloseProgram;
using qt_program::InstallQt;

class RunPictureQt : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qt_program::MakeTableFolder("vornak-qt-picture", true);
    saved_ = platform::CurrentFolder();
    platform::SetCurrentFolder(folder_);
    savedPitches_[0] = g_workPitchSetting;
    savedPitches_[1] = g_movePitch;
    ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
    Serve();
  }
  void TearDown() override {
    CloseProgram();
    platform::SetCurrentFolder(saved_);
    std::filesystem::remove_all(folder_);
    // The selection and the sample's pitch outlive the program; later tests read them.
    g_ncSelected = 0;
    g_ncPath[0] = '\0';
    g_workPitchSetting = savedPitches_[0];
    g_movePitch = savedPitches_[1];
  }

  // Lets Qt deliver its events and dispatches what the layer has ready, up
  // to the idle moment at which the loop shows the merged flushes.
  static void Serve() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      platform::internal::DispatchUntilIdle();
    }
  }

  // Sends the command; the file dialog it opens chooses the file of the folder.
  void CommandWithFile(uint32_t id, const std::string& name) {
    const QString path = QString::fromStdString(folder_ + "/" + name);
    std::function<void()> answer;
    answer = [&answer, path] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) break;
        name->setText(path);  // typed by the user
        QMetaObject::invokeMethod(dialog, "accept");
        return;
      }
      QTimer::singleShot(20, qApp, answer);
    };
    QTimer::singleShot(20, qApp, answer);
    platform::SendMessage(g_mainWindow, platform::MsgCommand, id, 0);
  }

  // The view as Qt shows it: the pixels presented to the client widget.
  static ViewPicture ShownView() {
    const QImage shown = platform::qt::FindNative(g_mainWindow)->shown.convertToFormat(QImage::Format_RGB32);
    const platform::Rect& v = g_viewRect;
    ViewPicture picture;
    picture.width = v.right - v.left;
    for (int32_t y = v.top; y < v.bottom && y < shown.height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(shown.constScanLine(y));
      picture.pixels.insert(picture.pixels.end(), row + v.left, row + v.right);
    }
    return picture;
  }

  std::string folder_, saved_;
  double savedPitches_[2] = {};
};

TEST_F(RunPictureQt, SteppedRunOfTheSampleLeavesTheFullRepaintsPicture) {
  CommandWithFile(CMD_LOAD_WORK, "block.dmf");
  ASSERT_EQ(g_workState, 1u);
  CommandWithFile(CMD_SELECT_NC, "pocket.nc");
  ASSERT_GE(g_ncSelected, 1);
  Serve();
  platform::PostMessage(g_mainWindow, platform::MsgCommand, CMD_REAL_MACHINING, 0);
  Serve();
  QElapsedTimer clock;
  clock.start();
  while (g_runMode != 0 && clock.elapsed() < 120000) Serve();
  ASSERT_EQ(g_runMode, 0);
  ASSERT_EQ(g_workState, 2u);
  Serve();
  const ViewPicture afterRun = TakeViewPicture();
  const ViewPicture shownAfterRun = ShownView();
  platform::qt::WindowWidget(g_mainWindow)
      ->grab()
      .save(QString::fromStdString(std::string(VORNAK_BINARY_DIR) + "/stepped-run-window-qt.png"));

  const ViewPicture repainted = FullRepaintPicture();
  Serve();
  EXPECT_EQ(DifferingRows(afterRun, repainted), "");
  EXPECT_EQ(DifferingRows(shownAfterRun, ShownView()), "");
  EXPECT_EQ(DifferingRows(shownAfterRun, repainted), "");
}

}  // namespace
