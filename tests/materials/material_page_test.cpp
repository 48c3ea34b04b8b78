// The Material page in the real wizard form: opened from the spring class page with "Другой материал",
// driven by objectName, with the catalogue's selection scripted.
#include "MaterialPlausibility.h"
#include "TMathLabel.h"
#include "TfrMaster.h"
#include "TfrMaterial.h"
#include "WizardHelp.h"

#include "catalogue.h"
#include "catalogue_builder.h"
#include "catalogue_provider.h"
#include "library_state.h"
#include "material_fixture.h"
#include "message_service.h"
#include "registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A provider around a real one whose every operation may be made to fail.
class FailingProvider final : public materials::IBOSimpleProvider {
 public:
  explicit FailingProvider(materials::IBOSimpleProvider* inner) : inner_(inner) {}
  std::int32_t SelectDialog(std::int32_t k, void* o, std::string& s, std::int16_t& a) noexcept override {
    return inner_->SelectDialog(k, o, s, a);
  }
  std::int32_t SplitSelection(const std::string& s, std::string& c, std::string& o) noexcept override {
    return inner_->SplitSelection(s, c, o);
  }
  std::int32_t ExecuteRequest(const materials::Request& r,
                              std::vector<materials::CatalogueObject>& a) noexcept override {
    return inner_->ExecuteRequest(r, a);
  }
  std::int32_t GetObject(const std::string&, const std::string&, std::int32_t,
                         std::vector<materials::CatalogueObject>&) noexcept override {
    return materials::CatalogueUnavailable;
  }
  std::string ErrorText() const override { return "database disk image is malformed"; }
  void Release() noexcept override {
    inner_->Release();
    delete this;
  }

 private:
  ~FailingProvider() override = default;
  materials::IBOSimpleProvider* inner_;
};

class MaterialPage : public ::testing::Test {
 protected:
  void SetUp() override {
    spr::ResetLibraryState();
    spr::ResetMaterialCatalogue();
    spr::SetMessageService(&messages_);
    TfrMaster::SetLibraryFolderSource([] { return std::string(SPRING_LIBRARY_FOLDER); });
    UseCatalogue(materials_test::ShippedCatalogue());

    master_ = std::make_unique<TfrMaster>();
    master_->show();
    QApplication::processEvents();
    spr::SetTorsionKind();
    spr::CalcKind = spr::kCalcDesign;
    spr::Input.CalcKindCopy = spr::kCalcDesign;
    master_->CreateSpringKlass(nullptr);
    QApplication::processEvents();
    // "Другой материал" and its button, as the engineer does it.
    auto* combo = master_->findChild<QComboBox*>("ComboBoxMat");
    combo->setCurrentIndex(combo->count() - 1);
    master_->findChild<QToolButton*>("BitBtnOth_Mat")->click();
    QApplication::processEvents();
    page_ = master_->findChild<TfrMaterial*>();
  }

  void TearDown() override {
    master_.reset();
    QApplication::processEvents();
    materials::SetProviderFactory({});
    spr::ResetMaterialCatalogue();
    spr::SetMessageService(nullptr);
  }

  // Providers over `file`; the selection dialog answers with the material named `choice_` (none: cancel).
  void UseCatalogue(const std::string& file) {
    materials::SetProviderFactory([this, file](const std::string&, const std::string& progId) {
      ++created_;
      if (progId != materials::kProviderProgId || failCreation_) return materials::ProviderPtr();
      auto* provider = new materials::CatalogueProvider(std::make_shared<const materials::Catalogue>(file));
      provider->SetDialogRunner([this](const materials::Catalogue& catalogue, int kind, QWidget* owner,
                                       std::string& classId, std::string& objectId) {
        ++dialogs_;
        EXPECT_EQ(kind, -1);
        EXPECT_EQ(owner, master_.get());
        busyDuringDialog_ = master_->findChild<QWidget*>("gaBusy")->isVisible();
        for (const auto& m : catalogue.Materials({}, {}))
          if (m.name == choice_) {
            classId = m.classId;
            objectId = m.id;
            return true;
          }
        return false;
      });
      if (failReads_) return materials::ProviderPtr(new FailingProvider(provider));
      return materials::ProviderPtr(provider);
    });
  }

