// Variants page benchmarks: ResulTableCreate over 20 variants with the grid laid out and painted, and
// ButtonApply of the user variant panel (engine loaded, called and unloaded; the row appended and shown).
#include "TfrResulTable.h"
#include "UserVariantPanel.h"
#include "VariantsModel.h"
#include "data_file.h"
#include "engine_interface.h"
#include "library_state.h"
#include "message_service.h"

#include <QApplication>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <iterator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "pages_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// The design defaults of the installation, calculated by the engine.
void DesignFromDefaults() {
  spr::ResetLibraryState();
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  spr::fnNamPathR(spr::LibraryFolder + spr::kDefaultsFile, spr::DataFileMode::Defaults);
  spr::Input.CalcKindCopy = spr::kCalcDesign;
  spr::SetTorsionKind();
  spr::fnCalcProjekt();
}

void BM_ResulTableCreate(benchmark::State& state) {
  App();
  DesignFromDefaults();
  for (int k = 0; k < spr::kDesignCapacity; ++k)
    if (!(spr::DesignVariants[k].WireDiameter > 0)) spr::DesignVariants[k] = spr::DesignVariants[0];
  QWidget place;
  place.resize(532, 238);
  place.show();
  for (auto _ : state) {
    auto page = std::make_unique<TfrResulTable>(&place);
    page->setGeometry(place.rect());
    page->show();
    page->ResulTableCreate(nullptr);
    page->repaint();
    benchmark::DoNotOptimize(page->CurrentRecordNumber());
  }
}
BENCHMARK(BM_ResulTableCreate)->Unit(benchmark::kMillisecond);

void BM_UserVariantApply(benchmark::State& state) {
  App();
  spr::RecordingMessageService messages;
  spr::SetMessageService(&messages);
  DesignFromDefaults();
  QWidget place;
  place.resize(532, 238);
  place.show();
  auto page = std::make_unique<TfrResulTable>(&place);
  page->setGeometry(place.rect());
  page->show();
  page->ResulTableCreate(nullptr);
  const int designRows = page->RxMDResult->rowCount();
  spr::SpringResult designed[spr::kDesignVariantSlots];
  std::copy(std::begin(spr::DesignVariants), std::end(spr::DesignVariants), std::begin(designed));
  page->btnUser->click();
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(std::begin(designed), std::end(designed), std::begin(spr::DesignVariants));
    page->ResulTableCreate(nullptr);
    state.ResumeTiming();
    page->ButtonApplyClick();
    page->DBGridEh->repaint();
  }
  state.counters["designRows"] = designRows;
  state.counters["rows"] = page->RxMDResult->rowCount();
  state.counters["messages"] = static_cast<double>(messages.shown.size());
  spr::SetMessageService(nullptr);
}
BENCHMARK(BM_UserVariantApply)->Unit(benchmark::kMillisecond);

}  // namespace
