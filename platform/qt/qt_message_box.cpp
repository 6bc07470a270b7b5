// Message boxes. The program puts the message of an alarm in the caption and
// the NC program's path in the text, so the caption must be readable: the
// box is made wide enough for the title bar to show it, and the body repeats
// it above the text, wrapped, for a caption wider than the screen or a title
// font larger than the one measured.
#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "platform/message_box.h"
#include "platform/qt/qt_internal.h"

namespace platform::qt {
namespace {

// The width a title bar needs for the caption: the caption in the title
// font made bold, as window managers commonly draw it, and room for the
// window icon and three buttons; at most the width of the screen's work area.
int CaptionWidth(const QWidget* box, const QString& caption) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
  const int wanted = QFontMetrics(font).horizontalAdvance(caption) + 4 * bar;
  const QScreen* screen = box->screen();
  return screen != nullptr ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

// A message box widened to its caption each time QMessageBox has sized it
// (when shown and at every layout request).
class CaptionBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    WidenToCaption();
  }
  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) WidenToCaption();
    return handled;
  }

 private:
  void WidenToCaption() {
    const int wanted = CaptionWidth(this, windowTitle());
    if (width() >= wanted) return;
    const int grown = wanted - width();
    QLayout* boxLayout = layout();
    const int height = boxLayout != nullptr && boxLayout->hasHeightForWidth()
                           ? boxLayout->totalHeightForWidth(wanted)
                           : this->height();
    setFixedSize(wanted, height);
    // As QMessageBox does after sizing: the request this resize posted would size it again.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    // Widened about its centre, and kept on the screen.
    int left = x() - grown / 2;
    if (const QScreen* s = screen()) {
      const QRect area = s->availableGeometry();
      left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - wanted));
    }
    move(left, y());
  }
};

// The caption, then the text below it after an empty line.
QString BoxBody(const MessageBoxRequest& request) {
  if (request.caption.empty()) return ToQt(request.text);
  if (request.text.empty()) return ToQt(request.caption);
  return ToQt(request.caption + "\n\n" + request.text);
}

}  // namespace

int RunMessageBox(const MessageBoxRequest& request) {
  auto* box = new CaptionBox(OwnerTop(request.owner));
  QPointer<QMessageBox> guard(box);
  box->setWindowTitle(ToQt(request.caption));
  box->setTextFormat(Qt::PlainText);  // a path or a message is never markup
  box->setText(BoxBody(request));
  box->setIcon((request.flags & BoxIconQuestion)      ? QMessageBox::Question
               : (request.flags & BoxIconInformation) ? QMessageBox::Information
                                                      : QMessageBox::NoIcon);
  if (request.flags & BoxYesNo) {
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton((request.flags & BoxDefaultSecond) ? QMessageBox::No : QMessageBox::Yes);
  } else {
    box->setStandardButtons(QMessageBox::Ok);
  }
  if (request.flags & BoxTopMost) box->setWindowFlag(Qt::WindowStaysOnTopHint);
  int answer = 0;
  QObject::connect(box, &QMessageBox::buttonClicked, box, [&answer, box](QAbstractButton* button) {
    QMessageBox::StandardButton which = box->standardButton(button);
    answer = which == QMessageBox::Yes ? AnswerYes : which == QMessageBox::No ? AnswerNo : AnswerOk;
  });
  box->show();
  ServeUntil([&] { return answer != 0 || !guard; });
  delete guard.data();
  return answer != 0 ? answer : DefaultBoxAnswer(request.flags);
}

}  // namespace platform::qt
