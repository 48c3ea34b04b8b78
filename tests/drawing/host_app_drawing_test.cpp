// The real library in the host application, as a user runs it: the wizard designs a spring, the kind page
// opens the drawing dialog, the final build asks for the point on the canvas, and a mouse click on the
// host's window (through the window system, so modality applies) places the spring.
#include "canvas.h"
#include "host_control.h"
#include "main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

void App() {
  static int argc = 1;
  static char name[] = "drawing_host_app_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

QWidget* TopLevel(const char* className) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()).endsWith(QLatin1String(className))) return w;
  return nullptr;
}

// Runs `act` once `ready` holds, polling the event loop; gives up after the deadline.
void When(std::function<bool()> ready, std::function<void()> act) {
  auto* timer = new QTimer;
  auto started = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, started, ready, act] {
    if (++*started > 1500) {
      timer->deleteLater();
      return;
    }
    if (!ready()) return;
    timer->stop();
    timer->deleteLater();
    act();
  });
  timer->start(20);
}

void Type(QWidget* form, const char* name, const QString& text) {
  auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(name));
  ASSERT_NE(edit, nullptr) << name;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// Clicks the visible button of that name (a replaced page may still wait for its deletion).
void Press(QWidget* form, const char* name) {
  for (QAbstractButton* b : form->findChildren<QAbstractButton*>(QString::fromLatin1(name))) {
    if (b->isVisible()) {
      b->click();
      return;
    }
  }
  ADD_FAILURE() << "no visible button " << name;
}

}  // namespace

TEST(HostApplication, TheDesignedSpringIsPlacedWithAClickOnTheCanvas) {
  App();
  tvhost::control::Reset();
  tvhost::app::MainWindow window(QStringLiteral(SPRING_LIBRARY_FOLDER "spr_dial.so"));
  window.resize(1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  QApplication::processEvents();
  tvhost::app::Canvas* canvas = window.CurrentCanvas();
  ASSERT_NE(canvas, nullptr);
  bool asked = false, dialogClosed = false;

  When([] { return TopLevel("TfrMaster") != nullptr; }, [&] {
    QWidget* wizard = TopLevel("TfrMaster");
    Press(wizard, "sbnCalcProjekt");
    Type(wizard, "EditDiam1", QStringLiteral("20"));
    Press(wizard, "sbnbNext");
    Type(wizard, "EditF1", QStringLiteral("300"));
    Type(wizard, "EditF2", QStringLiteral("900"));
    if (auto* angle = wizard->findChild<QComboBox*>(QStringLiteral("cmbAngleH"))) angle->setCurrentIndex(1);
    Press(wizard, "sbnbNext");
    auto* table = wizard->findChild<QTableView*>(QStringLiteral("DBGridEh"));
    ASSERT_NE(table, nullptr);
    table->selectRow(0);
    Press(wizard, "sbnbNext");
    Press(wizard, "sbnbNext");
    When([] { return TopLevel("TfrDialogDraw") != nullptr; }, [&] {
      QWidget* dialog = TopLevel("TfrDialogDraw");
      auto* current = dialog->findChild<QWidget*>(QStringLiteral("rgpTypDocument2D"))->findChildren<QRadioButton*>()[1];
      current->setChecked(true);
      When([] { return tvhost::control::ActiveRequest() != nullptr; }, [&] {
        asked = true;
        // Through the window system: a window a modal window blocks would not see this click.
        const QPoint at = canvas->mapTo(&window, canvas->rect().center());
        QTest::mouseMove(window.windowHandle(), at);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        When([] { return tvhost::control::ActiveRequest() == nullptr; }, [&] {
          QWidget* shown = TopLevel("TfrDialogDraw");
          if (shown) static_cast<QDialog*>(shown)->reject();
          dialogClosed = true;
          When([] { return TopLevel("TfrDialogDraw") == nullptr; }, [&] {
            if (QWidget* wizardNow = TopLevel("TfrMaster")) Press(wizardNow, "btnCancel");
          });
        });
      });
      dialog->findChild<QAction*>(QStringLiteral("inDrawSpring"))->trigger();
    });
    Press(wizard, "sbnDrawSpring");
  });
  // Should the click not come through, the run is ended from outside instead of waiting for ever: closing
  // the window cancels the point request, then the dialog and the wizard are closed.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    window.close();
    if (auto* dialog = qobject_cast<QDialog*>(TopLevel("TfrDialogDraw"))) dialog->reject();
    When([] { return TopLevel("TfrDialogDraw") == nullptr; }, [] {
      if (QWidget* wizard = TopLevel("TfrMaster")) Press(wizard, "btnCancel");
    });
  });
  watchdog.start(60000);
  window.RunLibrary();
  watchdog.stop();

  EXPECT_TRUE(asked);
  EXPECT_TRUE(dialogClosed);
  tvhost::Document* doc = tvhost::control::CurrentDocument();
  ASSERT_NE(doc, nullptr);
  int macros = 0;
  for (tvhost::Ref m : doc->members()) macros += doc->Find(m)->type == tvhost::kObjectMacro;
  EXPECT_EQ(macros, 1) << "the click placed the spring";
}

