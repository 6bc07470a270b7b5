// The widgets of a native window: the client surface, the frame, the dialog
// and the status bar. Every event becomes a report to the layer.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <qdrawutil.h>

#include "platform/qt/qt_internal.h"
#include "platform/status_bar.h"

namespace platform::qt {
namespace {

Point ClientPoint(const QPointF& p) { return Point{static_cast<int>(p.x()), static_cast<int>(p.y())}; }

uint32_t ButtonMessage(Qt::MouseButton button, bool down) {
  if (button == Qt::LeftButton) return down ? MsgLButtonDown : MsgLButtonUp;
  if (button == Qt::RightButton) return down ? MsgRButtonDown : MsgRButtonUp;
  return MsgNull;
}

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.push_back(FromQt(url.toLocalFile()));
  }
  return paths;
}

// Activation of a top-level widget: frames also gain or lose the focus.
void ReportActivationOf(WindowHandle window, bool active) {
  NativeWindow* w = FindNative(window);
  if (!w) return;
  bool frame = w->kind == WindowKind::Frame;
  Deliver([window, active, frame] {
    ReportActivation(window, active ? ActivateActive : ActivateInactive);
    if (frame) ReportFocus(window, active);
  });
}

// Frame and dialog events that change where the window is or how it shows.
bool ReportTopLevelEvent(WindowHandle window, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
      if (NativeWindow* w = FindNative(window)) ReportFrameOf(*w);
      return true;
    case QEvent::ActivationChange:
      ReportModifierChanges(window, QGuiApplication::queryKeyboardModifiers());
      if (NativeWindow* w = FindNative(window)) ReportActivationOf(window, w->top->isActiveWindow());
      return true;
    default:
      return false;
  }
}

void ReportCloseBox(WindowHandle window, QCloseEvent* event) {
  // The layer decides: a frame gets MsgClose, a dialog Cancel.
  event->ignore();
  Deliver([window] { ReportClose(window); });
}

}  // namespace

// ---------------------------------------------------------------- SurfaceWidget

SurfaceWidget::SurfaceWidget(WindowHandle window, QWidget* parent) : QWidget(parent), window_(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool SurfaceWidget::event(QEvent* event) {
  // A frame's client wants Tab as a key, not as a focus move.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    NativeWindow* w = FindNative(window_);
    if (w && w->kind == WindowKind::Frame && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  NativeWindow* w = FindNative(window_);
  bool dialog = w && w->kind == WindowKind::Dialog;
  // A dialog shows the drawing of its procedure only where it presented any;
  // a frame shows all it presented, black beyond it until the first paint.
  QRegion drawn = w ? QRegion(w->shown.rect()) : QRegion();
  if (dialog) drawn &= w->presented;
  drawn &= event->region();
  for (const QRect& r : event->region() - drawn) {
    painter.fillRect(r, dialog ? palette().color(QPalette::Window) : QColor(Qt::black));
  }
  for (const QRect& r : drawn) painter.drawImage(r, w->shown, r);
}

void SurfaceWidget::ReportButton(QMouseEvent* event, bool down) {
  uint32_t message = ButtonMessage(event->button(), down);
  if (message == MsgNull) return;
  ReportModifierChanges(window_, event->modifiers());
  WindowHandle window = window_;
  Point p = ClientPoint(event->position());
  uint32_t flags = MouseFlagsOf(event->buttons(), event->modifiers());
  Deliver([window, message, p, flags] { ReportMouse(window, message, p, flags); });
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  ReportButton(event, true);
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) { ReportButton(event, true); }

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) { ReportButton(event, false); }

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  ReportModifierChanges(window_, event->modifiers());
  WindowHandle window = window_;
  Point p = ClientPoint(event->position());
  uint32_t flags = MouseFlagsOf(event->buttons(), event->modifiers());
  Deliver([window, p, flags] { ReportMouse(window, MsgMouseMove, p, flags); });
}

