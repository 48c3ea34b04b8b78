// The wizard's flows end to end with the real calculation engine: design, verification, a saved input
// file loaded again, and a placed spring edited.
#include "wizard_fixture.h"

#include <QComboBox>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "EntryProcedure.h"
#include "Report.h"
#include "ReportPreview.h"
#include "TSpinEdit.h"
#include "TfrCreate.h"
#include "TfrProjekt.h"
#include "TfrResulTable.h"
#include "TfrSpringKlass.h"
#include "TfrVerify.h"
#include "TfrViewCalc.h"
#include "cp1251.h"
#include "data_file.h"
#include "engine_interface.h"
#include "library_state.h"
#include "text_functions.h"
#include "translation.h"

namespace wizard_test {
namespace {

// The macro block of the spring the host has placed, and the host that edits it.
spr::MacroBlock& PlacedBlock() {
  static spr::MacroBlock placed;
  return placed;
}
spr::entry::HostOperations PlacedSpringHost() {
  return {[] { return static_cast<void*>(nullptr); }, [] { return std::int32_t{1}; },
          [](std::int32_t, void* buffer, std::int32_t length) {
            std::memcpy(buffer, &PlacedBlock(), sizeof(spr::MacroBlock));
            return length;
          }};
}

class RealEngineFlow : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Use(Engine::Real);
  }
  // Kind page -> class page -> design input with D = 20 mm, M1 = 300, M2 = 900 N*mm, 90 degrees.
  void EnterDesign() {
    Click("sbnCalcProjekt");
    Type("EditDiam1", QStringLiteral("20"));
    Next();
    ASSERT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr) << LastText();
    Type("EditF1", QStringLiteral("300"));
    Type("EditF2", QStringLiteral("900"));
    Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  }
  // Kind page -> class page with D = `outer` mm, d = 2 mm -> verification input with M1 = `torque` N*mm and
  // `turns` working turns.
  void EnterVerification(const QString& outer, const QString& torque, const QString& turns,
                         const QString& wire = QStringLiteral("2")) {
    Click("sbnCalcVerify");
    Type("EditDiam1", outer);
    Type("EditDpr1", wire);
    Next();
    ASSERT_NE(qobject_cast<TfrVerify*>(Page()), nullptr) << LastText();
    Type("EditF1", torque);
    Type("pedtNSPI", turns);
  }
  const spr::report::Report* Report() const { return master->frReportCRS; }
};

TEST_F(RealEngineFlow, DesignFromKindPageToReport) {
  Open();
  EnterDesign();
  Next();
  auto* table = qobject_cast<TfrResulTable*>(Page());
  ASSERT_NE(table, nullptr) << LastText();
  ASSERT_GT(table->DBGridEh->model()->rowCount(), 0);
  table->DBGridEh->selectRow(0);
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr) << LastText();
  EXPECT_TRUE(messages.shown.empty()) << LastText();
  EXPECT_EQ(std::memcmp(&spr::CurrentSpring, &spr::DesignVariants[0], sizeof spr::CurrentSpring), 0);
  EXPECT_GT(spr::CurrentSpring.WireDiameter, 0.0);
  EXPECT_NEAR(spr::CurrentSpring.OuterDiameter, 20, 1e-9);
  EXPECT_TRUE(std::filesystem::exists(folder + "spr_crs.tmp"));
  ASSERT_NE(Report(), nullptr);
  EXPECT_GT(Report()->Prepared().PageCount(), 0);
  Grab(master.get(), "real_design_report");
  Next();
  EXPECT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
}

// The results view opens with room for a readable page width (the form at its 532 pixels showed it at
// 62 %), remembers the size it was given, and leaving it gives the form its size back.
TEST_F(RealEngineFlow, TheResultsViewOpensLargeAndKeepsItsSize) {
  Open();
  EnterDesign();
  Next();
  ASSERT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr) << LastText();
  const QSize before = master->size();
  Next();
  auto* view = qobject_cast<TfrViewCalc*>(Page());
  ASSERT_NE(view, nullptr) << LastText();
  Settle();
  Grab(master.get(), "results_view_grown");
  const QRect available = master->screen()->availableGeometry();
  // An A4 page width at 100 %, or as much of it as the screen holds.
  if (available.width() >= 1000) {
    EXPECT_GE(view->frPreviewCalc->Zoom(), 0.95);
  } else {
    EXPECT_GE(master->frameGeometry().width(), available.width() - 2);
    EXPECT_GE(view->frPreviewCalc->Zoom(), 0.8);
  }
  EXPECT_TRUE(available.contains(master->frameGeometry())) << "the grown form stays on the screen";
  const QSize chosen(std::min(available.width() - 40, 700), std::min(available.height() - 60, 500));
  master->resize(chosen);
  Settle();
  Next();
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr) << LastText();
  EXPECT_EQ(master->size(), before);
  Click("sbnCalcReport");
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr) << LastText();
  EXPECT_EQ(master->size(), chosen);
}

