// The Qt backend: the native windows, the wait for input, presenting the
// front surfaces, cursors, capture and the clipboard. The layer's semantics
// (queue, timers, menus, controls) stay in platform/*.cpp; this file only
// shows them and reports what the desktop does.
#include "platform/qt/qt_backend.h"
#include "platform/qt_module.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QCursor>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/font_renderer.h"
#include "platform/qt/qt_font_renderer.h"
#include "platform/qt/qt_internal.h"
#include "platform/status_bar.h"
#include "platform/text.h"

namespace platform::qt {
namespace {

// Swallows user input aimed at windows the layer has disabled, and asks a
// dialog procedure for a control's colours before the control paints.
class InputGate : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

void ApplyControlColours(QWidget* control);

struct QtState {
  // Widgets and callbacks find their record here by handle; a record's address stays the same
  // until DestroyNativeWindow erases it.
  std::map<uint32_t, std::unique_ptr<NativeWindow>> windows;
  // Reports made while KeepAlive runs, in the order they came; RunDeferred hands them on.
  std::vector<std::function<void()>> deferred;
  int keepAliveDepth = 0;
  // The client widget that holds the mouse grab, or null. It has to be cleared before that widget
  // goes away.
  QWidget* grabbed = nullptr;
  std::map<int, QCursor> cursors;
  int cursorShown = CursorArrow;
  InputGate gate;
};

QtState* g_state = nullptr;
// Kept outside QtState and atomic so that Wake can run on another thread without touching g_state;
// null while no backend is installed.
std::atomic<QAbstractEventDispatcher*> g_dispatcher{nullptr};

uint32_t Key(WindowHandle window) { return static_cast<uint32_t>(window); }

// Events not listed, such as paints, timers and close requests, still reach a window whose input
// is blocked.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
      return true;
    default:
      return false;
  }
}

