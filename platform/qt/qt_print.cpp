// Printing through Qt's printer support: the default printer, the print
// dialog and pages that each carry one stretched image.
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/qt_internal.h"

namespace platform::qt {
namespace {

// The page is the printable area in pixels at the printer's resolution, so its size changes with
// the dpi. Qt gives a single resolution, which serves for both directions.
void ReadSetup(const QPrinter& printer, PrintSetup* setup) {
  setup->printer = FromQt(printer.printerName());
  setup->landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  setup->copies = printer.copyCount();
  setup->dpiX = printer.resolution();
  setup->dpiY = printer.resolution();
  QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  setup->page = Size{page.width(), page.height()};
  setup->rasterCapable = true;
}

// A printer set up as the program's setup says.
void ApplySetup(const PrintSetup& setup, QPrinter* printer) {
  // An empty name keeps the printer that QPrinter selected itself, and a dpiX of 0 or less keeps
  // its resolution. dpiY is not used.
  if (!setup.printer.empty()) printer->setPrinterName(ToQt(setup.printer));
  printer->setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setCopyCount(std::max(1, setup.copies));
  if (setup.dpiX > 0) printer->setResolution(setup.dpiX);
}

}  // namespace

bool DefaultPrinter(PrintSetup* setup) {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  ReadSetup(printer, setup);
  return true;
}

// The setup is written only when the dialog is accepted; with no printer or after a cancel it
// stays as it was.
bool RunPrintDialog(WindowHandle owner, PrintSetup* setup) {
  if (QPrinterInfo::availablePrinters().isEmpty()) return false;
  QPrinter printer(QPrinter::HighResolution);
  ApplySetup(*setup, &printer);
  NativeWindow* w = FindNative(owner);
  auto* dialog = new QPrintDialog(&printer, w ? w->top : nullptr);
  // Deleting the owner window also deletes its child dialog. The guard then turns null, which ends
  // the wait and counts as not accepted.
  QPointer<QPrintDialog> guard(dialog);
  bool accepted = false;
  bool finished = false;
  QObject::connect(dialog, &QDialog::finished, dialog, [&](int result) {
    accepted = result == QDialog::Accepted;
    finished = true;
  });
  dialog->show();
  ServeUntil([&] { return finished || !guard; });
  delete guard.data();
  if (accepted) ReadSetup(printer, setup);
  return accepted;
}

bool PrintPages(const PrintSetup& setup, const QImage& image, const Rect& target) {
  // Zero copies succeed without opening the printer; ApplySetup would have raised the count to 1.
  if (setup.copies == 0) return true;
  QPrinter printer(QPrinter::HighResolution);
  ApplySetup(setup, &printer);
  // The copies are printed as pages of their own, so every printer makes them.
  printer.setCopyCount(1);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QRect area = ToQRect(target);
  for (int copy = 0; copy < setup.copies; ++copy) {
    // begin() already opened the first page, so three copies call newPage() twice.
    if (copy > 0 && !printer.newPage()) return false;
    painter.drawImage(area, image);
  }
  return painter.end();
}

}  // namespace platform::qt
