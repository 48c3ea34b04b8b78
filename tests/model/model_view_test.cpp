// The spring's part model as the host application shows it: its own tab with the feature list beside the
// 3D view, shaded in the appearance colour with edges, hidden features left out, turned, zoomed and fitted;
// and the progress window of a long build. Pictures are written beside the test for a look.
#include "DrawOptions.h"
#include "SpringModel.h"
#include "kept_options.h"
#include "TfrDialogDraw.h"
#include "data_file.h"
#include "engine_interface.h"
#include "library_state.h"
#include "document_file.h"
#include "host_control.h"
#include "host_dialogs.h"
#include "host_language.h"
#include "main_window.h"
#include "message_service.h"
#include "model_progress.h"
#include "part_control.h"
#include "part_store.h"
#include "part_view.h"
#include "records.h"
#include "solid_view.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

using namespace tvhost;
using namespace tvhost::app;
using namespace spr::drawing;

namespace {

spr::SpringResult Spring(double turns) {
  spr::SpringResult s{};
  s.WireDiameter = 2;
  s.OuterDiameter = 20;
  s.Turns = turns;
  s.AssemblyLength = 2.1 * turns + 2;
  return s;
}

// The picture is made on a worker thread: the events run until its fine version is shown.
bool FinePicture(PartView* view) {
  for (int waited = 0; view->picturing() && waited < 60000; waited += 10) QTest::qWait(10);
  return !view->picturing();
}

// Pixels of the part's blue (red well below blue), of the edges (dark) and their extent.
struct Picture {
  int blue = 0, dark = 0;
  QRect blueArea;
};
Picture Look(const QImage& image) {
  Picture p;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 120 && c.blue() > c.red() + 60) {
        ++p.blue;
        p.blueArea |= QRect(x, y, 1, 1);
      }
      if (c.lightness() < 60) ++p.dark;
    }
  return p;
}

class ModelView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "model_view_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    // The language switched here is kept in the test's own settings, not in the user's.
    QStandardPaths::setTestModeEnabled(true);
  }
  void SetUp() override {
    control::Reset();
    spr::SetMessageService(&messages);
    window = std::make_unique<MainWindow>(QStringLiteral("/nonexistent/spr_dial.so"));
    window->resize(1000, 600);
    window->show();
    Options() = DrawOptions{};
    Options().HookShapeLeft = 1;
    Options().HookShapeRight = 2;
    HookParamsLeft() = HookParams{};
    HookParamsRight() = HookParams{};
    HookParamsLeft().L = HookParamsRight().L = 20;
  }
  void TearDown() override {
    window.reset();
    spr::SetMessageService(nullptr);
    control::Reset();
  }
  PartView* CurrentPartView() const {
    return qobject_cast<PartView*>(window->findChild<QTabWidget*>(QStringLiteral("tabDocuments"))->currentWidget());
  }
  spr::RecordingMessageService messages;
  std::unique_ptr<MainWindow> window;
};

