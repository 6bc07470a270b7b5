// Qt backend: a dialog built from a template and driven like a user would,
// message boxes answered by a click, the palette pop-up, key translation.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <atomic>
#include <clocale>
#include <thread>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/qt/qt_internal.h"
#include "ui_qt_fixture.h"

namespace {

using namespace platform;

// CheckRadioButton is given kFast and kExact as the ends of a range of ids, so another radio
// button of this group needs an id within that range.
enum : int { kTitle = 10, kDepth = 11, kSafe = 12, kFast = 13, kExact = 14 };

// The places are left, top, right and bottom edges in dialog units, not pixels. ControlGroupStart
// on "Fast" opens the radio group and the same flag on "OK" ends it by opening the next, so
// choosing "Exact" clears "Fast" and nothing else.
DialogTemplate DepthTemplate() {
  DialogTemplate t;
  t.id = 300;
  t.caption = "切込み深さ Depth";
  t.area = Rect{20, 20, 220, 120};
  t.controls = {
      {kTitle, ControlKind::StaticText, "深さ (mm):", Rect{8, 8, 80, 18}, 0},
      {kDepth, ControlKind::EditText, "", Rect{84, 6, 150, 20}, 0},
      {kSafe, ControlKind::CheckBox, "安全高さ Safe height", Rect{8, 26, 180, 38}, 0},
      {kFast, ControlKind::RadioButton, "Fast", Rect{8, 44, 80, 56}, ControlGroupStart},
      {kExact, ControlKind::RadioButton, "Exact", Rect{90, 44, 160, 56}, 0},
      {AnswerOk, ControlKind::DefaultPushButton, "OK", Rect{60, 76, 110, 92}, ControlGroupStart},
      {AnswerCancel, ControlKind::PushButton, "キャンセル", Rect{120, 76, 180, 92}, 0},
  };
  return t;
}

struct DepthResult {
  WindowHandle dialog{};
  std::string depth;
  bool safe = false;
  bool exact = false;
  int ticks = 0;
};
// Global because DepthProc and TickingProc are plain functions that cannot capture a test's
// variables. The tests read it both while a dialog is open and after it has closed.
DepthResult g_result;

// Returns 1 for the messages it handles and 0 for the rest. OK and Cancel take the same path, and
// the id of the button becomes the result of DialogBox.
intptr_t DepthProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == MsgInitDialog) {
    // Storing the handle here is what tells the scheduled callbacks which dialog to drive.
    g_result.dialog = dialog;
    SetControlText(dialog, kDepth, "2");
    CheckRadioButton(dialog, kFast, kExact, kFast);
    return 1;
  }
  if (message == MsgCommand && (LowWord(wparam) == AnswerOk || LowWord(wparam) == AnswerCancel)) {
    // The controls have to be read before EndDialog, because the dialog's widgets no longer exist
    // once DialogBox has returned.
    g_result.depth = GetControlText(dialog, kDepth);
    g_result.safe = IsControlChecked(dialog, kSafe);
    g_result.exact = IsControlChecked(dialog, kExact);
    EndDialog(dialog, LowWord(wparam));
    return 1;
  }
  return 0;
}

// Runs on the main window, so the count rises only if the owner's timer messages are still
// delivered while a dialog is open.
intptr_t TickingProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MsgTimer) ++g_result.ticks;
  return DefaultWindowProc(window, message, wparam, lparam);
}

// Finds a control by the text it shows, not by its id. The first exact match is returned, or null
// if there is none, so T must be a widget class with a text() method.
template <typename T>
T* ControlWidget(WindowHandle dialog, const char* text) {
  for (T* w : qt::WindowWidget(dialog)->findChildren<T*>()) {
    if (w->text() == QString::fromUtf8(text)) return w;
  }
  return nullptr;
}

// Sends the key presses straight to the widget, so the window need not be active on the desktop.
// sendEvent delivers at once: the event may live on the stack, and the text has arrived when Type
// returns.
void Type(QWidget* target, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
  }
}

class PlatformUiQtDialog : public qtuitest::QtUi {
 protected:
  void SetUp() override {
    QtUi::SetUp();
    // Must be cleared for each test, since WhenShown is given g_result.dialog to look at and a
    // handle left from an earlier test would pass for an open dialog.
    g_result = DepthResult{};
    owner_ = ShowMainWindow(TickingProc);
  }
  WindowHandle owner_{};
};

