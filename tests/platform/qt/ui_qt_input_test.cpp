// Qt backend: mouse, wheel, keys and drops on the client become the
// window system's messages; capture and cursors.
#include <QBitmap>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

#include "platform/qt/qt_internal.h"
#include "ui_qt_fixture.h"

namespace {

using namespace platform;

// Gives each test a shown window whose client widget takes Qt events directly, so no real pointer,
// keyboard or drag source is needed. A test sends events with Send() and then reads the resulting
// messages with Queued().
class PlatformUiQtInput : public qtuitest::QtUi {
 protected:
  void SetUp() override {
    QtUi::SetUp();
    // The `true` makes the window accept dropped files, which the drop test relies on.
    // ShowMainWindow() also serves the queue until it settles, so a test does not count messages
    // left over from showing the window.
    window_ = ShowMainWindow(DefaultWindowProc, true);
    client_ = qt::FindNative(window_)->client;
  }
  // The messages queued for the window, taken off the queue (paints and,
  // unless asked for, the key messages of Shift and Ctrl left out).
  std::vector<MessageRecord> Queued(bool modifierKeys = true) {
    std::vector<MessageRecord> queued;
    MessageRecord m;
    // The records are only collected, not dispatched, so the window procedure does not act on them
    // and a test handles what they carry itself.
    while (PeekMessage(&m, true)) {
      bool modifier = (m.message == MsgKeyDown || m.message == MsgKeyUp) &&
                      (m.wparam == KeyShift || m.wparam == KeyControl);
      if (m.message != MsgPaint && (modifierKeys || !modifier)) queued.push_back(m);
    }
    return queued;
  }
  // Takes ownership of `event`, which must come from `new`: sendEvent() delivers at once and
  // leaves the event to the caller, unlike postEvent(), which keeps and deletes it.
  void Send(QEvent* event) {
    QApplication::sendEvent(client_, event);
    delete event;
  }
  WindowHandle window_{};
  QWidget* client_ = nullptr;
};

TEST_F(PlatformUiQtInput, MouseAndWheelBecomeMessagesWithPointsAndFlags) {
  QPointF at(30, 40);
  QPointF global = client_->mapToGlobal(at);
  Send(new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier));
  // Shift went down while another window had the keyboard: now it is held.
  EXPECT_TRUE(IsKeyHeld(KeyShift));
  // No key event is sent for Shift; the release carrying NoModifier is what must clear the held
  // state.
  Send(new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  EXPECT_FALSE(IsKeyHeld(KeyShift));
  Send(new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::ControlModifier));
  Send(new QWheelEvent(at, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
  // Key messages that go with the modifier changes are filtered out, which leaves one record for
  // each of the three button events and the wheel event.
  std::vector<MessageRecord> queued = Queued(false);
  ASSERT_EQ(queued.size(), 4u);
  EXPECT_EQ(queued[0].message, MsgLButtonDown);
  EXPECT_EQ(queued[0].wparam, MouseLeft | MouseShift);
  EXPECT_EQ(UnpackPoint(queued[0].lparam), (Point{30, 40}));
  EXPECT_EQ(queued[1].message, MsgLButtonUp);
  EXPECT_EQ(queued[1].wparam, 0u);
  EXPECT_EQ(queued[2].message, MsgRButtonDown);
  EXPECT_EQ(queued[2].wparam, MouseRight | MouseControl);
  EXPECT_EQ(queued[3].message, MsgMouseWheel);
  // The wheel step is a signed 16-bit value in the high word: -120 is stored as 0xFF88, which
  // would read as 65416 without the cast.
  EXPECT_EQ(static_cast<int16_t>(HighWord(queued[3].wparam)), -120);
  // The wheel message carries the screen point, while the button messages above carry the client
  // point (30, 40).
  EXPECT_EQ(UnpackPoint(queued[3].lparam), (Point{static_cast<int>(global.x()), static_cast<int>(global.y())}));
}

// Six messages come from four events: A gives key down, character and key up, F2 types no text and
// gives key down alone, and Tab gives key down and a character. The key code is the capital 'A'
// although the character is 'a'.
TEST_F(PlatformUiQtInput, KeysBecomeKeyDownThenTheCharacterTyped) {
  Send(new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  Send(new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
  Send(new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
  Send(new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));  // a key, not a focus move
  std::vector<MessageRecord> queued = Queued();
  ASSERT_EQ(queued.size(), 6u);
  EXPECT_EQ(queued[0].message, MsgKeyDown);
  EXPECT_EQ(queued[0].wparam, uintptr_t{'A'});
  EXPECT_EQ(queued[1].message, MsgChar);
  EXPECT_EQ(queued[1].wparam, uintptr_t{'a'});
  EXPECT_EQ(queued[2].message, MsgKeyUp);
  EXPECT_EQ(queued[3].message, MsgKeyDown);
  EXPECT_EQ(queued[3].wparam, uintptr_t{KeyF1 + 1});
  EXPECT_EQ(queued[4].wparam, uintptr_t{KeyTab});
  EXPECT_EQ(queued[5].message, MsgChar);
}

TEST_F(PlatformUiQtInput, DroppedLocalFilesArriveWithTheirPoint) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/work/a.nc"), QUrl("https://example.org/b.nc"),
                QUrl::fromLocalFile("/work/加工.nc")});
  // Both events only point to `data`, so it has to outlive them; Send() deletes the events and not
  // the data. The drag enter queues no message of its own.
  Send(new QDragEnterEvent(QPoint(12, 34), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));
  Send(new QDropEvent(QPointF(12, 34), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));
  std::vector<MessageRecord> queued = Queued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].message, MsgDropFiles);
  // The https entry is left out because it names no local file, and the other two keep their
  // order.
  EXPECT_EQ(DroppedFiles(queued[0].wparam), (std::vector<std::string>{"/work/a.nc", "/work/加工.nc"}));
  EXPECT_EQ(DropPoint(queued[0].wparam), (Point{12, 34}));
  // The wparam is the handle that both queries above read through, so the drop is finished last.
  FinishDrop(queued[0].wparam);
}