TEST_F(ModelView, ThePartShowsShadedWithEdgesAndItsFeatureList) {
  BuildSpringModel(Options(), Spring(8), HookParamsLeft(), HookParamsRight());
  QApplication::processEvents();
  PartView* view = CurrentPartView();
  ASSERT_NE(view, nullptr);
  view->Refresh();
  ASSERT_TRUE(FinePicture(view));
  SolidView* solid = view->findChild<SolidView*>(QStringLiteral("SolidView"));
  ASSERT_NE(solid, nullptr);
  QImage picture = solid->grab().toImage();
  picture.save(QStringLiteral(SPRING_TEST_OUTPUT "spring_view.png"));
  Picture look = Look(picture);
  EXPECT_GT(look.blue, picture.width() * picture.height() / 50);
  EXPECT_GT(look.dark, 50);
  // Fitted: the spring spans most of the view one way or the other.
  EXPECT_TRUE(look.blueArea.width() > picture.width() * 0.7 || look.blueArea.height() > picture.height() * 0.7);

  QTreeWidget* features = view->findChild<QTreeWidget*>(QStringLiteral("lstPartFeatures"));
  ASSERT_NE(features, nullptr);
  QTreeWidgetItem* helix = nullptr;
  QTreeWidgetItem* sweep = features->topLevelItem(features->topLevelItemCount() - 1);
  for (int i = 0; i < features->topLevelItemCount(); ++i)
    if (features->topLevelItem(i)->text(0) == QStringLiteral("Спираль пружины")) helix = features->topLevelItem(i);
  ASSERT_NE(helix, nullptr);
  EXPECT_EQ(helix->checkState(0), Qt::Unchecked);  // hidden by the model
  EXPECT_EQ(sweep->checkState(0), Qt::Checked);

  // Hiding the sweep leaves no solid in the picture: the path curves that are shown remain.
  sweep->setCheckState(0, Qt::Unchecked);
  QApplication::processEvents();
  ASSERT_TRUE(FinePicture(view));
  QImage withoutSolid = solid->grab().toImage();
  withoutSolid.save(QStringLiteral(SPRING_TEST_OUTPUT "spring_view_hidden.png"));
  EXPECT_LT(Look(withoutSolid).blue, look.blue / 20);
  sweep = features->topLevelItem(features->topLevelItemCount() - 1);
  EXPECT_EQ(sweep->checkState(0), Qt::Unchecked);
  sweep->setCheckState(0, Qt::Checked);
  QApplication::processEvents();
  ASSERT_TRUE(FinePicture(view));

  // Turning, zooming and fitting again.
  solid->setFocus();
  QTest::keyClick(solid, Qt::Key_Up);
  QTest::keyClick(solid, Qt::Key_Up);
  QImage turned = solid->grab().toImage();
  turned.save(QStringLiteral(SPRING_TEST_OUTPUT "spring_view_turned.png"));
  EXPECT_NE(turned, picture);
  const double before = solid->scale();
  QTest::keyClick(solid, Qt::Key_Plus);
  EXPECT_GT(solid->scale(), before);
  QTest::mouseDClick(solid, Qt::LeftButton);
  Picture fitted = Look(solid->grab().toImage());
  EXPECT_TRUE(fitted.blueArea.width() > picture.width() * 0.7 || fitted.blueArea.height() > picture.height() * 0.7);
}

// A long spring's tab does not wait for its triangles: the refresh comes back with the work still going,
// a coarse picture is shown first and the fine one after it.
TEST_F(ModelView, ALongSpringIsPicturedCoarseFirstWithoutWaiting) {
  BuildSpringModel(Options(), Spring(100), HookParamsLeft(), HookParamsRight());
  QApplication::processEvents();
  PartView* view = CurrentPartView();
  ASSERT_NE(view, nullptr);
  view->Refresh();
  ASSERT_TRUE(FinePicture(view));
  std::vector<bool> shown;
  QObject::connect(view, &PartView::pictureShown, view, [&](bool fine) { shown.push_back(fine); });
  // Showing the helix changes the document; the refresh starts the picture and returns.
  QTreeWidgetItem* helix = nullptr;
  for (int i = 0; i < view->features()->topLevelItemCount(); ++i)
    if (view->features()->topLevelItem(i)->text(0) == QStringLiteral("Спираль пружины")) helix = view->features()->topLevelItem(i);
  ASSERT_NE(helix, nullptr);
  helix->setCheckState(0, Qt::Checked);
  QApplication::processEvents();
  EXPECT_TRUE(view->picturing());
  ASSERT_TRUE(FinePicture(view));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[0]);
  EXPECT_TRUE(shown[1]);
  EXPECT_GT(view->view()->mesh().triangles.size(), 0u);
}

