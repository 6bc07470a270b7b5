// Opens each of the shell's dialogs on the Qt backend, in Japanese and in
// English, and writes a PNG of each into the folder named by the argument:
// the dialog as the user first sees it, or after the steps a shot names.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/colour_dialog.h"
#include "app/discoloration_dialog.h"
#include "app/display_setting_dialogs.h"
#include "app/offset_table_dialogs.h"
#include "app/pen_dialogs.h"
#include "app/run_option_dialogs.h"
#include "app/resources/xyz_thin_templates.h"
#include "app/version_dialog.h"
#include "app/work_define_dialogs.h"
#include "app/work_transform_dialogs.h"
#include "app/xyz_thin_dialogs.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/cursors_pens.h"
#include "config/language.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "config/settings_sections.h"
#include "config/system_info.h"
#include "nc/nc_state.h"
#include "platform/files.h"
#include "platform/qt/qt_backend.h"
#include "platform/system_info.h"
#include "view/view_state.h"
#include "work/offset_workers.h"
#include "work/work_grid.h"

namespace {

// Photographs dialogs whose show call blocks until they close, by letting a timer act from inside
// the dialog's own event loop. For each language and each shot, main sets the language, reads the
// shot's table, runs its prepare step, starts PictureWhenShown and only then calls show. The timer
// finds the visible dialog, applies the shot's steps, saves the picture and closes the dialog,
// which lets show return. The settings are globals that are not reset between shots, so a shot
// starts from what earlier shots and the first language left, apart from what its own prepare
// sets.
struct Shot {
  const char* name;
  // The table's text, not a file name; ReadTable writes it to a file first.
  const char* controllerTable;           // the table read before the dialog opens
  std::function<void()> prepare;         // settings the dialog reads
  // Must return only after its dialog has closed, since main looks for the picture right
  // afterwards; the answer itself is ignored.
  std::function<intptr_t(platform::WindowHandle)> show;
  // May be null, in which case the dialog is pictured as it opens.
  std::function<void(QDialog*)> steps;   // what is done in the dialog before the picture
};

// Works in the current folder, so main must have called SetCurrentFolder first. If the file can't
// be opened, it returns early and the table read for the previous shot stays in force.
void ReadTable(const char* text) {
  std::FILE* f = std::fopen("shot.ctl", "wb");
  if (f == nullptr) return;
  std::fputs(text, f);
  std::fclose(f);
  std::strcpy(g_ctlPath, "shot.ctl");
  ReadControllerTable();
}

// Goes through every tab widget at any depth. A dialog without one is left as it is.
void SelectLastTab(QDialog* dialog) {
  for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) tabs->setCurrentIndex(tabs->count() - 1);
}

// Clicks the button of a control id, as the user would.
void ClickControl(QDialog* dialog, int id) {
  // Matches on the property that holds the control id. A button without that property reads as 0,
  // so pass a nonzero id. Qt ignores click() on a disabled button, so an earlier click may have to
  // enable a later one.
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->property("vornakControl").toInt() == id) b->click();
  }
}

// Lets the dialog's own timers run for a while before the picture.
void LetTimersRun(QDialog*) {
  // Called from a timer callback while the dialog is open, so it has to pump events itself; merely
  // sleeping would hold back the timers it waits for.
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A 100 x 50 mm work at 0.5 mm from Z 0 to 20.
void PrepareWork() {
  // These values depend on each other: 100 mm / 0.5 mm is 200 steps, hence 201 points and last
  // index 200; 50 mm gives 100 steps, 101 points and last index 100. Change the pitch or the size
  // and the counts must follow.
  g_workPitch = 0.5;
  g_workNx = 201;
  g_workNy = 101;
  g_workLastIx = 200;
  g_workLastIy = 100;
  g_workOrigin[0] = g_workOrigin[1] = g_workOrigin[2] = 0.0;
  g_workGridMax[0] = 100.0;
  g_workGridMax[1] = 50.0;
  g_workGridMax[2] = 20.0;
}

// The modeless control basis note, kept open until its picture is taken.
intptr_t ShowNoteUntilPictured(platform::WindowHandle owner) {
  // Opening a modeless dialog doesn't wait, so the loop below stands in for the modal loop: it
  // keeps the picture timer running and makes this function block like the other show calls.
  OpenControlBasisNote(owner, {60, 40});
  QElapsedTimer elapsed;
  elapsed.start();
  // Accepts any visible QDialog, which is enough because the shots open one at a time. It turns
  // false once PictureWhenShown closes the note; the 5 second limit ends the wait if that doesn't
  // happen.
  auto shown = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QDialog*>(w) != nullptr && w->isVisible()) return true;
    return false;
  };
  while (shown() && elapsed.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  CloseControlBasisNote();
  return 0;
}