TEST_F(PlatformUiQtDialog, TemplateDialogIsBuiltEditedAndClosedWithOk) {
  // At 10 ms a tick, about fifteen are due before the callback first looks at 150 ms. The check
  // asks for only more than three, which leaves room for a slow machine.
  SetTimer(owner_, 1, 10);
  // Set near the end of the callback. A failed ASSERT inside a lambda leaves only the lambda, so
  // the test body needs its own sign that the steps were carried out.
  bool checked = false;
  // Has to be scheduled before DialogBox is called, because that call returns only when the dialog
  // has been answered. The callback runs in the meantime, from the event loop inside it.
  Later(150, [&] { WhenShown([] { return g_result.dialog; }, [&] {
    WindowHandle d = g_result.dialog;
    QWidget* top = qt::WindowWidget(d);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->windowTitle().toStdString(), "切込み深さ Depth");
    // Controls at their dialog-unit places, showing the procedure's init.
    auto* edit = qt::WindowWidget(d)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), "2");
    // Rect holds edges but QRect takes a position and a size. In dialog units the field is 150 -
    // 84 = 66 wide and 20 - 6 = 14 high, before conversion to pixels.
    Rect expected = DialogUnitsToPixels(Rect{84, 6, 150, 20});
    EXPECT_EQ(edit->geometry(), QRect(expected.left, expected.top, RectWidth(expected), RectHeight(expected)));
    EXPECT_EQ(ControlWidget<QLabel>(d, "深さ (mm):")->isVisible(), true);
    auto* fast = ControlWidget<QRadioButton>(d, "Fast");
    auto* exact = ControlWidget<QRadioButton>(d, "Exact");
    EXPECT_TRUE(fast->isChecked());
    // The owner takes no input meanwhile.
    EXPECT_FALSE(IsWindowEnabled(owner_));

    edit->setFocus();
    // Puts the cursor behind the "2" with nothing selected, so the typed "5" is appended and the
    // result is "25" instead of replacing the text.
    edit->end(false);
    Type(edit, "5");
    ControlWidget<QCheckBox>(d, "安全高さ Safe height")->click();
    exact->click();
    EXPECT_FALSE(fast->isChecked());  // the layer cleared the group, Qt shows it
    EXPECT_TRUE(exact->isChecked());
    checked = true;
    ControlWidget<QPushButton>(d, "OK")->click();
  }); });
  intptr_t answer = DialogBox(DepthTemplate(), owner_, DepthProc, 0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(answer, AnswerOk);
  EXPECT_EQ(g_result.depth, "25");
  EXPECT_TRUE(g_result.safe);
  EXPECT_TRUE(g_result.exact);
  EXPECT_GT(g_result.ticks, 3);  // the main window's timer kept ticking
  EXPECT_TRUE(IsWindowEnabled(owner_));
  // The handle kept in g_result outlives the dialog, and looking it up afterwards gives null.
  EXPECT_EQ(qt::WindowWidget(g_result.dialog), nullptr);
}

TEST_F(PlatformUiQtDialog, ControlsSharingAnIdAreBuiltAndShown) {
  // Frames and labels the procedure never addresses often share id 0.
  DialogTemplate t = DepthTemplate();
  // Two controls now have id 0, one at the front of the list and one at its end. A dialog that
  // kept its controls by id alone would lose one of them.
  t.controls.insert(t.controls.begin(), {0, ControlKind::GroupBox, "Memory", Rect{4, 2, 196, 60}, 0});
  t.controls.push_back({0, ControlKind::StaticText, "Free(KB)", Rect{8, 62, 60, 72}, 0});
  bool shown = false;
  Later(50, [&] { WhenShown([] { return g_result.dialog; }, [&] {
    EXPECT_EQ(ControlWidget<QLabel>(g_result.dialog, "Free(KB)")->isVisible(), true);
    shown = true;
    ControlWidget<QPushButton>(g_result.dialog, "OK")->click();
  }); });
  EXPECT_EQ(DialogBox(t, owner_, DepthProc, 0), AnswerOk);
  EXPECT_TRUE(shown);
}