// Installed on the application object, so it sees events before their receivers do. Returning true
// ends an event there; false lets it go on to the widget.
bool InputGate::eventFilter(QObject* object, QEvent* event) {
  if (!object->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(object);
  if (event->type() == QEvent::Paint) {
    // The colours are set first and the same paint event then goes on, so the control is drawn
    // with them at once.
    if (widget->property("vornakControl").isValid()) ApplyControlColours(widget);
    return false;
  }
  if (!IsUserInput(event->type())) return false;
  NativeWindow* w = NativeOfWidget(widget);
  return w && w->inputBlocked;
}

// A report may cause new ones to be queued. Swapping the list out keeps the vector being walked
// from changing, and the outer loop picks up what was added meanwhile.
void RunDeferred() {
  if (!g_state || g_state->keepAliveDepth > 0) return;
  while (!g_state->deferred.empty()) {
    std::vector<std::function<void()>> reports;
    reports.swap(g_state->deferred);
    for (auto& report : reports) report();
  }
}

// Adds the width and height because QRect::right() and bottom() name the last pixel inside, while
// a Rect ends one past it.
Rect ToRect(const QRect& r) { return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// A 32x32 cursor from AND and XOR masks: AND 0 draws the XOR colour (0
// black, 1 white), AND 1 leaves the screen (XOR 1 inverts it).
QCursor MakeCursor(const CursorImage& image) {
  uchar bits[32 * 4];
  uchar mask[32 * 4];
  for (int row = 0; row < 32; ++row) {
    // Qt draws bitmap 1 with mask 1 black, 0 with 1 white, 0 with 0 as nothing and 1 with 0
    // inverted. AND 0, XOR 0 gives shape 1, shown 1: black. AND 1, XOR 1 gives shape 1, shown 0:
    // inverted.
    uint32_t shape = ~(image.andMask[row] ^ image.xorMask[row]);
    uint32_t shown = ~image.andMask[row];
    for (int b = 0; b < 4; ++b) {
      // The highest bit of a row is its leftmost pixel. Shifting the bytes out from the top gives
      // that order whatever the byte order of the machine.
      bits[row * 4 + b] = static_cast<uchar>(shape >> (24 - 8 * b));
      mask[row * 4 + b] = static_cast<uchar>(shown >> (24 - 8 * b));
    }
  }
  QBitmap bitmap = QBitmap::fromData(QSize(32, 32), bits, QImage::Format_Mono);
  QBitmap maskBitmap = QBitmap::fromData(QSize(32, 32), mask, QImage::Format_Mono);
  return QCursor(bitmap, maskBitmap, image.hotSpot.x, image.hotSpot.y);
}

// Shapes built from an image are kept for the next call. An id without an image shows the arrow
// and is not stored, so it is asked for again each time.
QCursor CursorFor(int id) {
  if (id == 0 || id == CursorArrow) return QCursor(Qt::ArrowCursor);
  if (id == CursorWait) return QCursor(Qt::WaitCursor);
  auto it = g_state->cursors.find(id);
  if (it != g_state->cursors.end()) return it->second;
  CursorImage image;
  if (!GetCursorImage(id, &image)) return QCursor(Qt::ArrowCursor);
  return g_state->cursors[id] = MakeCursor(image);
}

void ApplyControlColours(QWidget* control) {
  // During KeepAlive the program is in the middle of other work, so its dialog procedure must not
  // be called; the control paints with the colours it already has.
  if (InKeepAlive()) return;
  NativeWindow* w = NativeOfWidget(control);
  if (!w || w->kind != WindowKind::Dialog) return;
  ControlColours colours;
  // Starts from the parent's palette each time, so a control whose colours are no longer supplied
  // falls back to the inherited ones.
  QPalette palette = control->parentWidget() ? control->parentWidget()->palette() : QApplication::palette();
  bool fill = false;
  if (QueryControlColours(w->handle, control->property("vornakControl").toInt(), &colours)) {
    QColor text = ToQColor(colours.text);
    QColor background = ToQColor(colours.background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    if (!colours.transparentBackground) {
      palette.setColor(QPalette::Window, background);
      palette.setColor(QPalette::Base, background);
      fill = true;
    }
  }
  // This runs from a paint event, and both setters schedule another paint. Setting them without a
  // change would keep the control repainting endlessly.
  if (control->autoFillBackground() != fill) control->setAutoFillBackground(fill);
  if (control->palette() != palette) control->setPalette(palette);
}

// Copies an area of the layer's front surface into what the window shows.
void CopyFromSurface(NativeWindow& w, const Rect& area) {
  // Without a surface the size is invalid, -1 by -1, and the window's copy becomes a null image.
  Surface* surface = FrontSurface(w.handle);
  QSize size = surface ? QSize(SurfaceWidth(surface), SurfaceHeight(surface)) : QSize();
  // On a size change the overlapping part of the old picture is kept and the rest is black. The
  // presented region is cut to the new size, so it never names pixels outside the image.
  if (w.shown.size() != size) {
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(Qt::black);
    for (int y = 0; y < std::min(size.height(), w.shown.height()); ++y) {
      std::copy_n(reinterpret_cast<const uint32_t*>(w.shown.constScanLine(y)),
                  std::min(size.width(), w.shown.width()), reinterpret_cast<uint32_t*>(resized.scanLine(y)));
    }
    w.shown = resized;
    w.presented &= QRegion(0, 0, size.width(), size.height());
  }
  Rect r = IntersectRects(area, Rect{0, 0, size.width(), size.height()});
  if (RectIsEmpty(r)) return;
  for (int y = r.top; y < r.bottom; ++y) {
    std::copy_n(SurfaceRow(surface, y) + r.left, RectWidth(r), reinterpret_cast<uint32_t*>(w.shown.scanLine(y)) + r.left);
  }
  // Grows with each copy and thereby records which parts of the picture have come from the
  // surface.
  w.presented += ToQRect(r);
}

QWidget* OwnerWidget(WindowHandle owner) {
  NativeWindow* w = FindNative(owner);
  return w ? w->top : nullptr;
}

// Gives a top-level widget an outer rectangle (frame included).
void PlaceOuter(QWidget* top, const Rect& outer) {
  // The frame's extra size is what frameGeometry adds to geometry. With 16 extra across and 39
  // down, an outer 400 by 300 resizes the widget to 384 by 261, since resize leaves out the frame
  // while move places it.
  QRect frame = top->frameGeometry();
  QRect inner = top->geometry();
  int extraWidth = frame.width() - inner.width();
  int extraHeight = frame.height() - inner.height();
  top->move(outer.left, outer.top);
  top->resize(std::max(1, RectWidth(outer) - extraWidth), std::max(1, RectHeight(outer) - extraHeight));
}

class QtBackend : public WindowBackend {
 public:
  // A timeout of 0 handles what is pending and returns, a positive one waits at most that many
  // milliseconds, and a negative one starts no timer and waits until an event or Wake comes.
  void WaitForEvents(int timeoutMs) override {
    RunDeferred();
    // Repeated processEvents calls outside a running event loop do not carry out deleteLater, so
    // the widgets DestroyNativeWindow gave up are freed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (timeoutMs == 0) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
      QTimer timer;
      timer.setSingleShot(true);
      timer.setTimerType(Qt::PreciseTimer);
      // The timer needs no handler: its firing is itself an event and ends the wait below.
      if (timeoutMs > 0) timer.start(timeoutMs);
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Handlers run by processEvents may have queued reports through a KeepAlive of their own; this
    // passes them on before the caller looks for messages.
    RunDeferred();
  }

  void Wake() override {
    if (QAbstractEventDispatcher* dispatcher = g_dispatcher.load()) dispatcher->wakeUp();
  }

  // Lets windows repaint during long work. User input stays queued in Qt, and while the depth is
  // above zero Deliver stores reports instead of calling the program. They go out at the next
  // WaitForEvents.
  void KeepAlive() override {
    ++g_state->keepAliveDepth;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --g_state->keepAliveDepth;
  }

  Size DesktopSize() override {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return Size{1920, 1080};
    QSize size = screen->availableGeometry().size();
    return Size{size.width(), size.height()};
  }

  int ScreenPixelsPerInch() override {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
  }

  // The dialog font's average character width (over the 52 letters, rounded
  // as the desktop does) and its height.
  DialogBaseUnits GetDialogBaseUnits() override {
    QFontMetrics metrics(QApplication::font());
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounds the average to the nearest pixel in whole numbers: 390 for the 52 letters is 7.5
    // each, and (390 / 26 + 1) / 2 gives 8; 364 gives 7.
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
  }

  int StatusBarHeight() override { return QFontMetrics(QApplication::font()).height() + 8; }

  bool CreateNativeWindow(WindowHandle window, const NativeWindowInfo& info) override {
    auto record = std::make_unique<NativeWindow>();
    NativeWindow& w = *record;
    w.handle = window;
    w.kind = info.kind;
    // Entered before the widgets exist, so a lookup by handle made while they are built succeeds.
    // The reference w stays good because the move passes on the pointer, not the record.
    g_state->windows[Key(window)] = std::move(record);
    if (info.kind == WindowKind::Frame) {
      auto* top = new FrameWidget(window);
      w.top = top;
      w.menuBar = new QMenuBar(top);
      w.menuBar->hide();
      w.client = new SurfaceWidget(window, top);
      top->setWindowTitle(ToQt(info.title));
      if (info.useDefaultPlacement) {
        // Three quarters of the desktop, centred: 1920 by 1080 gives 1440 by 810 at 240, 135.
        Size desktop = DesktopSize();
        top->resize(desktop.width * 3 / 4, desktop.height * 3 / 4);
        top->move(desktop.width / 8, desktop.height / 8);
      } else {
        PlaceOuter(top, info.outer);
      }
      LayOutFrame(w);
    } else {
      // The owner's widget becomes the Qt parent, which keeps the dialog above it; an unknown
      // owner gives a dialog without a parent.
      auto* top = new DialogWidget(window, OwnerWidget(info.owner));
      w.top = top;
      w.client = new SurfaceWidget(window, top);
      top->setWindowTitle(ToQt(info.title));
      Qt::WindowFlags flags = Qt::Dialog;
      uint32_t style = info.dialog ? info.dialog->style : DialogPopup | DialogCloseBox;
      // A tool window leaves the keyboard with the window it serves.
      if (style & DialogToolWindow) flags = Qt::Tool | Qt::WindowDoesNotAcceptFocus;
      if (style & DialogNoCaption) {
        flags |= Qt::FramelessWindowHint;
      } else {
        // CustomizeWindowHint switches off the default title bar buttons, so the close button
        // appears just when the style asks for it.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & DialogCloseBox) flags |= Qt::WindowCloseButtonHint;
      }
      if (style & DialogTopMost) flags |= Qt::WindowStaysOnTopHint;
      top->setWindowFlags(flags);
      const Rect& client = info.dialogClient;
      // The rectangle is the client area, which is what setGeometry takes; PlaceOuter would
      // subtract the frame from it. Sizes are held to at least 1.
      top->setGeometry(client.left, client.top, std::max(1, RectWidth(client)), std::max(1, RectHeight(client)));
      w.client->setGeometry(0, 0, top->width(), top->height());
      if (info.dialog) BuildControls(w, *info.dialog);
    }
    w.client->setAcceptDrops(info.acceptsDroppedFiles);
    // Takes over the current shape, because ShowCursorShape reaches just the windows that exist
    // when it is called.
    w.client->setCursor(CursorFor(g_state->cursorShown));
    ReportFrameOf(w);
    return true;
  }

  void DestroyNativeWindow(WindowHandle window) override {
    auto it = g_state->windows.find(Key(window));
    if (it == g_state->windows.end()) return;
    QWidget* top = it->second->top;
    // The grab is on a client widget, so its top-level window is compared. Releasing it now keeps
    // grabbed from pointing at a deleted widget.
    if (g_state->grabbed && g_state->grabbed->window() == top) {
      g_state->grabbed->releaseMouse();
      g_state->grabbed = nullptr;
    }
    // Erased before hide(), which sends its events at once: handlers that look the window up then
    // find nothing.
    g_state->windows.erase(it);
    // Later: the widget may be inside one of its own event handlers now.
    top->hide();
    top->deleteLater();
  }

  void ShowNativeWindow(WindowHandle window, ShowCommand command) override {
    NativeWindow* w = FindNative(window);
    if (!w) return;
    QWidget* top = w->top;
    switch (command) {
      case ShowCommand::Hide: top->hide(); break;
      case ShowCommand::Normal:
        top->showNormal();
        top->raise();
        top->activateWindow();
        break;
      case ShowCommand::Minimize: top->showMinimized(); break;
      case ShowCommand::Restore: top->showNormal(); break;
      case ShowCommand::Maximize: top->showMaximized(); break;
      case ShowCommand::ShowNoActivate:
        // The attribute is set for this one show() and taken back, so later ones activate the
        // window as usual.
        top->setAttribute(Qt::WA_ShowWithoutActivating, true);
        top->show();
        top->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    }
    // Controls are brought up to date once the dialog is visible.
    if (w->kind == WindowKind::Dialog && top->isVisible()) SyncAllControls(*w);
    ReportFrameOf(*w);
  }

  void SetNativeGeometry(WindowHandle window, const Rect& outer) override {
    NativeWindow* w = FindNative(window);
    if (!w) return;
    PlaceOuter(w->top, outer);
    if (w->kind == WindowKind::Frame) LayOutFrame(*w);
    // Moving and resizing send events at once, and what they set off may destroy the window, so
    // the record is looked up again before it is used.
    if ((w = FindNative(window))) ReportFrameOf(*w);
  }

  void RaiseNativeWindow(WindowHandle window, bool topMost) override {
    NativeWindow* w = FindNative(window);
    if (!w) return;
    QWidget* top = w->top;
    // Changed when the flag really differs, because setting it hides the window and forces it to
    // be shown again. The visible state is therefore read first.
    if (top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topMost) {
      bool visible = top->isVisible();
      top->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);  // hides the window
      if (visible) top->show();
    }
    top->raise();
  }

  void SetNativeTitle(WindowHandle window, const std::string& title) override {
    if (NativeWindow* w = FindNative(window)) w->top->setWindowTitle(ToQt(title));
  }

  // Sets a flag for InputGate instead of disabling the widget, so the window refuses input without
  // Qt drawing its controls greyed.
  void SetNativeEnabled(WindowHandle window, bool enabled) override {
    if (NativeWindow* w = FindNative(window)) w->inputBlocked = !enabled;
  }

  void SetNativeFocus(WindowHandle window) override {
    NativeWindow* w = FindNative(window);
    if (!w) return;
    w->top->activateWindow();
    // In a frame the surface widget takes the keyboard; in a dialog the focus stays with the
    // control that Qt has chosen.
    if (w->kind == WindowKind::Frame) w->client->setFocus(Qt::OtherFocusReason);
  }

  void ActivateNativeWindow(WindowHandle window) override {
    NativeWindow* w = FindNative(window);
    if (!w) return;
    w->top->raise();
    w->top->activateWindow();
  }

  // The pixels are copied even for a hidden window, so a later paint has them. repaint() draws
  // before returning, where update() would wait for the event loop.
  void PresentSurface(WindowHandle window, const Rect& area) override {
    NativeWindow* w = FindNative(window);
    if (!w) return;
    CopyFromSurface(*w, area);
    if (w->client->isVisible()) w->client->repaint(ToQRect(area));
  }

  void MenuBarChanged(WindowHandle window) override {
    NativeWindow* w = FindNative(window);
    if (!w || w->kind != WindowKind::Frame) return;
    RebuildMenuBar(*w);
    // The order matters: the new menu decides the height of the bar, the layout moves the client
    // area below it, and the report then carries the final origin and size.
    LayOutFrame(*w);
    ReportFrameOf(*w);
  }

  void StatusBarChanged(WindowHandle window) override {
    NativeWindow* w = FindNative(window);
    if (!w || w->kind != WindowKind::Frame) return;
    // The widget is made the first time the window turns out to have a status bar, and is then
    // kept and refreshed.
    if (!w->statusBar && HasStatusBar(window)) {
      w->statusBar = new StatusBarWidget(window, w->client);
      w->statusBar->show();
      LayOutFrame(*w);
    }
    if (w->statusBar) w->statusBar->Refresh();
  }

  void ControlChanged(WindowHandle dialog, int id) override {
    if (NativeWindow* w = FindNative(dialog)) SyncControl(*w, id);
  }

  void ModalDialogStarted(WindowHandle dialog) override { ActivateNativeWindow(dialog); }

  void ShowCursorShape(int cursorId) override {
    if (cursorId == g_state->cursorShown) return;
    g_state->cursorShown = cursorId;
    QCursor cursor = CursorFor(cursorId);
    for (auto& [key, w] : g_state->windows) w->client->setCursor(cursor);
  }

  Point CursorPosition() override {
    QPoint p = QCursor::pos();
    return Point{p.x(), p.y()};
  }

  void SetCursorPosition(Point screen) override { QCursor::setPos(screen.x, screen.y); }

  // Qt cannot keep the pointer inside a rectangle: the program clamps.
  bool ConfineCursor(const Rect* screen) override { return screen == nullptr; }

  void SetNativeCapture(WindowHandle window) override {
    // One widget at most holds the grab, so the old one lets go first. A handle without a window
    // therefore just ends the capture.
    if (g_state->grabbed) g_state->grabbed->releaseMouse();
    g_state->grabbed = nullptr;
    if (NativeWindow* w = FindNative(window)) {
      w->client->grabMouse();
      g_state->grabbed = w->client;
    }
  }

  int ShowMessageBox(const MessageBoxRequest& request) override { return RunMessageBox(request); }
  FileDialogResult ChooseFile(const FileDialogRequest& request) override { return RunFileDialog(request); }
  bool ChooseColour(WindowHandle owner, Color* colour, std::array<Color, 16>* customColours) override {
    return RunColourDialog(owner, colour, customColours);
  }
  uint32_t TrackPopupMenu(MenuHandle menu, WindowHandle owner, Point screen) override {
    return RunPopupMenu(menu, owner, screen);
  }
  bool GetDefaultPrinter(PrintSetup* setup) override { return DefaultPrinter(setup); }
  bool ShowPrintDialog(WindowHandle owner, PrintSetup* setup) override { return RunPrintDialog(owner, setup); }
  bool PrintImage(const PrintSetup& setup, const Surface* image, const Rect& area, const Rect& target) override {
    return PrintPages(setup, SurfaceImage(image, area), target);
  }

  bool CopyBitmapToClipboard(const Surface* image, const Rect& area) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // SurfaceImage makes a copy, so the clipboard does not depend on the surface afterwards.
    clipboard->setImage(SurfaceImage(image, area));
    return true;
  }

  void PlayWave(const uint8_t* block, size_t size, const WaveInfo& info, SoundMode mode) override {
    PlayWaveBlock(block, size, info, mode);
  }
  void StopSound() override { StopWave(); }
  void PlayErrorSound() override { QApplication::beep(); }
};

}  // namespace