TEST_F(ModelView, ALongBuildShowsTheProgressWindowAndClosesIt) {
  ModelProgress progress(window.get(), 0.0);
  // A spring's sweep now takes less than the window's first look (50 ms) even at 1000 turns: the long
  // work is a wait, run the way the host runs a feature's build.
  tvhost::part::RunLong([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
  EXPECT_GE(progress.timesShown(), 1);
  EXPECT_EQ(window->findChild<QProgressDialog*>(QStringLiteral("dlgModelProgress")), nullptr);
  BuildSpringModel(Options(), Spring(1000), HookParamsLeft(), HookParamsRight());
  EXPECT_EQ(window->findChild<QProgressDialog*>(QStringLiteral("dlgModelProgress")), nullptr);
  ASSERT_NE(CurrentPartView(), nullptr);
}

// The host's own names in the feature list (its title, the base planes, features the library left unnamed)
// follow the interface language, also when the language is switched while the tab is open.
TEST_F(ModelView, TheFeatureListFollowsTheInterfaceLanguage) {
  BuildSpringModel(Options(), Spring(8), HookParamsLeft(), HookParamsRight());
  QApplication::processEvents();
  PartView* view = CurrentPartView();
  ASSERT_NE(view, nullptr);
  QTreeWidget* features = view->features();
  const auto shown = [&] {
    view->Refresh();
    QStringList texts{features->headerItem()->text(0)};
    for (int i = 0; i < features->topLevelItemCount(); ++i) texts << features->topLevelItem(i)->text(0);
    return texts;
  };
  const QStringList russian = shown();
  SetCurrentLanguage(Language::English);
  const QStringList english = shown();
  SetCurrentLanguage(Language::Russian);
  const QStringList again = shown();

  EXPECT_EQ(russian.first(), QStringLiteral("Дерево построения"));
  EXPECT_TRUE(russian.contains(QStringLiteral("Плоскость XY")));
  ASSERT_FALSE(russian.filter(QStringLiteral("Эскиз:")).isEmpty()) << russian.join(' ').toStdString();
  EXPECT_EQ(english.first(), QStringLiteral("Feature tree"));
  for (const char* name : {"XY plane", "ZX plane", "ZY plane"})
    EXPECT_TRUE(english.contains(QString::fromLatin1(name))) << name;
  EXPECT_FALSE(english.filter(QStringLiteral("Sketch:")).isEmpty()) << english.join(' ').toStdString();
  // Names the library gave come through its own dictionary, which this test does not lay out.
  for (const QString& text : english)
    EXPECT_FALSE(text.startsWith(QStringLiteral("Плоскость Z")) || text == QStringLiteral("Плоскость XY") ||
                 text.startsWith(QStringLiteral("Эскиз:")) || text.startsWith(QStringLiteral("Протяжка:")))
        << text.toStdString();
  EXPECT_EQ(again, russian);
}

// File, "Экспорт...": a part offers STEP and STL (STEP first), a name without a suffix gets the chosen
// type's; saving and opening again gives the same tab with the same solid.
TEST_F(ModelView, FileMenuExportsAndSavesThePart) {
  namespace fs = std::filesystem;
  ScriptedHostDialogs dialogs;
  SetHostDialogs(&dialogs);
  const fs::path folder = fs::temp_directory_path() / ("model_view_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  BuildSpringModel(Options(), Spring(5), HookParamsLeft(), HookParamsRight());
  const double volume = part::Check(control::CurrentDocument()->ref(), false).volume;
  auto trigger = [&](const char* name) { window->findChild<QAction*>(QString::fromLatin1(name))->trigger(); };

  dialogs.files << QString::fromStdString((folder / "spring").string());
  trigger("actExport");
  ASSERT_EQ(dialogs.typedRequests.size(), 1);
  EXPECT_EQ(dialogs.typedRequests[0].types.size(), 2);
  EXPECT_TRUE(dialogs.typedRequests[0].types[0].contains(QStringLiteral("STEP")));
  EXPECT_TRUE(fs::exists(folder / "spring.step")) << dialogs.messages.join(' ').toStdString();
  dialogs.files << QString::fromStdString((folder / "spring.stl").string());
  trigger("actExport");
  EXPECT_TRUE(fs::exists(folder / "spring.stl"));

  dialogs.files << QString::fromStdString((folder / "spring.tvd").string());
  trigger("actSaveAs");
  ASSERT_TRUE(fs::exists(folder / "spring.tvd")) << dialogs.messages.join(' ').toStdString();
  trigger("actClose");
  EXPECT_TRUE(control::Documents().empty());
  ASSERT_TRUE(window->OpenFile(QString::fromStdString((folder / "spring.tvd").string())));
  QApplication::processEvents();
  PartView* view = CurrentPartView();
  ASSERT_NE(view, nullptr);
  view->Refresh();
  ASSERT_TRUE(FinePicture(view));
  EXPECT_GT(Look(view->view()->grab().toImage()).blue, 1000);
  EXPECT_NEAR(part::Check(view->document(), false).volume, volume, volume * 1e-9);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(' ').toStdString();
  SetHostDialogs(nullptr);
  fs::remove_all(folder);
}

// A part document whose feature list is damaged is refused with a message naming the file and the fault.
TEST_F(ModelView, APartWithADamagedFeatureListIsNotOpened) {
  namespace fs = std::filesystem;
  ScriptedHostDialogs dialogs;
  SetHostDialogs(&dialogs);
  const fs::path file = fs::temp_directory_path() / ("damaged_part_" + std::to_string(::getpid()) + ".tvd");
  Document* doc = control::CreateDocument(DocumentKind::Part);
  doc->sections()["part"] = {'T', 'V', 'P', 'A', 'R', 'T', '\r', '\n', 1, 0};
  std::string error;
  // The host saves no part that would not reopen; a damaged writer's file is made here directly.
  EXPECT_FALSE(control::SaveDocument(doc->ref(), file.string(), error));
  const std::vector<std::uint8_t> bytes = file::Write(*doc);
  ASSERT_TRUE(file::WriteAtomically(file.string(), bytes.data(), bytes.size(), error)) << error;
  control::CloseDocument(doc->ref());
  EXPECT_FALSE(window->OpenFile(QString::fromStdString(file.string())));
  EXPECT_TRUE(control::Documents().empty());
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains(QString::fromStdString(file.string()))) << dialogs.messages[0].toStdString();
  EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("обрывается"))) << dialogs.messages[0].toStdString();
  SetHostDialogs(nullptr);
  fs::remove(file);
}