  QLineEdit* Edit(const char* name) const { return page_->findChild<QLineEdit*>(name); }
  QPushButton* Button(const char* name) const { return master_->findChild<QPushButton*>(name); }
  bool NextEnabled() const { return Button("sbnbNext")->isEnabled(); }
  bool Busy() const { return master_->findChild<QWidget*>("gaBusy")->isVisible(); }
  void Choose(const std::string& material) {
    choice_ = material;
    QTest::mouseClick(page_->findChild<QToolButton*>("cxButton1"), Qt::LeftButton);
  }
  // Typing key by key; Cyrillic letters too (QTest::keyClicks knows ASCII keys only).
  static void Type(QLineEdit* edit, const QString& text) {
    for (const QChar ch : text) {
      if (ch.unicode() < 0x80)
        QTest::keyClick(edit, ch.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    Type(edit, text);
  }

  spr::RecordingMessageService messages_;
  std::unique_ptr<TfrMaster> master_;
  TfrMaterial* page_ = nullptr;
  std::string choice_;
  int created_ = 0;
  int dialogs_ = 0;
  bool busyDuringDialog_ = false;
  bool failCreation_ = false;
  bool failReads_ = false;
};

TEST_F(MaterialPage, OpensOverTheClassPageWithAnEmptyName) {
  ASSERT_NE(page_, nullptr);
  EXPECT_TRUE(page_->isVisible());
  EXPECT_EQ(master_->flags.StepMaterial, 1);
  EXPECT_TRUE(Edit("edtNameMaterial")->text().isEmpty());
  EXPECT_FALSE(NextEnabled());
  EXPECT_FALSE(Button("sbnbBack")->isEnabled());
  // The class page's defaults are shown: E, density, allowable stress, Poisson's ratio.
  EXPECT_EQ(Edit("edtFactorGE")->text(), "206000");
  EXPECT_EQ(Edit("edtRo")->text(), "8000");
  EXPECT_EQ(Edit("edtPowerTG")->text(), "912");
  // Poisson's ratio E/(2G) - 1 shown short enough for its edit; the record keeps it whole.
  QLineEdit* mu = Edit("edtFactorMu");
  EXPECT_EQ(mu->text(), "0.3121");
  EXPECT_LT(mu->fontMetrics().horizontalAdvance(mu->text()), mu->contentsRect().width() - 4);
  EXPECT_DOUBLE_EQ(spr::Input.PoissonRatio, 206000.0 / (2 * 78500.0) - 1);
  // The rows say what they hold: E, and the bending stress a torsion spring's wire carries.
  const auto text = [this](const char* name) { return page_->findChild<QLabel*>(name)->text(); };
  EXPECT_EQ(text("lblFactorGE"), QStringLiteral("Модуль упругости"));
  EXPECT_EQ(text("lblSymbolGE"), QStringLiteral("E"));
  EXPECT_EQ(text("lblPowerTG"), QStringLiteral("Допускаемое напряжение при изгибе"));
  EXPECT_EQ(text("lblSymbolTG"), QString(QChar(0x03C3)));  // σ, the Symbol font's "s"
  EXPECT_EQ(text("lblSymbolRo"), QString(QChar(0x03C1)));
  EXPECT_EQ(text("lblSymbolMu"), QString(QChar(0x03BC)));
  EXPECT_EQ(page_->findChild<TMathLabel*>("MathLabel1")->Caption(), QStringLiteral("кг/м^3"));
  for (const char* name : {"edtNameMaterial", "edtFactorGE", "edtRo", "edtPowerTG", "edtFactorMu", "cxButton1"})
    EXPECT_EQ(spr::wizard::HelpContext(page_->findChild<QWidget*>(name)), 310) << name;
  materials_test::Grab(master_.get(), "material-page-open");
}

TEST_F(MaterialPage, NextWaitsForNameDensityAndAllowableStress) {
  Retype(Edit("edtRo"), "");
  Retype(Edit("edtPowerTG"), "");
  EXPECT_EQ(spr::Input.Density, 0);
  Retype(Edit("edtRo"), "7,85");  // typed before any name: the placeholder name does not count
  EXPECT_EQ(Edit("edtRo")->text(), "7.85");
  EXPECT_DOUBLE_EQ(spr::Input.Density, 7.85);
  EXPECT_FALSE(NextEnabled());
  Type(Edit("edtNameMaterial"), QStringLiteral("Сталь 20"));
  EXPECT_FALSE(NextEnabled());  // no allowable stress yet
  Type(Edit("edtPowerTG"), "700");
  EXPECT_TRUE(NextEnabled());
  EXPECT_DOUBLE_EQ(spr::Input.AllowStress, 700);
  Retype(Edit("edtNameMaterial"), "   ");
  EXPECT_FALSE(NextEnabled());  // blanks are no name
}

TEST_F(MaterialPage, NextStoresTheNameAndCloseDropsIt) {
  Type(Edit("edtNameMaterial"), QStringLiteral("МояСталь"));
  ASSERT_TRUE(NextEnabled());
  QTest::mouseClick(Button("sbnbNext"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(spr::Input.OtherMaterialName.text(), "МояСталь");
  EXPECT_EQ(master_->flags.StepMaterial, 0);
  EXPECT_EQ(master_->findChild<TfrMaterial*>(), nullptr);
  EXPECT_TRUE(Button("sbnbBack")->isEnabled());

  // Again, and leave with Close: the class page returns, the name typed this time is not stored.
  master_->findChild<QToolButton*>("BitBtnOth_Mat")->click();
  QApplication::processEvents();
  page_ = master_->findChild<TfrMaterial*>();
  ASSERT_NE(page_, nullptr);
  Type(Edit("edtNameMaterial"), QStringLiteral("Другая"));
  QTest::mouseClick(Button("btnCancel"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(master_->findChild<TfrMaterial*>(), nullptr);
  EXPECT_EQ(spr::Input.OtherMaterialName.text(), "МояСталь");
  EXPECT_EQ(master_->flags.StepMaterial, 0);
  EXPECT_TRUE(master_->isVisible());
  EXPECT_TRUE(master_->findChild<QComboBox*>("ComboBoxMat")->isVisible());
}

// A value in another unit (a density in g/cm3, a modulus in GPa) is asked about on Next; No stays on the
// page at the first doubtful field, Yes goes on with the values as typed.
TEST_F(MaterialPage, ImplausibleValuesAreAskedAboutOnNext) {
  Type(Edit("edtNameMaterial"), QStringLiteral("МояСталь"));
  Retype(Edit("edtFactorGE"), "206");
  Retype(Edit("edtRo"), "7,85");
  ASSERT_TRUE(NextEnabled());
  messages_.answers = {spr::MessageAnswer::No};
  QTest::mouseClick(Button("sbnbNext"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text,
            "Внимание!\r\nЗначения вне диапазона пружинных материалов:\r\n"
            "Модуль упругости 206 МПа (ожидается 90000 - 230000 МПа)\r\n"
            "Плотность материала 7,85 кг/м³ (ожидается 4000 - 9500 кг/м³)\r\n"
            "Проверьте единицы измерения.\r\nПродолжить с этими значениями?");
  EXPECT_EQ(messages_.shown[0].buttons, spr::MessageButtons::YesNo);
  EXPECT_EQ(messages_.shown[0].icon, spr::MessageIcon::Exclamation);
  EXPECT_EQ(master_->flags.StepMaterial, 1);
  ASSERT_EQ(master_->findChild<TfrMaterial*>(), page_);
  QApplication::processEvents();
  EXPECT_EQ(master_->focusWidget(), Edit("edtFactorGE"));
  EXPECT_FALSE(Button("sbnbBack")->isEnabled());

  Retype(Edit("edtFactorGE"), "206000");
  messages_.shown.clear();
  messages_.answers = {spr::MessageAnswer::Yes};
  QTest::mouseClick(Button("sbnbNext"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("Плотность материала 7,85"), std::string::npos);
  EXPECT_EQ(messages_.shown[0].text.find("Модуль упругости"), std::string::npos);
  EXPECT_EQ(master_->flags.StepMaterial, 0);
  EXPECT_DOUBLE_EQ(spr::Input.Density, 7.85);  // confirmed, kept as typed
}

// Values of spring materials pass without a question; each field has its own range.
TEST(MaterialPlausibility, RangesOfSpringMaterials) {
  using spr::wizard::MaterialField;
  struct Case {
    const char* what;
    double e, density, stress, mu;
    std::vector<MaterialField> flagged;
  };
  const Case cases[] = {
      {"spring steel", 206000, 7850, 912, 0.3, {}},
      {"titanium alloy", 103000, 4480, 600, 0.33, {}},
      {"copper beryllium", 128000, 8250, 500, 0, {}},  // Poisson's ratio not given
      {"modulus in GPa", 206, 7850, 912, 0.3, {MaterialField::ElasticModulus}},
      {"density in g/cm3", 206000, 7.85, 912, 0.3, {MaterialField::Density}},
      {"stress in Pa", 206000, 7850, 912e6, 0.3, {MaterialField::AllowStress}},
      {"ratio in percent", 206000, 7850, 912, 30, {MaterialField::PoissonRatio}},
      {"all at once", 206, 7.85, 1, 1, {MaterialField::ElasticModulus, MaterialField::Density,
                                        MaterialField::AllowStress, MaterialField::PoissonRatio}},
  };
  for (const Case& c : cases) {
    spr::SpringInput in{};
    in.ElasticModulus = c.e;
    in.Density = c.density;
    in.AllowStress = c.stress;
    in.PoissonRatio = c.mu;
    std::vector<MaterialField> flagged;
    for (const auto& v : spr::wizard::ImplausibleMaterialValues(in)) flagged.push_back(v.field);
    EXPECT_EQ(flagged, c.flagged) << c.what;
  }
}

TEST_F(MaterialPage, KeyFiltersOfNameAndNumbers) {
  Type(Edit("edtNameMaterial"), "ABCDEFGHIJKLMN");
  EXPECT_EQ(Edit("edtNameMaterial")->text(), "ABCDEFGHIJ");  // 10 characters typed at most
  Edit("edtNameMaterial")->setText("EN 10270-1 SH");          // a longer name set by the page stands
  Edit("edtNameMaterial")->end(false);
  QTest::keyClick(Edit("edtNameMaterial"), Qt::Key_Backspace);  // and may be shortened
  EXPECT_EQ(Edit("edtNameMaterial")->text(), "EN 10270-1 S");
  QTest::keyClick(Edit("edtNameMaterial"), 'X');
  EXPECT_EQ(Edit("edtNameMaterial")->text(), "EN 10270-1 S");
  Retype(Edit("edtRo"), "12a3,4.5678");
  EXPECT_EQ(Edit("edtRo")->text(), "123.456");  // letters and a second point refused, 7 characters at most
  Retype(Edit("edtFactorMu"), "0,3");
  EXPECT_EQ(Edit("edtFactorMu")->text(), "0.3");
  EXPECT_DOUBLE_EQ(spr::Input.PoissonRatio, 0.3);
}

TEST_F(MaterialPage, CatalogueSteelFillsThePageInMegapascalsAndKilogramsPerCubicMetre) {
  Choose("EN 10270-3 1.4310");
  EXPECT_TRUE(busyDuringDialog_);
  EXPECT_FALSE(Busy());
  EXPECT_FALSE(page_->QueryRunning());
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(Edit("edtNameMaterial")->text(), "EN 10270-3 1.4310");  // a catalogue name may be longer than 10
  EXPECT_EQ(Edit("edtRo")->text(), "7900");        // 7.9 кг/куб.дм
  EXPECT_EQ(Edit("edtFactorGE")->text(), "185000");
  EXPECT_EQ(Edit("edtPowerTG")->text(), "1190");   // 0.7 Rm at 2 mm
  EXPECT_EQ(Edit("edtFactorMu")->text(), "0.321");  // 185000 / (2 * 70000) - 1
  EXPECT_FALSE(page_->findChild<QLabel*>("lblMaterialID")->text().isEmpty());
  EXPECT_EQ(spr::Input.MaterialName.text(), "EN 10270-3 1.4310");
  EXPECT_DOUBLE_EQ(spr::Input.Density, 7900);
  EXPECT_DOUBLE_EQ(spr::Input.AllowStress, 1190);
  EXPECT_DOUBLE_EQ(spr::Input.ElasticModulus, 185000);
  EXPECT_DOUBLE_EQ(spr::Input.ShearModulus, 70000);
  EXPECT_DOUBLE_EQ(spr::Input.PoissonRatio, 185000.0 / (2 * 70000.0) - 1);  // the value, not the text
  EXPECT_TRUE(NextEnabled());
  EXPECT_EQ(spr::sMateril.DensityUnit, "кг/куб.дм");
  materials_test::Grab(master_.get(), "material-page-catalogue");

  // Wire kept in grams per cubic centimetre and pascals.
  Choose("Проволока Б-2");
  EXPECT_EQ(Edit("edtRo")->text(), "7850");
  EXPECT_EQ(Edit("edtFactorGE")->text(), "206000");
  EXPECT_EQ(Edit("edtFactorMu")->text(), "0.312");
  EXPECT_EQ(created_, 2);  // a finished query releases its provider
}

// The chosen material's identifier goes to the engine, which rates each wire with the catalogue's strength
// by diameter; a permissible stress the engineer types instead is the engineer's, and the identifier goes.
TEST_F(MaterialPage, CatalogueChoiceNamesTheMaterialUntilTheEngineerTypesAStress) {
  Choose("EN 10270-1 SM");
  EXPECT_EQ(spr::Input.MaterialId.text(), "V5F20DFB699A7BFE370F335C3FC521EA9");
  Retype(Edit("edtRo"), "7800");
  EXPECT_EQ(spr::Input.MaterialId.text(), "V5F20DFB699A7BFE370F335C3FC521EA9");
  Retype(Edit("edtPowerTG"), "900");
  EXPECT_TRUE(spr::Input.MaterialId.text().empty());
  EXPECT_DOUBLE_EQ(spr::Input.AllowStress, 900);
  // Another name typed is another material: the catalogue's rows no longer rate it.
  Choose("EN 10270-1 SM");
  EXPECT_EQ(spr::Input.MaterialId.text(), "V5F20DFB699A7BFE370F335C3FC521EA9");
  Retype(Edit("edtNameMaterial"), "Своя");
  EXPECT_TRUE(spr::Input.MaterialId.text().empty());
  Choose("EN 10270-3 1.4310");  // a later choice names its own
  EXPECT_EQ(spr::Input.MaterialId.text(), "V88B89FF77830E5799FFD89B704318457");
}

TEST_F(MaterialPage, NonSteelIsRefusedAndChangesNothing) {
  Type(Edit("edtNameMaterial"), QStringLiteral("Своя"));
  Choose("EN 10270-1 SH");  // a steel first: its mark must not carry over
  const spr::SpringInput before = spr::Input;
  Choose("БрБ2");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "Данный материал не является сталью.\r\nВыберите материал заново.");
  EXPECT_EQ(messages_.shown[0].icon, spr::MessageIcon::Exclamation);
  EXPECT_EQ(messages_.shown[0].caption, "TORVAL-SPRING");
  EXPECT_EQ(Edit("edtNameMaterial")->text(), "EN 10270-1 SH");
  EXPECT_EQ(std::memcmp(&before, &spr::Input, sizeof before), 0);
  EXPECT_FALSE(Busy());
}

TEST_F(MaterialPage, CancelledSelectionKeepsTheProviderAndThePage) {
  Choose("");  // the dialog is cancelled
  EXPECT_EQ(dialogs_, 1);
  EXPECT_FALSE(Busy());
  EXPECT_FALSE(page_->QueryRunning());
  EXPECT_TRUE(Edit("edtNameMaterial")->text().isEmpty());
  Choose("60С2А");
  EXPECT_EQ(created_, 1);  // the provider of the cancelled query served the next one
  EXPECT_EQ(Edit("edtNameMaterial")->text(), QStringLiteral("60С2А"));
  EXPECT_EQ(Edit("edtPowerTG")->text(), "1099");
}

TEST_F(MaterialPage, ProviderThatCannotBeCreatedSaysSoAndChangesNothing) {
  failCreation_ = true;
  Choose("60С2А");
  EXPECT_EQ(dialogs_, 0);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text.rfind("Каталог материалов недоступен.\r\n", 0), 0u) << messages_.shown[0].text;
  EXPECT_FALSE(Busy());
  EXPECT_TRUE(Edit("edtNameMaterial")->text().isEmpty());
}

TEST_F(MaterialPage, FailingCatalogueIsReportedAndTheButtonStaysUsable) {
  failReads_ = true;
  Choose("60С2А");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("database disk image is malformed"), std::string::npos);
  EXPECT_FALSE(Busy());
  EXPECT_FALSE(page_->QueryRunning());
  failReads_ = false;
  Choose("60С2А");
  EXPECT_EQ(Edit("edtNameMaterial")->text(), QStringLiteral("60С2А"));
}

TEST_F(MaterialPage, MissingPropertiesAndUnknownUnitsLeaveTheirFieldsEmpty) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("odd.db").toStdString();
  materials::BuildCatalogue(std::string(SPRING_TEST_DATA) + "odd_catalogue.sql", file);
  UseCatalogue(file);

  Choose("Опытная 1");  // density in т/куб.м, no E, G in ГПа
  EXPECT_TRUE(Edit("edtRo")->text().isEmpty());
  EXPECT_TRUE(Edit("edtFactorGE")->text().isEmpty());
  EXPECT_EQ(Edit("edtPowerTG")->text(), "900");
  EXPECT_EQ(Edit("edtFactorMu")->text(), "0.000");
  EXPECT_EQ(spr::Input.Density, 0);
  EXPECT_EQ(spr::Input.ElasticModulus, 0);
  EXPECT_DOUBLE_EQ(spr::Input.ShearModulus, 78500);  // a G in an unknown unit is not taken
  EXPECT_FALSE(NextEnabled());

  // The values of the previous material do not show up for properties this one lacks.
  Choose("Опытная 2");  // 0.00785 кг/куб.cм, E 200000 МПа, no G
  EXPECT_EQ(Edit("edtRo")->text(), "7850");
  EXPECT_EQ(Edit("edtFactorGE")->text(), "200000");
  EXPECT_EQ(Edit("edtFactorMu")->text(), "0.000");
  EXPECT_TRUE(NextEnabled());
}

}  // namespace