// ---------------------------------------------------------------- shared helpers

NativeWindow* FindNative(WindowHandle window) {
  if (!g_state) return nullptr;
  auto it = g_state->windows.find(Key(window));
  return it == g_state->windows.end() ? nullptr : it->second.get();
}

// Compares the top-level widget above the given one, so any child control leads to its window's
// record. A popup that is a window of its own finds none.
NativeWindow* NativeOfWidget(const QWidget* widget) {
  if (!g_state || !widget) return nullptr;
  const QWidget* top = widget->window();
  for (auto& [key, w] : g_state->windows) {
    if (w->top == top) return w.get();
  }
  return nullptr;
}

// A stored report runs later, so whatever it captures has to be held by value or still be alive
// then.
void Deliver(std::function<void()> report) {
  if (!g_state) return;
  if (g_state->keepAliveDepth > 0) {
    g_state->deferred.push_back(std::move(report));
    return;
  }
  report();
}

bool InKeepAlive() { return g_state && g_state->keepAliveDepth > 0; }

FrameState CurrentFrameState(NativeWindow& w) {
  FrameState state;
  state.outer = ToRect(w.top->frameGeometry());
  QPoint origin = w.client->mapToGlobal(QPoint(0, 0));
  state.clientOrigin = Point{origin.x(), origin.y()};
  state.visible = w.top->isVisible();
  state.minimized = w.top->isMinimized();
  state.maximized = w.top->isMaximized();
  // A minimized window keeps reporting the client size it had before, so the program does not lay
  // itself out for a shrunken one.
  if (!state.minimized) w.lastClient = Size{w.client->width(), w.client->height()};
  state.client = w.lastClient;
  return state;
}