// A saved detail drawing edited in the application and left without a build: the dialog starts at the
// spring's scale, its preview goes again, and the document is as it was saved, not marked modified.
TEST(HostApplication, AnEditLeftWithoutABuildLeavesTheDocumentAsSaved) {
  App();
  tvhost::control::Reset();
  tvhost::app::MainWindow window(QStringLiteral(SPRING_LIBRARY_FOLDER "spr_dial.so"));
  window.resize(1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::string error;
  tvhost::Document* doc =
      tvhost::control::OpenDocument(SPRING_SOURCE_DIR "tests/drawing/data/placed_detail.tvd", error);
  ASSERT_NE(doc, nullptr) << error;
  QApplication::processEvents();
  const std::size_t objects = doc->objects().size();
  tvhost::Ref macro = 0;
  for (tvhost::Ref m : doc->members())
    if (doc->Find(m)->type == tvhost::kObjectMacro) macro = m;
  ASSERT_NE(macro, 0);
  tvhost::app::Canvas* canvas = window.CanvasFor(doc->ref());
  ASSERT_NE(canvas, nullptr);
  canvas->SetSelected(macro);

  QString scale;
  bool previewed = false;
  When([] { return TopLevel("TfrMaster") != nullptr; }, [&] {
    QWidget* wizard = TopLevel("TfrMaster");
    When([] { return TopLevel("TfrDialogDraw") != nullptr; }, [&] {
      QWidget* dialog = TopLevel("TfrDialogDraw");
      scale = dialog->findChild<QComboBox*>(QStringLiteral("cbxScale"))->currentText();
      dialog->findChild<QAbstractButton*>(QStringLiteral("cbxPredDrawSpr"))->setChecked(true);
      previewed = doc->objects().size() > objects;
      static_cast<QDialog*>(dialog)->reject();
      When([] { return TopLevel("TfrDialogDraw") == nullptr; }, [] {
        if (QWidget* wizardNow = TopLevel("TfrMaster")) Press(wizardNow, "btnCancel");
      });
    });
    Press(wizard, "sbnDrawSpring");
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(TopLevel("TfrDialogDraw"))) dialog->reject();
    When([] { return TopLevel("TfrDialogDraw") == nullptr; }, [] {
      if (QWidget* wizard = TopLevel("TfrMaster")) Press(wizard, "btnCancel");
    });
  });
  watchdog.start(60000);
  window.EditSelected();
  watchdog.stop();

  EXPECT_EQ(scale, "2:1");
  EXPECT_TRUE(previewed) << "the preview was drawn into the document";
  EXPECT_EQ(doc->objects().size(), objects);
  EXPECT_NE(doc->Find(macro), nullptr);
  EXPECT_FALSE(doc->modified);
  auto* tabs = window.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  for (int i = 0; i < tabs->count(); ++i) EXPECT_FALSE(tabs->tabText(i).contains(QLatin1Char('*'))) << tabs->tabText(i).toStdString();
}