void SurfaceWidget::wheelEvent(QWheelEvent* event) {
  int delta = event->angleDelta().y();
  if (delta == 0) return;
  WindowHandle window = window_;
  QPointF global = event->globalPosition();
  Point screen{static_cast<int>(global.x()), static_cast<int>(global.y())};
  uint32_t flags = MouseFlagsOf(event->buttons(), event->modifiers());
  Deliver([window, delta, screen, flags] { ReportWheel(window, delta, screen, flags); });
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
  // Enter on a focused push button of a dialog presses that button.
  NativeWindow* w = FindNative(window_);
  auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
  if (w && w->kind == WindowKind::Dialog && button && button->window() == window() &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    button->click();
    return;
  }
  ReportKeyEvent(window_, *event, true);
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) { ReportKeyEvent(window_, *event, false); }

void SurfaceWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void SurfaceWidget::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void SurfaceWidget::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths = LocalFiles(event->mimeData());
  if (paths.empty()) return;
  event->acceptProposedAction();
  WindowHandle window = window_;
  Point p = ClientPoint(event->position());
  Deliver([window, paths, p] { ReportDrop(window, paths, p); });
}

// ---------------------------------------------------------------- FrameWidget

FrameWidget::FrameWidget(WindowHandle window) : QWidget(nullptr), window_(window) {}

bool FrameWidget::event(QEvent* event) {
  WindowHandle window = window_;  // the base may delete this widget (deferred delete)
  bool result = QWidget::event(event);
  ReportTopLevelEvent(window, event);
  return result;
}

void FrameWidget::resizeEvent(QResizeEvent*) {
  if (NativeWindow* w = FindNative(window_)) {
    LayOutFrame(*w);
    ReportFrameOf(*w);
  }
}

void FrameWidget::closeEvent(QCloseEvent* event) { ReportCloseBox(window_, event); }

// ---------------------------------------------------------------- DialogWidget

DialogWidget::DialogWidget(WindowHandle window, QWidget* owner) : QDialog(owner), window_(window) {}

bool DialogWidget::event(QEvent* event) {
  WindowHandle window = window_;  // the base may delete this widget (deferred delete)
  bool result = QDialog::event(event);
  ReportTopLevelEvent(window, event);
  return result;
}

void DialogWidget::resizeEvent(QResizeEvent*) {
  if (NativeWindow* w = FindNative(window_)) {
    w->client->setGeometry(0, 0, width(), height());
    ReportFrameOf(*w);
  }
}

void DialogWidget::closeEvent(QCloseEvent* event) { ReportCloseBox(window_, event); }

// Keys that no control took: Enter and Escape reach the layer, which turns them into OK and Cancel.
void DialogWidget::keyPressEvent(QKeyEvent* event) { ReportKeyEvent(window_, *event, true); }

// The layer ends dialogs (EndDialog); Qt's own reject paths do nothing.
void DialogWidget::reject() {}

// ---------------------------------------------------------------- StatusBarWidget

StatusBarWidget::StatusBarWidget(WindowHandle window, QWidget* parent) : QWidget(parent), window_(window) {
  setAutoFillBackground(true);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->hide();
}

void StatusBarWidget::Refresh() {
  ProgressBarState bar = GetProgressBar(window_);
  if (bar.exists) {
    progress_->setRange(bar.minimum, bar.maximum);
    progress_->setValue(bar.position);
    progress_->setGeometry(ToQRect(bar.area));
  }
  progress_->setVisible(bar.exists && bar.shown);
  update();
}

void StatusBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
  int parts = StatusBarPartCount(window_);
  for (int part = 0; part < parts; ++part) {
    Rect r = StatusBarPartRect(window_, part);
    // Parts keep a small gap between their borders, as on the desktop.
    QRect area = ToQRect(r).adjusted(0, 2, -2, -1);
    if (StatusBarPartHasBorder(window_, part)) qDrawShadePanel(&painter, area, palette(), true, 1);
    // Tabs split the text: left-aligned, then centred, then right-aligned.
    constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    QStringList pieces = ToQt(GetStatusBarText(window_, part)).split(QLatin1Char('\t'));
    painter.setPen(palette().color(QPalette::WindowText));
    for (qsizetype i = 0; i < pieces.size() && i < 3; ++i) {
      painter.drawText(area.adjusted(4, 0, -4, 0), kAlign[i] | Qt::AlignVCenter | Qt::TextSingleLine, pieces[i]);
    }
  }
}

}  // namespace platform::qt
