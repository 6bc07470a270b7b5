// Pieces shared by the Qt backend's sources: the record of each native
// window, the widgets that make it, and the helpers that turn Qt's events
// into the layer's reports. Not for the program.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/window_backend.h"

class QMenuBar;
class QKeyEvent;

namespace platform::qt {

class SurfaceWidget;
class StatusBarWidget;

// One native window: its top-level widget, the client widget showing the
// front surface, and (frames) the menu bar and status bar.
struct NativeWindow {
  WindowHandle handle{};
  WindowKind kind = WindowKind::Frame;
  QWidget* top = nullptr;
  SurfaceWidget* client = nullptr;
  QMenuBar* menuBar = nullptr;
  StatusBarWidget* statusBar = nullptr;
  QImage shown;          // the pixels presented so far, client-sized
  QRegion presented;     // dialogs: what of `shown` was ever presented
  bool inputBlocked = false;
  Size lastClient;       // the client size, kept while minimised
  std::map<int, QWidget*> controls;  // dialogs: the control widgets by id
  bool syncing = false;  // dialogs: controls are being set from the layer's state
};

NativeWindow* FindNative(WindowHandle window);
// The native window whose top-level widget holds `widget` (nullptr when none).
NativeWindow* NativeOfWidget(const QWidget* widget);

// Runs a report to the layer now, or once the KeepAlive under way has
// returned: KeepAlive must not reach a window procedure.
void Deliver(std::function<void()> report);
bool InKeepAlive();

// Where the window is now, as the layer wants it reported.
FrameState CurrentFrameState(NativeWindow& w);
void ReportFrameOf(NativeWindow& w);
// Places the menu bar, the client and the status bar inside a frame.
void LayOutFrame(NativeWindow& w);

// Serves the layer (sent, posted, paint, timers) and Qt's events until
// `done` holds: the loop of every native modal box and chooser.
void ServeUntil(const std::function<bool()>& done);

QString ToQt(const std::string& text);
std::string FromQt(const QString& text);
QRect ToQRect(const Rect& r);
QColor ToQColor(Color colour);
Color FromQColor(const QColor& colour);
// A copy of an area of a surface (inside it) as an image.
QImage SurfaceImage(const Surface* surface, const Rect& area);

// ---------------------------------------------------------------- keys (qt_keys.cpp)

// The virtual-key code of a Qt key (0 when it has none).
uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
uint32_t MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// Reports a key press or release of `window` with its characters.
void ReportKeyEvent(WindowHandle window, const QKeyEvent& event, bool down);
// Shift and Ctrl pressed or released while another window (a menu, a box)
// had the keyboard: reported now, so the held keys the layer keeps do not
// stay down.
void ReportModifierChanges(WindowHandle window, Qt::KeyboardModifiers modifiers);

// ---------------------------------------------------------------- menus (qt_menus.cpp)

// Builds the frame's menu bar again from the menu data.
void RebuildMenuBar(NativeWindow& w);
// Opens a pop-up of the menu's items at a screen point; the chosen id or 0.
uint32_t RunPopupMenu(MenuHandle menu, WindowHandle owner, Point screen);

// ---------------------------------------------------------------- dialogs (qt_dialogs.cpp)

// The top-level widget of the owner window (nullptr when none).
QWidget* OwnerTop(WindowHandle owner);
// Builds the template's controls on the dialog's client widget.
void BuildControls(NativeWindow& w, const DialogTemplate& layout);
// Shows a control's state from the layer.
void SyncControl(NativeWindow& w, int id);
void SyncAllControls(NativeWindow& w);
FileDialogResult RunFileDialog(const FileDialogRequest& request);
bool RunColourDialog(WindowHandle owner, Color* colour, std::array<Color, 16>* customColours);

// ---------------------------------------------------------------- message boxes (qt_message_box.cpp)

// Shows the box modally and returns the answer. The box is as wide as its
// caption needs in a title bar, where the screen allows, and its body
// repeats the caption above the text, wrapped, so that a caption cut off by
// the title bar is still read whole.
int RunMessageBox(const MessageBoxRequest& request);

// ---------------------------------------------------------------- printing (qt_print.cpp)

bool DefaultPrinter(PrintSetup* setup);
bool RunPrintDialog(WindowHandle owner, PrintSetup* setup);
bool PrintPages(const PrintSetup& setup, const QImage& image, const Rect& target);

// ---------------------------------------------------------------- sound (qt_sound.cpp)

// Plays a validated wave block on the default sound device (replacing the
// sound that plays); Sync returns when it has ended.
void PlayWaveBlock(const uint8_t* block, size_t size, const WaveInfo& info, SoundMode mode);
void StopWave();

// ---------------------------------------------------------------- widgets

// The client area: shows the presented pixels and turns mouse, key, wheel and
// drop events into reports.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(WindowHandle window, QWidget* parent);
  WindowHandle handle() const { return window_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ReportButton(QMouseEvent* event, bool down);
  WindowHandle window_;
};

// A frame window: the menu bar above the client, the status bar over the
// client's bottom.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(WindowHandle window);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  WindowHandle window_;
};

// A dialog built from a template: the client widget fills it and holds the controls.
class DialogWidget : public QDialog {
 public:
  DialogWidget(WindowHandle window, QWidget* owner);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  WindowHandle window_;
};

// The status bar: parts with texts (sunken or flat) and the progress bar.
class StatusBarWidget : public QWidget {
 public:
  StatusBarWidget(WindowHandle window, QWidget* parent);
  // Reads parts, texts and the progress bar from the layer.
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WindowHandle window_;
  class QProgressBar* progress_ = nullptr;
};

}  // namespace platform::qt