TEST_F(RealEngineFlow, VerificationFromKindPageToReport) {
  Open();
  ASSERT_NO_FATAL_FAILURE(EnterVerification(QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("12")));
  Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  Grab(master.get(), "real_verify_input");
  messages.answers = {spr::MessageAnswer::Yes};
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  const spr::MessageRequest& box = messages.shown[0];
  ASSERT_EQ(box.buttons, spr::MessageButtons::YesNo) << box.text;
  EXPECT_NE(box.text.find("наружный диаметр D=20,00 мм;\n\r"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("диаметр проволоки dпр=2,000 мм;"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("M=" + spr::FixedTextComma(10, 3, spr::CurrentSpring.TorqueM3) + " Нмм"),
            std::string::npos);
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  EXPECT_EQ(std::memcmp(&spr::CurrentSpring, &spr::VerifyResult, sizeof spr::CurrentSpring), 0);
  EXPECT_GT(Report()->Prepared().PageCount(), 0);
  Grab(master.get(), "real_verify_report");
}

TEST_F(RealEngineFlow, AVerificationOfAnUnstableSpringAdvises) {
  Open();
  ASSERT_NO_FATAL_FAILURE(EnterVerification(QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("5")));
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  // D/d = 20 exceeds the largest spring index the engine accepts: the advice of code 4.
  EXPECT_EQ(messages.shown[0].text,
            "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
            "Рекомендуется диаметр пружины принять меньше 22,00\r\nили диаметр проволоки принять больше 3,64.");
  EXPECT_NE(qobject_cast<TfrVerify*>(Page()), nullptr);
}

// The springs of a design, as the variants table receives them.
std::vector<spr::SpringResult> DesignedSprings() {
  std::vector<spr::SpringResult> springs;
  for (int i = 0; i < spr::kDesignVariantSlots && spr::DesignVariants[i].WireDiameter > 0; ++i)
    springs.push_back(spr::DesignVariants[i]);
  return springs;
}

// A dictionary that translates the material names changes what the page shows, not the material the engine
// computes with: the same springs come back, byte for byte, as without it.
TEST_F(RealEngineFlow, AnEnglishDictionaryDesignsTheSameSprings) {
  Open();
  EnterDesign();
  Next();
  ASSERT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr) << LastText();
  const std::vector<spr::SpringResult> plain = DesignedSprings();
  ASSERT_FALSE(plain.empty());
  Close();

  const std::string dictionary = folder + "spring.dic";
  std::ofstream(dictionary, std::ios::binary) << spr::cp1251::fromUtf8(
      "\"Проволока Б-1\"=\"Wire B-1\"\r\"Проволока Б-2\"=\"Wire B-2\"\r\"Другой материал\"=\"Other material\"\r"
      "\"Проектный расчет\"=\"Design\"\r");
  Open();
  Click("sbnCalcProjekt");
  EXPECT_EQ(Find<QComboBox>("ComboBoxMat")->currentText(), QStringLiteral("Wire B-2"));
  EXPECT_EQ(spr::Input.MaterialName.text(), "Проволока Б-2");
  EXPECT_EQ(spr::Input.OtherMaterial, 0);
  Type("EditDiam1", QStringLiteral("20"));
  Next();
  ASSERT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr) << LastText();
  Type("EditF1", QStringLiteral("300"));
  Type("EditF2", QStringLiteral("900"));
  Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  Next();
  ASSERT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr) << LastText();
  const std::vector<spr::SpringResult> translated = DesignedSprings();
  std::remove(dictionary.c_str());
  spr::LoadDictionary(dictionary);  // none again for the other tests
  ASSERT_EQ(translated.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // The placeholder name of the other material is display text the page keeps translated; the spring
    // is computed from a list material here and never reads it.
    EXPECT_EQ(translated[i].OtherMaterialName.text(), "Other material");
    spr::SpringResult same = translated[i];
    same.OtherMaterialName = plain[i].OtherMaterialName;
    EXPECT_EQ(std::memcmp(&same, &plain[i], sizeof plain[i]), 0) << "variant " << i;
  }
}