void ReportFrameOf(NativeWindow& w) {
  WindowHandle handle = w.handle;
  FrameState state = CurrentFrameState(w);
  // Captures the handle and a finished state, not the record, which may be gone by the time a
  // deferred report runs.
  Deliver([handle, state] { ReportFrame(handle, state); });
}

void LayOutFrame(NativeWindow& w) {
  int width = w.top->width();
  int height = w.top->height();
  int menuHeight = 0;
  // isHidden() tells whether the bar itself was hidden. isVisible() would also be false before the
  // frame is first shown, and the layout would leave out the menu.
  if (w.menuBar && !w.menuBar->isHidden()) {
    // The height depends on the width because entries may wrap onto further rows; a result of 0 or
    // less means none was given, and the size hint is used.
    menuHeight = w.menuBar->heightForWidth(width);
    if (menuHeight <= 0) menuHeight = w.menuBar->sizeHint().height();
    w.menuBar->setGeometry(0, 0, width, menuHeight);
  }
  w.client->setGeometry(0, menuHeight, width, std::max(0, height - menuHeight));
  if (w.statusBar) {
    int barHeight = platform::StatusBarHeight(w.handle);
    // The bar is a child of the client widget and covers its bottom rows. With a height of 600, a
    // menu of 22 and a bar of 20, the client is 578 high and the bar starts at its row 558.
    w.statusBar->setGeometry(0, w.client->height() - barHeight, w.client->width(), barHeight);
  }
}