// The two control basis shots differ only in this origin: all zero for one, three nonzero values
// for the other.
void SetWorkCoordinateOrigin(double x, double y, double z) {
  g_nc.workCoordinateOrigin[0] = x;
  g_nc.workCoordinateOrigin[1] = y;
  g_nc.workCoordinateOrigin[2] = z;
}

// Returns a fresh list on each call. Order counts, because a prepare step sets only the globals
// its shot needs: the move shot leaves the work origin at -50 in X and Y until PrepareWork sets it
// back to 0.
std::vector<Shot> Shots() {
  constexpr const char* kFanucB = "G10MODE = FANUC-B\nMEMORY H01= 125.5\nMEMORY H02= -0.25\nMEMORY H12= 88.125\n";
  return {
      {"optional-block-skip", "", [] { g_optionalBlockSkip[3] = 1; }, ShowOptionalBlockSkipDialog, nullptr},
      {"interference-checks", "", [] { g_arborCheck = 4; }, ShowInterferenceChecksDialog, nullptr},
      {"optimize-nc-outputs-on", "",
       [] {
         g_cutData = 1;
         g_optNc = 1;
         g_escapeHeight = 5.0f;
       },
       ShowOptimizeNcDialog, nullptr},
      {"optimize-nc-no-optimised-nc", "",
       [] {
         // The escape height isn't set here, so it is whatever the shot before left behind.
         g_cutData = 3;
         g_optNc = 0;
       },
       ShowOptimizeNcDialog, nullptr},
      {"h-codes-page-0", kFanucB, [] { g_offsetDialogHCode = 1; }, ShowToolOffsetDialog, nullptr},
      {"d-codes-last-page-fanuc-a", "G10MODE = FANUC-A\nMEMORY D999= 4.0\n", [] { g_offsetDialogHCode = 0; },
       ShowToolOffsetDialog, SelectLastTab},
      {"work-coordinates-fanuc", "MEMORY G54= (-250.0,-125.5,-300.0)\n", [] {}, ShowWorkCoordinateDialog, nullptr},
      {"work-coordinates-osp", "PRODUCT = OSP\nMEMORY WK1= (-250.0,-125.5,-300.0)\n", [] {},
       ShowWorkCoordinateDialog, nullptr},
      {"version", "", [] { std::snprintf(g_windowsVersionName, sizeof g_windowsVersionName, "%s",
                                         platform::SystemVersionName().c_str()); },
       ShowVersionDialog, nullptr},
      {"rotate-mirror", "", [] {}, ShowRotateMirrorDialog, nullptr},
      {"move", "", [] { g_workOrigin[0] = g_workOrigin[1] = -50.0; }, ShowMoveDialog, nullptr},
      {"swing-with-z", "", [] {}, [](platform::WindowHandle o) { return ShowSwingDialog(o, 2); }, nullptr},
      {"swing-without-z", "", [] {}, [](platform::WindowHandle o) { return ShowSwingDialog(o, 1); }, nullptr},
      {"reverse-stl", "", [] {}, [](platform::WindowHandle o) { return ShowReverseDialog(o, 2); }, nullptr},
      {"reverse-dmf", "", [] {}, [](platform::WindowHandle o) { return ShowReverseDialog(o, 1); }, nullptr},
      {"offset-painted-only", "", [] { g_offsetPaintedOnly = 1; }, ShowOffsetDialog, nullptr},
      {"merge", "", [] {}, ShowMergeDialog, nullptr},
      {"define-work", "", [] {
         g_workBoxMax[0] = 50.0;
         g_workPitchSetting = 0.5;
         g_specifiedPoint[2] = 100.0;
       },
       ShowDefineWorkDialog, nullptr},
      {"pitch-automatic-work-pitch", "", [] {
         g_autoWorkPitch = 1;
         g_autoMovePitch = 1;
         g_autoPitchCells = 1000000;
       },
       ShowPitchDialog, nullptr},
      {"control-point", "CHAR(X) = U\n", [] { g_controlPointEdit[0] = -125.5; }, ShowControlPointDialog, nullptr},
      {"control-basis-note-same", "", [] { SetWorkCoordinateOrigin(0.0, 0.0, 0.0); }, ShowNoteUntilPictured, nullptr},
      {"control-basis-note-different", "", [] { SetWorkCoordinateOrigin(-250.0, -125.5, -300.0); },
       ShowNoteUntilPictured, nullptr},
      {"discoloration-two-bands", "", [] { g_discolorUserSet[0] = g_discolorUserSet[1] = 1; },
       ShowDiscolorationDialog, nullptr},
      {"colours", "", [] {
         g_penColors[5] = 0x0000FF;
         g_toolTopColorMode = 0;
       },
       ShowColourDialog, nullptr},
      {"xyz-cut-two-edges", "", PrepareWork, ShowXyzCutDialog,
       [](QDialog* d) {
         ClickControl(d, IDC_EDGE_XMAX.box);
         ClickControl(d, IDC_EDGE_YMIN.box);
       }},
      {"thin-estimates", "",
       [] {
         // The grid must be filled in before the dialog opens; LetTimersRun then gives the dialog
         // 300 ms of events before the picture.
         PrepareWork();
         g_thinCount = 5;
       },
       ShowThinDialog, LetTimersRun},
      {"clear-pen-colors", "", ReadDefineColors, ShowClearPenColorsDialog, [](QDialog* d) { ClickControl(d, 1022); }},
      {"emphasis", "", ReadDefineColors, ShowEmphasisDialog, nullptr},
      {"difference-paint", "", [] {}, ShowDifferencePaintDialog, nullptr},
      {"cutting-volume-mm", "", [] {
         g_volumeUnit = 0;
         g_removedVolume = -123456789.9;
       },
       ShowCuttingVolumeDialog, nullptr},
      {"cutting-volume-m", "", [] {
         g_volumeUnit = 1;
         g_removedVolume = 2.5e9;
       },
       ShowCuttingVolumeDialog, nullptr},
      {"resize-settings", "", [] {}, ShowResizeSettingsDialog, nullptr},
      {"expand-rate", "", [] { g_expandRate = 5.0; }, ShowExpandRateDialog, nullptr},
      {"hand-tool-parameters", "", [] {}, ShowHandToolParametersDialog, nullptr},
      {"initial-condition", "", [] { g_workColorMode = 1; }, ShowInitialConditionDialog, nullptr},
  };
}