// A wire thicker than its material is rated in: the message names the material's range, the page stays.
TEST_F(RealEngineFlow, AWireOutsideItsMaterialsRangeIsRefusedWithTheRange) {
  Open();
  ASSERT_NO_FATAL_FAILURE(EnterVerification(QStringLiteral("40"), QStringLiteral("100"), QStringLiteral("6"),
                                            QStringLiteral("5")));
  Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Внимание!\r\nДиаметр проволоки вне диапазона, в котором выпускается материал.\r\n"
            "Рекомендуется диаметр проволоки принять от 0,14 до 3,60 мм\r\nили выбрать другой материал.");
  EXPECT_NE(qobject_cast<TfrVerify*>(Page()), nullptr);
}

TEST_F(RealEngineFlow, TooFewTurnsAreAdvisedWithTheEnginesNumberOfTurns) {
  Open();
  ASSERT_NO_FATAL_FAILURE(EnterVerification(QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("1.5")));
  Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  double needed = 0;
  std::memcpy(&needed, spr::CurrentSpring.Engine1056, sizeof needed);
  ASSERT_GT(needed, 1.5) << messages.shown[0].text;
  EXPECT_EQ(messages.shown[0].text, "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
                                    "Рекомендуется число витков принять больше  " +
                                        spr::FixedTextComma(10, 2, needed) + "\r\nили выбрать другой материал.");
}

TEST_F(RealEngineFlow, EveryEngineCallOfARunCarriesTheSpringKind) {
  Open();
  EnterDesign();
  spr::Input.KindCode = 0;  // a record emptied after the kind was chosen: the engine would refuse it
  Next();
  auto* table = qobject_cast<TfrResulTable*>(Page());
  ASSERT_NE(table, nullptr) << LastText();
  EXPECT_EQ(spr::Input.KindCode, 105);
  Close();
  Open();
  ASSERT_NO_FATAL_FAILURE(EnterVerification(QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("12")));
  Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  spr::Input.KindCode = 0;
  messages.answers = {spr::MessageAnswer::No};
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].buttons, spr::MessageButtons::YesNo) << LastText();
}

TEST_F(RealEngineFlow, SavedInputDataLoadAgainThroughTheKindPage) {
  Open();
  EnterDesign();
  Next();
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr) << LastText();
  const spr::SpringResult designed = spr::CurrentSpring;
  const std::string file = folder + "saved design.dat_crs";
  spr::fnSaveUse(spr::CurrentSpring, spr::CalcKind, file);
  ASSERT_TRUE(std::filesystem::exists(file));
  CloseButton();
  CloseButton();
  Close();

  Open();
  dialogs.answers.push_back(file);
  Click("sbnCalcLoad");
  auto* klass = qobject_cast<TfrSpringKlass*>(Page());
  ASSERT_NE(klass, nullptr) << LastText();
  EXPECT_EQ(spr::CalcKind, spr::kCalcDesign);
  EXPECT_EQ(spr::ReadNumber(klass->EditDiam1->text().toStdString()), designed.OuterDiameter);
  EXPECT_EQ(klass->EditKlass->text().toInt(), designed.SpringClass);
  Next();
  auto* projekt = qobject_cast<TfrProjekt*>(Page());
  ASSERT_NE(projekt, nullptr) << LastText();
  EXPECT_EQ(spr::ReadNumber(projekt->EditF2->text().toStdString()), 900);
  Next();
  EXPECT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr) << LastText();
  Close();

  // The next runs start from the defaults again and the engine takes their input.
  Open();
  EnterDesign();
  Next();
  EXPECT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr) << LastText();
  EXPECT_TRUE(messages.shown.empty()) << LastText();
  Close();
  Open();
  ASSERT_NO_FATAL_FAILURE(EnterVerification(QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("12")));
  Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  messages.answers = {spr::MessageAnswer::No};
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].buttons, spr::MessageButtons::YesNo) << LastText();
}

