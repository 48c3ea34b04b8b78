// The calculation kind page: the spring kind and the defaults, loading a data file, its kind reader,
// results and drawing.
#include "wizard_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "TfrCreate.h"
#include "TfrDialogDraw.h"
#include "TSpinEdit.h"
#include "TfrSpringKlass.h"
#include "TfrViewCalc.h"
#include "cp1251.h"
#include "damaged_data_files.h"
#include "library_state.h"
#include "text_functions.h"

namespace wizard_test {
namespace {

using KindPageTest = WizardTest;

std::string WriteFile(const std::string& name, const std::string& utf8) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << spr::cp1251::fromUtf8(utf8);
  return path;
}

TEST(DataFileKind, ReadsTypCalcUpToTheEndMark) {
  struct Case {
    const char* text;
    int kind;
  };
  const Case cases[] = {
      {"typCalc 1001\r\na 1\r\n", 1001},
      {"typCalc   1001,4\r\n", 1001},          // nearest integer
      {"typCalc 1002.6\r\n", 1003},            // ... which is no kind the page knows
      {"typCalc 1002.5\r\n", 1002},            // ties to even
      {"a 1\nb 2\n#\nc 3\ntypCalc 1001\n", 0},  // "#" ends the entries
      {"a 1\nb 2\nc #\ntypCalc 1001\n", 0},    // ... also as a value
      {"a 1\n  typCalc 1002  \n", 1002},        // blanks at both ends
      {"typCalc -5\n", 0},
      {"typcalc 1001\n", 0},                   // the key is case-sensitive
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(spr::wizard::ReadDataFileKind(WriteFile("kind.dat_crs", c.text)), c.kind)
                                  << c.text;
  std::string late;
  for (int i = 0; i < 49; ++i) late += "k " + std::to_string(i) + "\n";
  EXPECT_EQ(spr::wizard::ReadDataFileKind(WriteFile("late.dat_crs", late + "typCalc 1001\n")), 0);
  EXPECT_EQ(spr::wizard::ReadDataFileKind(WriteFile("in.dat_crs", late.substr(0, late.rfind("k 48")) +
                                                                      "typCalc 1001\n")),
            1001);
  EXPECT_EQ(spr::wizard::ReadDataFileKind(testing::TempDir() + "no such file.dat_crs"), 0);
}

TEST(TurnsFraction, IsTheFractionalPartOfPositiveTurns) {
  const std::pair<double, double> cases[] = {{7.0, 0}, {7.25, 0.25}, {0.5, 0}, {0, 0}, {12.75, 0.75}};
  for (const auto& [turns, fraction] : cases) EXPECT_DOUBLE_EQ(spr::wizard::TurnsFractionOf(turns), fraction)
                                                  << turns;
}

TEST_F(KindPageTest, DesignStartFixesTheKindAndLoadsTheDefaults) {
  Open();
  Click("sbnCalcProjekt");
  EXPECT_EQ(spr::SpringKind, 'i');
  EXPECT_EQ(spr::Input.KindCode, 105);
  EXPECT_EQ(spr::Input.CalcKindCopy, spr::kCalcDesign);
  EXPECT_EQ(spr::CalcKind, spr::kCalcDesign);
  EXPECT_NE(qobject_cast<TfrSpringKlass*>(Page()), nullptr);
  EXPECT_TRUE(messages.shown.empty()) << LastText();
  EXPECT_GT(spr::Input.SpringClass, 0);  // from Base/spring.dat_brs
  EXPECT_EQ(master->focusWidget(), master->btnCancel);
}

TEST_F(KindPageTest, LoadingAFileOpensItsKindWithItsDataForThatCalculationOnly) {
  const std::string file =
      WriteFile("saved.dat_crs", "typCalc 1002\n" + [] {
        std::string lines;
        for (int entry = 1; entry <= 40; ++entry) {
          std::string value = "0";
          if (entry == 11) value = "2";
          if (entry == 12) value = "3";
          if (entry == 16) value = "1,6";
          if (entry == 17) value = "12.5";
          if (entry == 37) value = "65Г";
          if (entry == 40) value = "1";  // the end figure is 1..4
          lines += "k" + std::to_string(entry) + " " + value + "\n";
          if (entry == 29) lines += "skip 0\n";
        }
        return lines;
      }());
  Open();
  dialogs.answers.push_back(file);
  Click("sbnCalcLoad");
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].kind, spr::FileDialogKind::Open);
  EXPECT_EQ(dialogs.requests[0].initialFolder, folder);
  EXPECT_EQ(dialogs.requests[0].filter, "Загрузить исходные данные (*.dat_crs)|*.dat_crs");
  auto* klass = qobject_cast<TfrSpringKlass*>(Page());
  ASSERT_NE(klass, nullptr);
  EXPECT_EQ(spr::wizard::DataLoaded, 0);  // taken by the start it made
  EXPECT_EQ(spr::Input.KindCode, 105);
  EXPECT_EQ(spr::CalcKind, spr::kCalcVerify);
  EXPECT_EQ(master->lblStepBase->text(), QStringLiteral("Проверочный расчет"));
  EXPECT_EQ(klass->EditKlass->text(), QStringLiteral("2"));
  EXPECT_EQ(klass->EditType->text(), QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(spr::Input.OuterDiameter, 12.5);
  EXPECT_EQ(klass->ComboBoxMat->currentText(), QStringLiteral("65Г"));
  EXPECT_TRUE(klass->EditDpr1->isVisible());
  EXPECT_DOUBLE_EQ(spr::ReadNumber(klass->EditDpr1->text().toStdString()), 1.6);

  // The file serves its own calculation only: a later start, in this run or the next, fixes the kind and
  // reads the defaults again.
  Back();
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  Click("sbnCalcProjekt");
  EXPECT_DOUBLE_EQ(spr::Input.OuterDiameter, 20);  // Base/spring.dat_brs, not the file's 12.5
  CloseButton();
  Close();
  for (const char* start : {"sbnCalcProjekt", "sbnCalcVerify"}) {
    Open();
    Click(start);
    klass = qobject_cast<TfrSpringKlass*>(Page());
    ASSERT_NE(klass, nullptr) << start;
    EXPECT_EQ(spr::SpringKind, 'i') << start;
    EXPECT_EQ(spr::Input.KindCode, 105) << start;
    EXPECT_EQ(klass->EditKlass->text(), QStringLiteral("1")) << start;
    EXPECT_EQ(klass->EditType->text(), QStringLiteral("2")) << start;
    EXPECT_DOUBLE_EQ(spr::ReadNumber(klass->EditDiam1->text().toStdString()), 20) << start;
    CloseButton();
    Close();
  }
}

TEST_F(KindPageTest, CancelledOrUnknownKindFileLeavesThePage) {
  Open();
  Click("sbnCalcLoad");  // cancelled: the queue is empty
  EXPECT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_TRUE(messages.shown.empty());
  // A file of another kind is refused with a word: the file, the line and what is wrong with it.
  const std::string odd = WriteFile("odd.dat_crs", "typCalc 1003\n");
  const double outer = spr::Input.OuterDiameter;
  dialogs.answers.push_back(odd);
  Click("sbnCalcLoad");
  EXPECT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(spr::wizard::DataLoaded, 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Внимание!\r\nФайл исходных данных поврежден и не загружен:\r\n" + odd +
                                        "\r\nстрока 1. Неизвестный вид расчета: \"1003\"");
  EXPECT_EQ(spr::Input.OuterDiameter, outer);
  EXPECT_EQ(master->focusWidget(), master->btnCancel);
}

// The damaged files the batch refuses are refused here too, on the same line, and change nothing.
TEST_F(KindPageTest, EveryDamagedFileIsRefusedWithItsLine) {
  const std::vector<std::string> example = spr::testing::ExampleDataLines();
  const std::string file = testing::TempDir() + "damaged.dat_crs";
  Open();
  // The button fixes the spring kind before it asks for the file: the input as it stands after that.
  Click("sbnCalcLoad");
  const spr::SpringInput before = spr::Input;
  for (const spr::testing::DamagedFile& c : spr::testing::DamagedFiles()) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.make(example);
    messages.shown.clear();
    dialogs.answers.push_back(file);
    Click("sbnCalcLoad");
    ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string where = c.line > 0 ? file + "\r\nстрока " + std::to_string(c.line) + ". " : file + "\r\n";
    EXPECT_NE(messages.shown[0].text.find(where), std::string::npos) << messages.shown[0].text;
    EXPECT_EQ(std::memcmp(&spr::Input, &before, sizeof before), 0);
  }
  EXPECT_EQ(spr::wizard::DataLoaded, 0);
}