// Runs a nested message loop for something modal. Without a backend it returns after one round,
// even when done() is still false.
void ServeUntil(const std::function<bool()>& done) {
  WindowBackend* backend = CurrentWindowBackend();
  while (!done()) {
    int next = DispatchReadyMessages();
    // Asked again after dispatching, since the messages just handled may have finished the job and
    // a wait could then last until some unrelated event.
    if (done() || !backend) break;
    backend->WaitForEvents(next);
  }
}

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, RectWidth(r), RectHeight(r)); }

QColor ToQColor(Color colour) {
  return QColor(static_cast<int>(ColorRed(colour)), static_cast<int>(ColorGreen(colour)),
                static_cast<int>(ColorBlue(colour)));
}

Color FromQColor(const QColor& colour) {
  return Rgb(static_cast<uint32_t>(colour.red()), static_cast<uint32_t>(colour.green()),
             static_cast<uint32_t>(colour.blue()));
}

// The area is not clipped: it has to lie inside the surface, or rows and pixels outside it would
// be read.
QImage SurfaceImage(const Surface* surface, const Rect& area) {
  QImage image(RectWidth(area), RectHeight(area), QImage::Format_RGB32);
  for (int y = area.top; y < area.bottom; ++y) {
    std::copy_n(SurfaceRow(surface, y) + area.left, RectWidth(area),
                reinterpret_cast<uint32_t*>(image.scanLine(y - area.top)));
  }
  return image;
}