TEST_F(PlatformUiQtDialog, EnterInTheDialogAnswersOkAndEscapeCancel) {
  for (auto [key, answer] : {std::pair{Qt::Key_Return, AnswerOk}, std::pair{Qt::Key_Escape, AnswerCancel}}) {
    // A structured binding cannot be captured by name in C++17, so "key = key" makes a variable of
    // it for the lambda.
    Later(50, [key = key] {
      auto* edit = qt::WindowWidget(g_result.dialog)->findChild<QLineEdit*>();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // The key goes to the edit field, as it would with the cursor there. The field does not use
      // up Enter or Escape, so Qt passes them on to its parent, and the dialog must turn them into
      // an answer.
      QApplication::sendEvent(edit, &press);
    });
    EXPECT_EQ(DialogBox(DepthTemplate(), owner_, DepthProc, 0), answer);
  }
}

// A button of the outer dialog opens an inner one from inside Qt's click
// handler; the outer dialog takes no input until the inner one is closed.
TEST_F(PlatformUiQtDialog, NestedDialogRunsInsideAClickOfTheOuterOne) {
  // Static because the functions of a local struct cannot use the test's ordinary local variables.
  // Statics keep their values when the test is repeated in one process, hence the assignments
  // below.
  static WindowHandle inner;
  static intptr_t innerAnswer;
  static bool outerEnabledMeanwhile;
  inner = kNoWindow;
  innerAnswer = 0;
  // Starts with the value that fails the check, so a callback that never ran cannot pass for a
  // disabled outer dialog.
  outerEnabledMeanwhile = true;
  struct Procs {
    static intptr_t Inner(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
      if (message == MsgInitDialog) inner = dialog;
      // 42 is not the id of any button here, so finding it in innerAnswer proves that the value
      // given to EndDialog is what DialogBox returns.
      if (message == MsgCommand && LowWord(wparam) == AnswerOk) EndDialog(dialog, 42);
      return message == MsgInitDialog;
    }
    static intptr_t Outer(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
      // Only the extra button is handled here. All else goes to DepthProc, which records the outer
      // handle and closes the dialog on OK.
      if (message == MsgCommand && LowWord(wparam) == 20) {
        DialogTemplate t;
        t.id = 301;
        t.caption = "詳細";
        t.area = Rect{40, 40, 140, 90};
        t.controls = {{AnswerOk, ControlKind::DefaultPushButton, "OK", Rect{30, 20, 70, 36}, 0}};
        innerAnswer = DialogBox(t, dialog, Inner, 0);
        return 1;
      }
      return DepthProc(dialog, message, wparam, lparam);
    }
  };
  DialogTemplate outer = DepthTemplate();
  outer.controls.push_back({20, ControlKind::PushButton, "詳細...", Rect{8, 60, 60, 72}, 0});
  Later(50, [] {
    // Must be scheduled before the click below: that click does not return until the inner dialog
    // has closed, so nothing after it could close that dialog.
    Later(50, [] {
      outerEnabledMeanwhile = IsWindowEnabled(g_result.dialog);
      ControlWidget<QPushButton>(inner, "OK")->click();
    });
    ControlWidget<QPushButton>(g_result.dialog, "詳細...")->click();  // returns when the inner one ends
    ControlWidget<QPushButton>(g_result.dialog, "OK")->click();
  });
  EXPECT_EQ(DialogBox(outer, owner_, Procs::Outer, 0), AnswerOk);
  EXPECT_EQ(innerAnswer, 42);
  EXPECT_FALSE(outerEnabledMeanwhile);
  EXPECT_EQ(qt::WindowWidget(inner), nullptr);
  Settle();
}

TEST_F(PlatformUiQtDialog, YesNoBoxIsAQuestionAnsweredByTheButtonClicked) {
  for (auto [button, answer] : {std::pair{QMessageBox::No, AnswerNo}, std::pair{QMessageBox::Yes, AnswerYes}}) {
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool topMost = false;
    Later(50, [&, button = button] {
      QMessageBox* box = Visible<QMessageBox>();
      ASSERT_NE(box, nullptr);
      // What the box shows is copied out before the click, as the click ends the box.
      text = box->text().toStdString();
      icon = box->icon();
      topMost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->button(button)->click();
    });
    int got = MessageBox(owner_, "上書きしますか? Overwrite?", "VORNAK", BoxYesNo | BoxIconQuestion | BoxTopMost);
    EXPECT_EQ(got, answer);
    EXPECT_EQ(text, "VORNAK\n\n上書きしますか? Overwrite?");  // the caption, then the text
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_TRUE(topMost);
  }
}