// Takes the picture once the dialog is shown, then closes it (Cancel).
void PictureWhenShown(const std::string& path, const std::function<void(QDialog*)>& steps, int triesLeft = 250) {
  // If several dialogs are visible, the last one in Qt's list is taken.
  QDialog* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) dialog = d;
  }
  if (dialog == nullptr) {
    // The lambda copies path and steps, which it must, as the references would not outlive this
    // call. With 250 tries at 20 ms it looks for about 5 seconds, then gives up without a picture.
    if (triesLeft > 0) QTimer::singleShot(20, [=] { PictureWhenShown(path, steps, triesLeft - 1); });
    return;
  }
  if (steps) steps(dialog);
  // The extra 100 ms lets the dialog repaint after the steps. The raw pointer is used again
  // afterwards, so the steps must not close or destroy the dialog.
  QTimer::singleShot(100, [=] {
    // A failed save is only reported; the dialog is still closed, otherwise show would not return
    // and the run would hang.
    if (!dialog->grab().save(QString::fromStdString(path))) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    dialog->close();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_shots <folder>\n");
    return 2;
  }
  // Made absolute before the current folder changes. A relative "shots" would otherwise be looked
  // up inside itself later, as shots/shots.
  const std::string folder = std::filesystem::absolute(argv[1]).string();
  std::filesystem::create_directories(folder);
  if (!platform::qt::Install(argc, argv)) {
    std::fprintf(stderr, "dialog_shots: no display (run it under xvfb-run)\n");
    return 1;
  }
  // The folder must exist by now. From here on the relative shot.ctl is written to and read from
  // it.
  platform::SetCurrentFolder(folder);
  platform::FrameWindowOptions options;
  options.title = "VORNAK7000";
  const platform::WindowHandle owner = platform::CreateFrameWindow(options, platform::DefaultWindowProc);
  platform::ShowWindow(owner, platform::ShowCommand::Normal);
  int written = 0;
  for (int32_t english : {0, 1}) {
    for (const Shot& shot : Shots()) {
      // Set before the dialog opens, so that its texts come up in this pass's language.
      g_languageEnglish = english;
      ReadTable(shot.controllerTable);
      shot.prepare();
      const std::string path = folder + "/" + shot.name + (english ? "-en" : "-ja") + ".png";
      // Has to come before show, which blocks. Normally no dialog is visible yet, so this first
      // call just queues the next try, and that runs inside show.
      PictureWhenShown(path, shot.steps);
      shot.show(owner);
      // The timer callback returns nothing to main, so the file on disk is how a shot's success is
      // seen.
      if (std::filesystem::exists(path)) ++written;
    }
  }
  std::filesystem::remove(folder + "/shot.ctl");
  std::printf("%d pictures in %s\n", written, folder.c_str());
  platform::qt::Uninstall();
  // Success needs a picture of every shot in both languages: 35 shots make 70 files.
  return written == 2 * static_cast<int>(Shots().size()) ? 0 : 1;
}
