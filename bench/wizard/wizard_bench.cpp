// Wizard timings, offscreen over the build's installation folder with the real engine. Targets: the entry
// call to the first page painted under 150 ms; Next on the design input page to the variants table painted,
// engine call included, under 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cstring>

#include "EntryProcedure.h"
#include "TfrCreate.h"
#include "TfrMaster.h"
#include "TfrProjekt.h"
#include "TfrResulTable.h"
#include "library_state.h"
#include "message_service.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "wizard_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

std::string Folder() { return SPRING_LIBRARY_FOLDER; }

void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Waits (dispatching events) until a widget of class Page receives its first paint event.
template <class Page>
class PaintWatch : public QObject {
 public:
  PaintWatch() { qApp->installEventFilter(this); }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<Page*>(watched)) painted = true;
    return false;
  }
  void Wait() {
    QElapsedTimer guard;
    guard.start();
    while (!painted && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
};

void* NoWindow() { return nullptr; }
std::int32_t NotEditing() { return 0; }
std::int32_t NoBlock(std::int32_t, void*, std::int32_t) { return 0; }

// ECCRS's procedure up to the kind page painted; the modal loop is then closed (not timed).
void BM_EntryToFirstPagePainted(benchmark::State& state) {
  Application();
  spr::RecordingMessageService messages;
  spr::SetMessageService(&messages);
  TfrMaster::SetLibraryFolderSource(&Folder);
  const spr::entry::HostOperations host{&NoWindow, &NotEditing, &NoBlock};
  for (auto _ : state) {
    spr::ResetLibraryState();
    PaintWatch<TfrCreate> watch;
    std::chrono::steady_clock::time_point painted;
    QTimer::singleShot(0, [&] {
      watch.Wait();
      painted = std::chrono::steady_clock::now();
      if (TfrMaster* form = TfrMaster::instance()) form->reject();
    });
    const auto start = std::chrono::steady_clock::now();
    spr::entry::EntryProcedure(spr::entry::kEntryCommand, host);
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
  }
  spr::SetMessageService(nullptr);
  TfrMaster::SetLibraryFolderSource(nullptr);
}
BENCHMARK(BM_EntryToFirstPagePainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Next on a filled design input page to the variants table painted; Back returns (not timed).
void BM_DesignNextToVariantsShown(benchmark::State& state) {
  Application();
  spr::RecordingMessageService messages;
  spr::SetMessageService(&messages);
  TfrMaster::SetLibraryFolderSource(&Folder);
  spr::ResetLibraryState();
  auto master = std::make_unique<TfrMaster>();
  master->show();
  Settle();
  master->findChild<QToolButton*>(QStringLiteral("sbnCalcProjekt"))->click();
  Settle();
  master->findChild<QLineEdit*>(QStringLiteral("EditDiam1"))->setText(QStringLiteral("20"));
  master->sbnbNext->click();
  Settle();
  master->findChild<QLineEdit*>(QStringLiteral("EditF1"))->setText(QStringLiteral("1000"));
  master->findChild<QLineEdit*>(QStringLiteral("EditF2"))->setText(QStringLiteral("3000"));
  master->findChild<QComboBox*>(QStringLiteral("cmbAngleH"))->setCurrentIndex(1);
  Settle();
  if (!qobject_cast<TfrProjekt*>(master->flags.CurrentPage.data())) {
    state.SkipWithError("the design input page did not open");
    return;
  }
  for (auto _ : state) {
    PaintWatch<TfrResulTable> watch;
    const auto start = std::chrono::steady_clock::now();
    master->sbnbNext->click();
    watch.Wait();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!qobject_cast<TfrResulTable*>(master->flags.CurrentPage.data())) {
      state.SkipWithError("no variants table");
      break;
    }
    master->sbnbBack->click();
    Settle();
  }
  master.reset();
  Settle();
  spr::SetMessageService(nullptr);
  TfrMaster::SetLibraryFolderSource(nullptr);
}
BENCHMARK(BM_DesignNextToVariantsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
