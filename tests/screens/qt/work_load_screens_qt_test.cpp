// Captures of the Work menu's turned and reversed loads and of a block
// defined through its dialogs, driven as a user would on the Qt backend: the
// menu item chosen, the file typed into the file dialog, the dialogs' boxes
// clicked and their fields typed into; each dialog is captured before its go
// button, the window after the load. Runs only when VORNAK_SCREENS names the
// folder for the pictures (tests/screens/capture.sh runs it under Xvfb).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/startup.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "tests/screens/qt/screens_support.h"
#include "work/work_grid.h"

namespace {

using screens::Capture;
using screens::CloseProgram;
using screens::InstallQt;
using screens::Serve;

// The control of the dialog itself (a dialog it opened is its child too).
QWidget* Control(QDialog* dialog, int id) {
  for (QWidget* w : dialog->findChildren<QWidget*>())
    if (w->window() == dialog && w->property("vornakControl").isValid() && w->property("vornakControl").toInt() == id)
      return w;
  return nullptr;
}

// The shown dialog of the program that holds the control id.
QDialog* ShownDialogWith(int id) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (dialog != nullptr && dialog->isVisible() && Control(dialog, id) != nullptr) return dialog;
  }
  return nullptr;
}

// A click, queued so that the step that asks for it ends first (a button may open a modal dialog).
void Click(QDialog* dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
  ASSERT_NE(button, nullptr) << id;
  QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

// The field's text replaced by typing: everything selected, then one key per character.
void Type(QDialog* dialog, int id, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id));
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  edit->selectAll();
  for (QChar c : text) {
    // Digits, '-' and '.' have the key codes of their characters.
    QKeyEvent down(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &down);
    QKeyEvent up(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &up);
  }
}

// What the user does, step by step: each step waits for its window and
// acts once it is shown (true: done, go on to the next).
class User {
 public:
  void Then(std::function<bool()> step) { steps_.push_back(std::move(step)); }
  // In the file dialog: types the path and opens it.
  void ChoosesFile(const std::string& path) {
    Then([path] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) return false;
        name->setText(QString::fromStdString(path));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
      }
      return false;
    });
  }
  // In the dialog holding `id`: `act`, then the picture, then the go button.
  void InDialog(int id, const std::string& picture, std::function<void(QDialog*)> act) {
    Then([id, picture, act] {
      QDialog* dialog = ShownDialogWith(id);
      if (dialog == nullptr) return false;
      act(dialog);
      QCoreApplication::processEvents();
      if (!picture.empty()) Capture(dialog, picture);
      Click(dialog, platform::AnswerOk);
      return true;
    });
  }
  ~User() { steps_.clear(); }
  void Start() { Poll(); }
  bool Done() const { return steps_.empty(); }

 private:
  void Poll() {
    if (steps_.empty() || ++polls_ > kMaxPolls) return;
    if (steps_.front()()) steps_.pop_front();
    QTimer::singleShot(30, qApp, [this] { Poll(); });
  }
  static constexpr int kMaxPolls = 300;  // about 10 s: a window that never shows ends the steps
  std::deque<std::function<bool()>> steps_;
  int polls_ = 0;
};

// Opens the Work menu and chooses the item of the command.
void ChooseWorkMenuItem(QWidget* top, uint32_t id) {
  QMenuBar* bar = platform::qt::FindNative(g_mainWindow)->menuBar;
  ASSERT_NE(bar, nullptr);
  QMenu* work = bar->actions().value(1)->menu();
  ASSERT_NE(work, nullptr);
  work->popup(top->mapToGlobal(QPoint(80, 40)));
  Serve();
  platform::MenuItem wanted;
  ASSERT_TRUE(platform::GetMenuItem(g_mainMenu, platform::ById(id), &wanted));
  const QString text = QString::fromStdString(wanted.text.substr(0, wanted.text.find('\t'))).remove('&');
  QAction* item = nullptr;
  for (QAction* action : work->actions())
    if (action->text().remove('&') == text) item = action;
  ASSERT_NE(item, nullptr) << id;
  ASSERT_TRUE(item->isEnabled()) << id;
  work->hide();
  Serve();
  item->trigger();
  Serve();
}