// A send from another thread is served while the box waits for its answer.
TEST_F(PlatformUiQtDialog, CrossThreadSendIsServedDuringABox) {
  // Written by the sender and read by the window's thread. 0 means that no reply has come yet, and
  // since the reply to MsgUser may itself be 0, the sender stores the reply plus one.
  std::atomic<intptr_t> sent{0};
  std::thread sender([&] {
    while (!Visible<QMessageBox>()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sent = SendMessage(owner_, MsgUser, 0, 0) + 1;
  });
  // Declared before it is assigned because the lambda schedules itself again by this name. It
  // stays alive long enough, since the box below is answered only by the call that does not
  // reschedule.
  std::function<void()> poll;
  poll = [&] {
    if (sent != 0) {
      Visible<QMessageBox>()->button(QMessageBox::Ok)->click();
    } else {
      Later(10, poll);
    }
  };
  Later(10, poll);
  // The box is clicked away only after the reply has come. A send that had to wait for the box to
  // close would therefore leave both waiting for each other.
  EXPECT_EQ(MessageBox(owner_, "wait", "VORNAK", BoxOk), AnswerOk);
  sender.join();
  EXPECT_EQ(sent, 1);
}

TEST_F(PlatformUiQtDialog, PalettePopupChoosesFromItsSecondColumnOrNothing) {
  MenuBitmap dot;
  for (uint32_t& row : dot.rows) row = 0x00FF0000u;
  RegisterMenuBitmap(900, dot);
  MenuHandle palette = CreateMenu();
  AppendMenuItem(palette, MenuItem{257, "", 0, 900});
  AppendMenuItem(palette, MenuItem{0, "", MenuSeparator});
  AppendMenuItem(palette, MenuItem{250, "", 0, 900});
  // The column break puts this item at the top of the second column, giving 257 and 250 on the
  // left and 261 and 254 on the right, each pair with a separator between.
  AppendMenuItem(palette, MenuItem{261, "", MenuColumnBreak, 900});
  AppendMenuItem(palette, MenuItem{0, "", MenuSeparator});
  AppendMenuItem(palette, MenuItem{254, "", 0, 900});

  int columns = 0;
  Later(50, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Judged by shape alone: two columns of three entries are wider than high, while all six in a
    // single column would be higher than wide.
    columns = popup->width() > popup->height() ? 2 : 1;
    // 20 pixels in from the right edge and 20 down from the top lies in the first cell of the
    // second column, so item 261 is expected.
    QPoint topOfSecond(popup->width() - 20, 20);
    QMouseEvent release(QEvent::MouseButtonRelease, topOfSecond, popup->mapToGlobal(topOfSecond), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &release);
  });
  EXPECT_EQ(TrackPopupMenu(palette, owner_, Point{100, 100}, false), 261u);
  EXPECT_EQ(columns, 2);

  // Closing the popup without a choice gives 0, the id that only the separators carry here.
  Later(50, [] { QApplication::activePopupWidget()->close(); });
  EXPECT_EQ(TrackPopupMenu(palette, owner_, Point{100, 100}, false), 0u);
}

TEST_F(PlatformUiQtDialog, TextPopupMenuReturnsTheChosenItem) {
  MenuHandle popup = CreateMenu();
  AppendMenuItem(popup, MenuItem{71, "拡大 Zoom in"});
  AppendMenuItem(popup, MenuItem{72, "Zoom out", MenuGrayed});
  QStringList texts;
  Later(50, [&texts] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) texts << action->text();
    menu->actions()[1]->trigger();  // greyed: nothing happens
    menu->actions()[0]->trigger();
    // trigger() called from code does not close the menu as a user's click would, so hiding it is
    // what ends TrackPopupMenu.
    menu->hide();
  });
  EXPECT_EQ(TrackPopupMenu(popup, owner_, Point{50, 50}, true), 71u);
  EXPECT_EQ(texts, (QStringList{"拡大 Zoom in", "Zoom out"}));
  // With postCommand the owner gets the command too.
  MessageRecord m;
  // The loop empties the queue, and other messages may come before or after the command, so one
  // hit must not be overwritten by a later miss.
  bool posted = false;
  while (PeekMessage(&m, true)) posted |= m.message == MsgCommand && LowWord(m.wparam) == 71;
  EXPECT_TRUE(posted);
}