TEST_F(KindPageTest, MissingDefaultsAreReportedAndTheRunGoesOn) {
  Open();
  const std::string defaults = folder + "Base/spring.dat_brs";
  const std::string moved = defaults + ".away";
  std::rename(defaults.c_str(), moved.c_str());
  Click("sbnCalcVerify");
  std::rename(moved.c_str(), defaults.c_str());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Внимание!\r\nПараметры по умолчанию не доступны.");
  EXPECT_NE(qobject_cast<TfrSpringKlass*>(Page()), nullptr);
}

TEST_F(KindPageTest, DrawingOpensTheDialogBesideTheMinimisedWizardAndStoresTheTurnsFraction) {
  Open();
  spr::SpringKind = spr::kTorsionKind;
  spr::CurrentSpring.Turns = 7.25;
  auto* kind = qobject_cast<TfrCreate*>(Page());
  kind->EnableResultButtons();
  bool sawDialog = false, wizardMinimised = false;
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<spr::drawing::TfrDialogDraw*>(QApplication::activeModalWidget())) {
      sawDialog = true;
      wizardMinimised = kind->window()->isMinimized();
      dialog->reject();
    }
  });
  Click(kind->sbnDrawSpring);
  EXPECT_DOUBLE_EQ(spr::CurrentSpring.TurnsFraction, 0.25);
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(wizardMinimised);
  EXPECT_FALSE(kind->window()->isMinimized());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Page(), kind);
}

TEST_F(KindPageTest, ResultsButtonWithoutKindStopsAndWithKindOpensTheView) {
  Open();
  auto* kind = qobject_cast<TfrCreate*>(Page());
  kind->EnableResultButtons();
  Click(kind->sbnCalcReport);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "TORVAL-SPRING 6");
  spr::SpringKind = spr::kTorsionKind;
  Click(kind->sbnCalcReport);
  EXPECT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  EXPECT_EQ(master->flags.StepViewCalc, 1);
  EXPECT_EQ(master->flags.StepCreate, 0);
}

TEST_F(KindPageTest, ButtonsStayInsideThePageWhenTheFormGrows) {
  Open();
  auto* kind = qobject_cast<TfrCreate*>(Page());
  for (const QSize size : {QSize(532, 333), QSize(800, 600)}) {
    master->resize(size);
    Settle();
    const QRect panel(kind->pnlStartM->mapTo(kind, QPoint(0, 0)), kind->pnlStartM->size());
    EXPECT_TRUE(kind->rect().contains(panel)) << size.width();
    EXPECT_NEAR(panel.center().x(), kind->width() / 2, 2);
  }
}

}  // namespace
}  // namespace wizard_test