// ---------------------------------------------------------------- public

bool DisplayAvailable() { return DisplayReachable(); }

bool Install(int& argc, char** argv) {
  if (!qApp) {
    if (!DisplayAvailable()) return false;
    new QApplication(argc, argv);
  }
  // A second Install first takes down the earlier backend and its state; with none installed this
  // does nothing.
  Uninstall();
  // Qt has set the process locale from the environment: numbers stay C.
  UseCNumericLocale();
  SetFontRenderer(QtFontRenderer());
  // The state comes before the backend, whose methods use g_state without checking it.
  g_state = new QtState;
  qApp->installEventFilter(&g_state->gate);
  // The dispatcher belongs to the calling thread, which is the one that Wake later interrupts.
  g_dispatcher.store(QAbstractEventDispatcher::instance());
  InstallWindowBackend(std::make_unique<QtBackend>());
  return true;
}

void Uninstall() {
  if (!g_state) return;
  // The backend goes while g_state still exists, because calls made to it on the way out need the
  // window records.
  InstallWindowBackend(nullptr);
  StopWave();
  // From here on Wake finds null and does nothing.
  g_dispatcher.store(nullptr);
  qApp->removeEventFilter(&g_state->gate);
  delete g_state;
  g_state = nullptr;
  SetFontRenderer(nullptr);
  // Frees the widgets that were handed to deleteLater now, as no further WaitForEvents may come to
  // do it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* WindowWidget(WindowHandle window) {
  NativeWindow* w = FindNative(window);
  return w ? w->top : nullptr;
}

}  // namespace platform::qt
