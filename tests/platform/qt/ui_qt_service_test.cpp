// Qt backend: the file and colour choosers and the keep-alive call.
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include "platform/canvas.h"
#include "platform/common_dialogs.h"
#include "platform/qt/qt_internal.h"
#include "ui_qt_fixture.h"

namespace {

using namespace platform;

// Gives each test a shown main window to act as dialog owner or key target. A chooser call does
// not return until its dialog closes, so the dialog tests first queue an action with Later(); it
// runs inside the dialog's loop, plays the user and closes the dialog.
class PlatformUiQtServices : public qtuitest::QtUi {
 protected:
  void SetUp() override {
    QtUi::SetUp();
    owner_ = ShowMainWindow();
  }
  WindowHandle owner_{};
};

// The filters in the order shown: the custom one first (index 0); a name
// typed without a suffix gets the selected filter's first suffix.
TEST_F(PlatformUiQtServices, SaveDialogKeepsFilterIndicesAndAddsTheSuffix) {
  // A fresh folder has no result.NC yet, so accepting the dialog raises no question about
  // overwriting.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  FileDialogRequest request;
  request.owner = owner_;
  request.save = true;
  request.title = "名前を付けて保存";
  request.filters = {{"NC-File(*.NC)", "*.NC"}, {"Text(*.TXT)", "*.TXT;*.DOC"}};
  request.customFilter = {"Tool list", "*.TTL"};
  // With the custom filter at 0, index 2 is the Text filter, which must be the one selected at the
  // start.
  request.filterIndex = 2;
  request.startFolder = folder.path().toStdString();
  request.okLabel = "Write";

  QStringList shownFilters;
  QString selectedAtStart;
  Later(50, [&] {
    auto* dialog = Visible<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    shownFilters = dialog->nameFilters();
    selectedAtStart = dialog->selectedNameFilter();
    // The user picks the NC filter, then types a bare name.
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // Setting the index from code does not emit the signals of a user's choice, so both are
    // emitted by hand to make the dialog react as to a click.
    types->setCurrentIndex(1);
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("result");  // typed without a suffix
    // QFileDialog declares accept() protected, so it is called by name through the meta-object
    // system.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  FileDialogResult result = ChooseFile(request);
  ASSERT_EQ(shownFilters.size(), 3);
  EXPECT_TRUE(shownFilters[0].startsWith("Tool list"));
  // The pattern is added after the label with both cases of each letter, so "*.NC" also matches
  // "part.nc" where file names are case-sensitive.
  EXPECT_EQ(shownFilters[1], "NC-File(*.NC) (*.[Nn][Cc])");
  // The selected filter reads back as the label alone, without the added pattern.
  EXPECT_EQ(selectedAtStart.toStdString(), "Text(*.TXT)");
  ASSERT_TRUE(result.chosen);
  EXPECT_EQ(result.filterIndex, 1u);
  // The suffix is the filter's own "NC", not the "[Nn][Cc]" form shown in the dialog.
  EXPECT_EQ(result.path, folder.path().toStdString() + "/result.NC");
  // The custom pattern comes back even though another filter was selected.
  EXPECT_EQ(result.customPattern, "*.TTL");
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(PlatformUiQtServices, CancelledOpenDialogChoosesNothing) {
  FileDialogRequest request;
  request.owner = owner_;
  request.filters = {{"NC-File(*.NC)", "*.NC"}};
  request.mustExist = true;
  // The request sets neither title nor start folder, so this also runs the dialog on its defaults.
  Later(50, [] { Visible<QFileDialog>()->reject(); });
  FileDialogResult result = ChooseFile(request);
  EXPECT_FALSE(result.chosen);
  EXPECT_TRUE(result.path.empty());
}

// Colours are stored 0x00BBGGRR; the custom colours come back changed only on OK.
TEST_F(PlatformUiQtServices, ColourChooserReturnsTheColourAndTheCustomColours) {
  std::array<uint32_t, 16> custom{};
  custom[0] = 0x0000FF;  // red
  uint32_t colour = 0x00FF00;
  QColor shownAtStart;
  QColor customAtStart;
  Later(50, [&] {
    auto* dialog = Visible<QColorDialog>();
    ASSERT_NE(dialog, nullptr);
    shownAtStart = dialog->currentColor();
    // Qt keeps the custom colours in one table for the whole application, which is why they are
    // read and set through static calls.
    customAtStart = QColorDialog::customColor(0);
    QColorDialog::setCustomColor(5, QColor(10, 20, 30));
    dialog->setCurrentColor(QColor(1, 2, 3));
    dialog->accept();
  });
  ASSERT_TRUE(ChooseColour(owner_, &colour, &custom));
  EXPECT_EQ(shownAtStart, QColor(0, 255, 0));
  EXPECT_EQ(customAtStart, QColor(255, 0, 0));
  // Red 1 lands in the low byte and blue 3 in the third: 0x030201. In the same way (10, 20, 30),
  // in hex 0A, 14, 1E, becomes 0x1E140A.
  EXPECT_EQ(colour, 0x030201u);
  EXPECT_EQ(custom[5], 0x1E140Au);

  Later(50, [] {
    // This changes Qt's shared table before the dialog is rejected; the caller's entry 6 must
    // still be 0 afterwards.
    QColorDialog::setCustomColor(6, QColor(9, 9, 9));
    Visible<QColorDialog>()->reject();
  });
  EXPECT_FALSE(ChooseColour(owner_, &colour, &custom));
  EXPECT_EQ(colour, 0x030201u);
  EXPECT_EQ(custom[6], 0u);
}

TEST_F(PlatformUiQtServices, ClipboardGetsACopyOfTheSurfaceArea) {
  Surface* surface = CreateSurface(40, 30);
  DeviceContext* dc = CreateDeviceContext(surface);
  Brush* brush = CreateSolidBrush(Rgb(200, 10, 20));
  FillRect(dc, Rect{10, 5, 20, 15}, brush);
  // The copied area starts at (10, 5), the corner of the filled rectangle, so the 10 x 10 fill
  // lands at 0..9 in the image.
  ASSERT_TRUE(CopyBitmapToClipboard(surface, Rect{10, 5, 30, 25}));
  QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(20, 20));
  EXPECT_EQ(copied.pixel(0, 0), qRgb(200, 10, 20));
  EXPECT_EQ(copied.pixel(9, 9), qRgb(200, 10, 20));
  // Right and bottom edges are exclusive: image pixel (10, 10) is surface point (20, 15), just
  // outside the fill, and shows the black of an undrawn surface.
  EXPECT_EQ(copied.pixel(10, 10), qRgb(0, 0, 0));
  DeleteDeviceContext(dc);
  DeleteBrush(brush);
  DeleteSurface(surface);
}

// KeepAlive lets Qt run but reaches no window procedure: a key that Qt
// delivers meanwhile is reported only once the program waits again.
TEST_F(PlatformUiQtServices, KeepAliveHoldsReportsBackUntilTheNextWait) {
  QWidget* client = qt::FindNative(owner_)->client;
  // postEvent() takes ownership and leaves the key in Qt's queue, so it is delivered only when
  // KeepAlive() runs Qt; sendEvent() would deliver it before that call.
  QCoreApplication::postEvent(client, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
  KeepAlive();
  MessageRecord m;
  // Passing false looks without removing, so this check cannot itself swallow a report.
  EXPECT_FALSE(PeekMessage(&m, false));
  CurrentWindowBackend()->WaitForEvents(0);
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.message, MsgKeyDown);
  // F5 is four codes after F1.
  EXPECT_EQ(m.wparam, KeyF1 + 4);
}

}  // namespace