TEST_F(RealEngineFlow, APlacedSpringOpensWithItsDataRebuilt) {
  Open();
  EnterDesign();
  Next();
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr) << LastText();
  spr::MacroBlock block{};
  std::memcpy(&block.Spring, &spr::CurrentSpring, sizeof block.Spring);
  CloseButton();
  CloseButton();
  Close();

  spr::MacroBlock& placed = PlacedBlock();
  placed = block;
  spr::CurrentSpring = spr::SpringResult{};
  const spr::entry::HostOperations host = PlacedSpringHost();
  bool checked = false;
  QTimer::singleShot(0, [&] {
    TfrMaster* form = TfrMaster::instance();
    ASSERT_NE(form, nullptr);
    EXPECT_DOUBLE_EQ(spr::Input.OuterDiameter, placed.Spring.OuterDiameter);
    EXPECT_EQ(spr::Input.SpringClass, placed.Spring.SpringClass);
    auto* kind = qobject_cast<TfrCreate*>(form->flags.CurrentPage.data());
    ASSERT_NE(kind, nullptr);
    QTest::mouseClick(kind->sbnCalcReport, Qt::LeftButton);
    Settle();
    EXPECT_NE(qobject_cast<TfrViewCalc*>(form->flags.CurrentPage.data()), nullptr);
    EXPECT_GT(form->frReportCRS->Prepared().PageCount(), 0);
    Grab(form, "real_edit_report");
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);  // back to the kind page
    Settle();
    kind = qobject_cast<TfrCreate*>(form->flags.CurrentPage.data());
    ASSERT_NE(kind, nullptr);
    QTest::mouseClick(kind->sbnCalcProjekt, Qt::LeftButton);
    Settle();
    auto* klass = qobject_cast<TfrSpringKlass*>(form->flags.CurrentPage.data());
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(spr::ReadNumber(klass->EditDiam1->text().toStdString()), placed.Spring.OuterDiameter);
    checked = true;
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
  spr::entry::EntryProcedure(spr::entry::kEntryCommand, host);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(messages.shown.empty()) << LastText();
  EXPECT_EQ(std::memcmp(&spr::CurrentSpring, &placed.Spring, sizeof spr::CurrentSpring), 0);
}

TEST_F(RealEngineFlow, APlacedVerificationSpringOpensInAFreshlyLoadedLibrary) {
  Open();
  ASSERT_NO_FATAL_FAILURE(EnterVerification(QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("12")));
  messages.answers = {spr::MessageAnswer::Yes};
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr) << LastText();
  spr::MacroBlock& placed = PlacedBlock();
  placed = spr::MacroBlock{};
  std::memcpy(&placed.Spring, &spr::CurrentSpring, sizeof placed.Spring);
  CloseButton();
  CloseButton();
  Close();

  // The host loads the library anew and edits the spring: no calculation kind is known yet.
  spr::ResetLibraryState();
  WizardState() = WizardFlags{};
  messages.shown.clear();
  const spr::entry::HostOperations host = PlacedSpringHost();
  bool checked = false;
  QTimer::singleShot(0, [&] {
    TfrMaster* form = TfrMaster::instance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(spr::CalcKind, spr::kCalcVerify);
    EXPECT_EQ(spr::Input.CalcKindCopy, spr::kCalcVerify);
    EXPECT_DOUBLE_EQ(spr::Input.WireDiameter, 2);
    auto* kind = qobject_cast<TfrCreate*>(form->flags.CurrentPage.data());
    ASSERT_NE(kind, nullptr);
    QTest::mouseClick(kind->sbnCalcReport, Qt::LeftButton);
    Settle();
    EXPECT_EQ(form->HelpTopicName(), QStringLiteral("Hlp_SpringRolVerify_View"));
    EXPECT_GT(form->frReportCRS->Prepared().PageCount(), 0);
    checked = true;
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    Settle();
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
  spr::entry::EntryProcedure(spr::entry::kEntryCommand, host);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(messages.shown.empty()) << LastText();
}

}  // namespace
}  // namespace wizard_test