// Qt sets the locale from the environment; installing puts numbers back to C.
TEST_F(PlatformUiQtDialog, InstallingPutsNumbersBackToTheCLocale) {
  // Chosen because its name differs from "C": the check at the end compares names and can pass
  // only if Install changed the setting.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
  // Static because a QApplication refers to argc and argv for as long as it lives, which may be
  // longer than this test body.
  static int argc = 1;
  static char name[] = "again";
  static char* argv[] = {name, nullptr};
  ASSERT_TRUE(qt::Install(argc, argv));
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// Needs no window or fixture, since the translation depends only on the key and its modifiers.
TEST(PlatformUiQtKeys, QtKeysBecomeTheVirtualKeysTheProgramUses) {
  struct Case {
    int qt;
    Qt::KeyboardModifiers modifiers;
    // 0 means that the key has no virtual key in the program.
    uint32_t virtualKey;
  };
  // Qt names the character typed, while a virtual key names the key pressed, so "!" with Shift has
  // to come back as '1'. The keypad modifier separates the two sevens. On a Japanese keyboard "="
  // is Shift with the "-" key and "`" is Shift with the "@" key, which matches the shifted rows
  // for those two. Function keys count up from KeyF1, so F5 is KeyF1 + 4.
  const Case cases[] = {
      {Qt::Key_F5, Qt::NoModifier, KeyF1 + 4},         {Qt::Key_Q, Qt::ShiftModifier, 'Q'},
      {Qt::Key_7, Qt::NoModifier, '7'},                {Qt::Key_7, Qt::KeypadModifier, KeyNumpad0 + 7},
      {Qt::Key_Plus, Qt::KeypadModifier, KeyAdd},      {Qt::Key_Plus, Qt::ShiftModifier, KeyOemPlus},
      {Qt::Key_Minus, Qt::NoModifier, KeyOemMinus},    {Qt::Key_At, Qt::NoModifier, KeyOemAt},
      {Qt::Key_Exclam, Qt::ShiftModifier, '1'},        {Qt::Key_Escape, Qt::NoModifier, KeyEscape},
      {Qt::Key_Space, Qt::NoModifier, KeySpace},       {Qt::Key_Shift, Qt::ShiftModifier, KeyShift},
      {Qt::Key_Control, Qt::ControlModifier, KeyControl}, {Qt::Key_Pause, Qt::NoModifier, KeyPause},
      {Qt::Key_Pause, Qt::ControlModifier, KeyBreak},  {Qt::Key_Enter, Qt::KeypadModifier, KeyReturn},
      {Qt::Key_Left, Qt::KeypadModifier, KeyLeft},     {Qt::Key_yen, Qt::NoModifier, 0},
      // "+" and "-" typed on any layout, the number pad's own keys, and no
      // "-" or "@" from the US layout's "=" and "`" keys.
      {Qt::Key_Plus, Qt::NoModifier, KeyOemPlus},      {Qt::Key_Minus, Qt::KeypadModifier, KeySubtract},
      {Qt::Key_Equal, Qt::NoModifier, 0},              {Qt::Key_Equal, Qt::ShiftModifier, KeyOemMinus},
      {Qt::Key_QuoteLeft, Qt::NoModifier, 0},          {Qt::Key_QuoteLeft, Qt::ShiftModifier, KeyOemAt},
      {Qt::Key_At, Qt::ShiftModifier, KeyOemAt},       {Qt::Key_Semicolon, Qt::NoModifier, KeyOemSemicolon},
      {Qt::Key_0, Qt::KeypadModifier, KeyNumpad0},     {Qt::Key_9, Qt::KeypadModifier, KeyNumpad0 + 9},
      {Qt::Key_Escape, Qt::NoModifier, KeyEscape},     {Qt::Key_F9, Qt::NoModifier, KeyF1 + 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qt::VirtualKeyOf(c.qt, c.modifiers), c.virtualKey) << "Qt key 0x" << std::hex << c.qt;
  }
}

}  // namespace