// The client widget takes the grab, not the frame around it. Qt has one mouse grabber for the
// whole application, so the release must leave none behind.
TEST_F(PlatformUiQtInput, CaptureGrabsTheMouseUntilReleased) {
  SetCapture(window_);
  EXPECT_EQ(QWidget::mouseGrabber(), client_);
  ReleaseCapture();
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// A cursor from AND and XOR masks: black, white, transparent columns.
TEST_F(PlatformUiQtInput, RegisteredCursorKeepsItsBlackWhiteAndClearPixels) {
  CursorImage image;
  for (int row = 0; row < 32; ++row) {
    // The highest bit is column 0: bits 31..16 are clear here, which makes columns 0..15 opaque,
    // and bits 15..0 are set for columns 16..31.
    image.andMask[row] = 0x0000FFFFu;  // right half: the screen shows through
    image.xorMask[row] = 0x00FF0000u;  // columns 8..15 white, 0..7 black
  }
  image.hotSpot = Point{3, 4};
  RegisterCursor(700, image);
  SetCursor(700);
  QCursor cursor = client_->cursor();
  ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.hotSpot(), QPoint(3, 4));
  QImage bits = cursor.bitmap().toImage().convertToFormat(QImage::Format_Mono);
  QImage mask = cursor.mask().toImage().convertToFormat(QImage::Format_Mono);
  // Qt pairs the two bitmaps differently from AND and XOR masks: bit and mask set is black, mask
  // alone is white, and neither is transparent. The rows are all alike, so row 5 stands for the
  // rest, and x = 2, 10 and 20 fall one in each band.
  auto set = [](const QImage& image, int x) { return qGray(image.pixel(x, 5)) < 128; };  // black = bit 1
  EXPECT_TRUE(set(bits, 2) && set(mask, 2));     // black
  EXPECT_TRUE(!set(bits, 10) && set(mask, 10));  // white
  EXPECT_FALSE(set(mask, 20));                   // transparent
}

}  // namespace
