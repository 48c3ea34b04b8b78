// The drawing dialog's tests share one session.
#include "dialog_fixture.h"

#include "library_state.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

namespace drawing_test {

// Keeps one QApplication for the process, while each test points the global input source and
// message service at its own objects and detaches them afterwards.
void DialogFixture::SetUpTestSuite() {
  QStandardPaths::setTestModeEnabled(true);
  // Static because QApplication refers to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "drawing_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

void DialogFixture::SetUp() {
  doc = &FreshDrawing();
  tvhost::control::SetInputSource(&input);
  spr::SetMessageService(&messages);
  spr::SpringKind = spr::kTorsionKind;
  spr::CurrentSpring = Spring(20, 2, 10, 3, 40);
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  // Otherwise hook values saved by one test's dialog would reappear in the next.
  QSettings(QSettings::IniFormat, QSettings::UserScope, "TORVAL-SPRING", "spr_dial").clear();
}

void DialogFixture::TearDown() {
  // Destroyed first, while the input source and message service are still installed.
  dialog.reset();
  tvhost::control::SetInputSource(nullptr);
  spr::SetMessageService(nullptr);
}

spr::drawing::TfrDialogDraw& DialogFixture::OpenDialog() {
  dialog = std::make_unique<spr::drawing::TfrDialogDraw>();
  dialog->show();
  return *dialog;
}

}  // namespace drawing_test
