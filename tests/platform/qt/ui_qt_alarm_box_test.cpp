// Alarm boxes on the Qt backend (offscreen, which draws no title bar): the
// alarm's message is the box's caption, so the box is as wide as a title bar
// needs to show it whole, where the screen allows, and the body repeats it
// above the NC program's path. Each box is saved as a picture beside the
// test programs.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <string>

#include "app/run_state.h"
#include "config/language.h"
#include "cutting/alarms.h"
#include "cutting/cut_results.h"
#include "platform/message_box.h"
#include "ui_qt_fixture.h"

namespace {

using namespace platform;

constexpr const char* kNcPath = "/home/user/nc/pocket.nc";

class PlatformUiQtAlarmBox : public qtuitest::QtUi {
 protected:
  void SetUp() override {
    QtUi::SetUp();
    owner_ = ShowMainWindow();
  }
  void TearDown() override {
    g_languageEnglish = 0;
    g_overloadCutDirection = 0;
    QtUi::TearDown();
  }

  struct Shown {
    std::string caption, body;
    int width = 0;
  };
  // Shows the box `show` opens, keeps what it showed and its picture, and presses OK.
  static Shown ShowAndAnswer(const std::function<void()>& show, const std::string& picture) {
    Shown shown;
    Later(50, [&] {
      QMessageBox* box = Visible<QMessageBox>();
      ASSERT_NE(box, nullptr);
      shown = {box->windowTitle().toStdString(), box->text().toStdString(), box->width()};
      box->grab().save(QString::fromStdString(std::string(VORNAK_BINARY_DIR) + "/" + picture));
      box->button(QMessageBox::Ok)->click();
    });
    show();
    return shown;
  }
  // The least width at which a title bar shows the caption: its text in the
  // title font, bold, and the bar's close, maximise and minimise buttons.
  static int TitleWidth(const std::string& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(caption)) +
           3 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  }
  static int ScreenWidth() { return QGuiApplication::primaryScreen()->availableGeometry().width(); }

  WindowHandle owner_{};
};

// The longest alarm captions of either language: the overload of a vertical
// cut in English, the arc whose radii differ in Japanese.
TEST_F(PlatformUiQtAlarmBox, LongestAlarmCaptionsFitTheBoxAndOpenItsBody) {
  struct Case {
    int32_t english;
    int32_t kind;
    const char* caption;
    const char* picture;
  };
  const Case cases[] = {
      {1, ALARM_OVERLOAD, "Too heavy Cutting. Tool was dameged.(Vertical-Cut)", "alarm-box-english.png"},
      {0, ALARM_NC_ERROR_BASE + 1, "G02/G03 IJK Error - 始点の半径と終点の半径が大きく異なる",
       "alarm-box-japanese.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    g_languageEnglish = c.english;
    g_overloadCutDirection = CUT_DIRECTION_VERTICAL;
    const Shown shown = ShowAndAnswer([&] { ReportAlarm(owner_, 0, kNcPath, c.kind); }, c.picture);
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.body, std::string(c.caption) + "\n\n" + kNcPath);
    ASSERT_LT(TitleWidth(c.caption), ScreenWidth());
    EXPECT_GE(shown.width, TitleWidth(c.caption));
    EXPECT_LE(shown.width, ScreenWidth());
  }
}

// A caption wider than the screen: the box takes the screen's width, and the
// body holds the whole caption, wrapped.
TEST_F(PlatformUiQtAlarmBox, CaptionWiderThanTheScreenIsReadInTheBody) {
  std::string caption;
  while (TitleWidth(caption) <= ScreenWidth()) caption += "Too heavy Cutting. Tool was dameged.(Vertical-Cut) ";
  const Shown shown = ShowAndAnswer([&] { MessageBox(owner_, kNcPath, caption, BoxOk | BoxTopMost); },
                                    "alarm-box-wide-caption.png");
  EXPECT_EQ(shown.width, ScreenWidth());
  EXPECT_EQ(shown.body, caption + "\n\n" + kNcPath);
}

}  // namespace