// From the drawing dialog with the engine's spring: kind "Твердотельная модель", hooks of shapes 1 and 2,
// the build command; the part's tab shows the spring. "Новый документ-деталь" makes an empty part document.
TEST_F(ModelView, TheDialogBuildsTheEnginesSpringIntoANewPartDocument) {
  spr::ResetLibraryState();
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  spr::SetTorsionKind();
  ASSERT_TRUE(spr::fnNamPathR(spr::LibraryFolder + spr::kDefaultsFile, spr::DataFileMode::Defaults));
  spr::Input.OuterDiameter = 20;
  spr::Input.TorqueM1 = 300;
  spr::Input.TorqueM2 = 900;
  spr::CalcKind = spr::Input.CalcKindCopy = spr::kCalcDesign;
  ASSERT_EQ(spr::fnCalcProjekt(), 0);
  spr::CurrentSpring = spr::DesignVariants[0];
  spr::CurrentSpring.TurnsFraction = spr::CurrentSpring.Turns - std::floor(spr::CurrentSpring.Turns);
  ASSERT_GT(spr::CurrentSpring.WireDiameter, 0);

  auto dialog = std::make_unique<TfrDialogDraw>(window.get());
  dialog->show();
  dialog->cmbTypDrawSPR->setCurrentIndex(2);
  dialog->sbrLeft->setValue(1);
  dialog->sbrRight->setValue(2);
  dialog->inDrawSpring->trigger();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
  QApplication::processEvents();
  PartView* view = CurrentPartView();
  ASSERT_NE(view, nullptr);
  view->Refresh();
  ASSERT_TRUE(FinePicture(view));
  part::SolidCheck check = part::Check(view->document(), false);
  ASSERT_TRUE(check.hasSolid) << check.error;
  EXPECT_TRUE(check.valid);
  EXPECT_EQ(check.solids, 1);
  QImage picture = view->grab().toImage();
  picture.save(QStringLiteral(SPRING_TEST_OUTPUT "engine_spring_tab.png"));
  EXPECT_GT(Look(view->view()->grab().toImage()).blue, 1000);
  EXPECT_EQ(HookParamsLeft().A, 90);

  const std::size_t documents = control::Documents().size();
  dialog->imNewDoc3D->trigger();
  EXPECT_EQ(control::Documents().size(), documents + 1);
  part::PartData data;
  std::string error;
  ASSERT_TRUE(part::GetPartData(control::CurrentDocument()->ref(), data, error));
  EXPECT_EQ(data.comment, "ЛОРАНТ. Пружина кручения");
  EXPECT_EQ(data.order.size(), 3u);  // the base planes only
  dialog.reset();
  spr::ResetLibraryState();
}

}  // namespace