TEST(Screens, TurnedAndReversedLoadsAndADefinedBlock) {
  const char* out = std::getenv("VORNAK_SCREENS");
  if (out == nullptr || out[0] == '\0') GTEST_SKIP() << "VORNAK_SCREENS names no folder";
  const std::string shots = out;
  std::filesystem::create_directories(shots);
  const std::string folder = screens::MakeSampleFolder("vornak-load-screens");
  const std::string saved = platform::CurrentFolder();
  platform::SetCurrentFolder(folder);
  ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
  QWidget* top = platform::qt::FindNative(g_mainWindow)->top;
  platform::MoveWindow(g_mainWindow, {40, 40, 1240, 900}, true);
  Serve();
  const std::string block = folder + "/block.dmf";

  // Work -> Axis swing: the sample block (100 x 80 x 30 at 0.5 mm) turned
  // -90 degrees about Y stands 30 mm wide.
  User swing;
  swing.ChoosesFile(block);
  swing.InDialog(1148, shots + "/swing-dialog.png", [](QDialog* d) {
    Click(d, 1142);
    QCoreApplication::processEvents();
    Type(d, 1148, "-90");
  });
  swing.Start();
  ChooseWorkMenuItem(top, CMD_LOAD_WORK_SWING);
  Serve();
  EXPECT_TRUE(swing.Done());
  EXPECT_EQ(g_workNx, 61);
  EXPECT_EQ(g_workNy, 161);
  Capture(top, shots + "/swing-loaded.png");

  // Work -> Reverse/press, keeping the penki.
  User reverse;
  reverse.ChoosesFile(block);
  reverse.InDialog(1330, shots + "/reverse-dialog.png", [](QDialog* d) { Click(d, 1330); });
  reverse.Start();
  ChooseWorkMenuItem(top, CMD_LOAD_WORK_REVERSE);
  Serve();
  EXPECT_TRUE(reverse.Done());
  EXPECT_EQ(g_workNx, 201);
  EXPECT_NE(g_workState, 0u);
  Capture(top, shots + "/reverse-loaded.png");

  // Work -> Define Work: Detail, pitch 0.5 without the automatic pitch,
  // then the corners 0..50 x 0..30 x 0..20.
  User define;
  define.Then([] {
    QDialog* d = ShownDialogWith(1358);
    if (d == nullptr) return false;
    Click(d, 1358);
    return true;
  });
  define.InDialog(1171, shots + "/pitch-dialog.png", [](QDialog* d) {
    if (qobject_cast<QAbstractButton*>(Control(d, 1171))->isChecked()) Click(d, 1171);
    QCoreApplication::processEvents();
    Type(d, 140, "0.5");
  });
  define.InDialog(1358, shots + "/define-work-dialog.png", [](QDialog* d) {
    const char* corners[][2] = {{"50", "0"}, {"30", "0"}, {"20", "0"}};
    for (int axis = 0; axis < 3; ++axis) {
      Type(d, 145 + axis, corners[axis][0]);
      Type(d, 142 + axis, corners[axis][1]);
    }
  });
  define.Start();
  ChooseWorkMenuItem(top, CMD_DEFINE_WORK);
  Serve();
  EXPECT_TRUE(define.Done());
  EXPECT_EQ(g_autoWorkPitch, 0);
  EXPECT_DOUBLE_EQ(g_workPitch, 0.5);
  EXPECT_EQ(g_workNx, 101);
  EXPECT_EQ(g_workNy, 61);
  Capture(top, shots + "/defined-block.png");

  CloseProgram();
  platform::SetCurrentFolder(saved);
  std::filesystem::remove_all(folder);
}

}  // namespace
