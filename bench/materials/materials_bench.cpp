// What a catalogue query of the Material page costs in a catalogue of 1000 materials: the description
// request plus the object read for one material (target below 20 ms), the same with the component created
// through the registry as the page does for every query, and the selection dialog shown (below 100 ms).
#include "catalogue.h"
#include "catalogue_builder.h"
#include "catalogue_provider.h"
#include "material_selection_dialog.h"
#include "registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int kMaterials = 1000;

// An installation folder with the provider module, the registry and a catalogue of 1000 materials.
struct LargeInstallation {
  LargeInstallation() {
    root = dir.path().toStdString() + "/";
    std::filesystem::create_directories(root + "Materials");
    catalogue = root + "Materials/catalogue.db";
    materials::BuildCatalogue(std::string(SPRING_SOURCE_DIR) + "materials/catalogue.sql", catalogue);
    const int shipped = static_cast<int>(materials::Catalogue(catalogue).Materials({}, {}).size());
    materials::AddGeneratedMaterials(catalogue, kMaterials - shipped);
    std::filesystem::copy_file(std::string(SPRING_LIBRARY_FOLDER) + "Materials/BOSimpleProvider.so",
                               root + "Materials/BOSimpleProvider.so");
    std::ofstream(root + "Materials/materials.reg") << "Materials.BOSimpleProvider = BOSimpleProvider.so\n";
  }
  QTemporaryDir dir;
  std::string root, catalogue;
};

LargeInstallation& Installation() {
  static LargeInstallation installation;
  return installation;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "materials_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

// The material the page would look at: one of the generated ones in the middle of the catalogue.
materials::MaterialRow Target(const materials::Catalogue& catalogue) {
  return catalogue.Materials({}, "#500").front();
}

void DescribeAndRead(materials::IBOSimpleProvider& provider, const materials::MaterialRow& m) {
  materials::Request request{"properties",
                             {{"Action", "get"}, {"ClassID", m.classId}, {"ObjectID", m.id}, {"Properties", ""}}};
  std::vector<materials::CatalogueObject> description, object;
  if (provider.ExecuteRequest(request, description) != materials::Ok ||
      provider.GetObject(m.classId, m.id, 7, object) != materials::Ok)
    std::abort();
  benchmark::DoNotOptimize(description);
  benchmark::DoNotOptimize(object);
}

void BM_DescriptionAndObjectRead(benchmark::State& state) {
  auto catalogue = std::make_shared<const materials::Catalogue>(Installation().catalogue);
  const auto target = Target(*catalogue);
  materials::ProviderPtr provider(new materials::CatalogueProvider(catalogue));
  for (auto _ : state) DescribeAndRead(*provider, target);
  state.SetLabel("1000 materials");
}
BENCHMARK(BM_DescriptionAndObjectRead)->Unit(benchmark::kMicrosecond);

// What one click of the catalogue button costs besides the dialog: component created through the
// registry (module already loaded), catalogue opened, split, description, object read, release.
void BM_QueryWithProviderCreation(benchmark::State& state) {
  const auto target = Target(materials::Catalogue(Installation().catalogue));
  const std::string selection = materials::JoinSelection(target.classId, target.id);
  for (auto _ : state) {
    auto provider = materials::CreateProviderFromRegistry(Installation().root, materials::kProviderProgId);
    if (!provider) std::abort();
    std::string classId, objectId;
    provider->SplitSelection(selection, classId, objectId);
    DescribeAndRead(*provider, target);
  }
  state.SetLabel("1000 materials");
}
BENCHMARK(BM_QueryWithProviderCreation)->Unit(benchmark::kMicrosecond);

// The selection dialog built, filled with the 1000 materials and painted once.
void BM_SelectionDialogShown(benchmark::State& state) {
  QApplication& app = App();
  const materials::Catalogue catalogue(Installation().catalogue);
  for (auto _ : state) {
    materials::MaterialSelectionDialog dialog(catalogue, -1);
    dialog.show();
    app.processEvents();
    benchmark::DoNotOptimize(dialog.grab());
  }
  state.SetLabel("1000 materials");
}
BENCHMARK(BM_SelectionDialogShown)->Unit(benchmark::kMillisecond);

// Typing into the search field: the list queried again and refilled.
void BM_SelectionDialogSearch(benchmark::State& state) {
  QApplication& app = App();
  const materials::Catalogue catalogue(Installation().catalogue);
  materials::MaterialSelectionDialog dialog(catalogue, -1);
  dialog.show();
  app.processEvents();
  auto* search = dialog.findChild<QLineEdit*>("edtSearch");
  bool flip = false;
  for (auto _ : state) {
    search->setText(flip ? QStringLiteral("60с2") : QStringLiteral("10270"));
    flip = !flip;
    app.processEvents();
  }
}
BENCHMARK(BM_SelectionDialogSearch)->Unit(benchmark::kMillisecond);

}  // namespace
