// The Material page. The catalogue is reached through the component "Materials.BOSimpleProvider"; its
// answer goes into the library-wide catalogue record, and from there, converted to kg/m3 and MPa, into
// the page's edits, whose change handlers keep `Input` in step with what the page shows.
#include "TfrMaterial.h"

#include "DictionaryTranslator.h"

#include "MaterialPlausibility.h"
#include "NumericKeyFilter.h"
#include "PageTools.h"
#include "TMathLabel.h"
#include "WizardShell.h"
#include "WizardHelp.h"

#include "library_state.h"
#include "message_service.h"
#include "registry.h"
#include "text_functions.h"
#include "translation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace spr {

CatalogueMaterial sMateril;
std::string SteelMark;

namespace {

// The provider the page holds: kept after a cancelled selection for the next query, released after one
// that ran to its end.
materials::ProviderPtr& HeldProvider() {
  static materials::ProviderPtr provider;
  return provider;
}

// The catalogue writes its units in its own (Russian) words whatever the interface language is, so a unit
// counts in its written form as well as in its translation ("МПа" is also a caption of this page, and an
// English interface shows it as "MPa").
bool SameUnit(const std::string& unit, const char* known) { return unit == known || unit == Translate(known); }

}  // namespace

std::optional<double> DensityInKgPerM3(double value, const std::string& unit) {
  if (SameUnit(unit, "кг/куб.м")) return value;
  if (SameUnit(unit, "кг/куб.дм")) return value * 1000;
  if (SameUnit(unit, "кг/куб.cм")) return value * 1000000;  // the catalogue writes it with a Latin c
  if (SameUnit(unit, "г/куб.см")) return value * 1000;
  return std::nullopt;
}

std::optional<double> StressInMPa(double value, const std::string& unit) {
  if (SameUnit(unit, "Па")) return value / 1000000;
  if (SameUnit(unit, "МПа")) return value;
  return std::nullopt;
}

bool IsSteelName(const std::string& displayName) {
  const std::string steel = Translate("Сталь");
  const std::string st = Translate("Ст");
  return (!steel.empty() && displayName.find(steel) != std::string::npos) ||
         (!st.empty() && displayName.find(st) != std::string::npos);
}

void ResetMaterialCatalogue() {
  sMateril = CatalogueMaterial{};
  SteelMark.clear();
  HeldProvider().reset();
}

}  // namespace spr

namespace {

using spr::wizard::Caption;

// The class page hands over "Другой материал" untranslated; a translated form stands for it as well.
bool IsPlaceholder(const std::string& name) {
  return name == "Другой материал" || name == spr::Translate("Другой материал");
}

constexpr int kHelpContext = 310;
constexpr int kNameLength = 10;    // characters the user may type into the name
constexpr int kNumberLength = 7;   // from this length on only Backspace passes
constexpr int kRatioDecimals = 4;  // Poisson's ratio as the page shows it on opening

// Limits what the user types to `max` characters but lets a longer name set by the page (a catalogue
// name) stand and be shortened: a change is refused only when it makes a text longer than both.
class TypedLengthValidator : public QValidator {
 public:
  TypedLengthValidator(QLineEdit* edit, int max) : QValidator(edit), max_(max) {
    // The edit's text already holds the proposed change while it is validated, so the length it had
    // before is kept here.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { length_ = text.size(); });
  }
  State validate(QString& input, int&) const override {
    return input.size() <= max_ || input.size() <= length_ ? Acceptable : Invalid;
  }

 private:
  qsizetype max_;
  qsizetype length_ = 0;
};

// The provider's failures become errors with the provider's own reason.
void Check(const materials::IBOSimpleProvider& provider, std::int32_t status) {
  if (status != materials::Ok) throw std::runtime_error(provider.ErrorText());
}

// The general floating-point text with a point, the separator the key filter leaves in every edit.
QString EditText(double x) { return QString::fromStdString(spr::GeneralText(x, '.')); }

// At most `decimals` decimals, trailing zeros dropped (0.3121 for 0.31210191..., 0.3 for 0.3): a ratio
// computed as E/(2G) - 1 shown whole would not fit its edit. Input keeps the full value.
QString ShortText(int decimals, double x) {
  const double scale = std::pow(10.0, decimals);
  return EditText(std::round(x * scale) / scale);
}

QString RoundedText(int decimals, double x) { return QString::fromStdString(spr::FixedTextPoint(0, decimals, x)); }

QLabel* SymbolLabel(QWidget* parent, const char* name, char32_t symbol) {
  // The letter of the Symbol font's code as its Unicode character, drawn in the page's own face (see
  // TMathLabel::MakeFont for why not in a face called "Symbol").
  auto* label = new QLabel(QString::fromUcs4(&symbol, 1), parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

TfrMaterial::TfrMaterial(QWidget* parent) : TfrBaseFrame(parent) {
  setObjectName(QStringLiteral("TfrMaterial"));
  auto* grid = new QGridLayout(Body);
  grid->setContentsMargins(16, 14, 16, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(9);

  lblNameMaterial = spr::wizard::MakeLabel(Body, "lblNameMaterial", "Наименование материала");
  edtNameMaterial = new QLineEdit(Body);
  edtNameMaterial->setObjectName(QStringLiteral("edtNameMaterial"));
  edtNameMaterial->setValidator(new TypedLengthValidator(edtNameMaterial, kNameLength));
  cxButton1 = new QToolButton(Body);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cxButton1->setToolTip(Caption("Загрузить \"ВЕРЕСК Материалы и сортаменты\""));

  // The row shows and keeps E, the modulus a torsion spring's rate and bending stress are computed with.
  lblFactorGE = spr::wizard::MakeLabel(Body, "lblFactorGE", "Модуль упругости");
  lblSymbolGE = new QLabel(QStringLiteral("E"), Body);
  lblSymbolGE->setObjectName(QStringLiteral("lblSymbolGE"));
  QFont bold = lblSymbolGE->font();
  bold.setBold(true);
  lblSymbolGE->setFont(bold);
  edtFactorGE = spr::wizard::MakeNumericEdit(Body, "edtFactorGE", kNumberLength);
  lblUnitGE = spr::wizard::MakeLabel(Body, "lblUnitGE", "МПа");

  lblRo = spr::wizard::MakeLabel(Body, "lblRo", "Плотность материала");
  lblSymbolRo = SymbolLabel(Body, "lblSymbolRo", TMathLabel::SymbolChar('r'));
  edtRo = spr::wizard::MakeNumericEdit(Body, "edtRo", kNumberLength);
  MathLabel1 = new TMathLabel(Body);
  MathLabel1->setObjectName(QStringLiteral("MathLabel1"));
  MathLabel1->SetCaption(Caption("кг/м^3"));
  // Drawn from the bottom of a label as high as the raised 3 needs, so that the 3 is not cut off at the top.
  MathLabel1->SetAlignV(TMathLabel::taDownJustifyV);
  MathLabel1->setFixedSize(MathLabel1->sizeHint());

  // A torsion spring's wire is stressed in bending: the limit is the permissible bending stress.
  lblPowerTG = spr::wizard::MakeLabel(Body, "lblPowerTG", "Допускаемое напряжение при изгибе");
  lblSymbolTG = SymbolLabel(Body, "lblSymbolTG", TMathLabel::SymbolChar('s'));
  edtPowerTG = spr::wizard::MakeNumericEdit(Body, "edtPowerTG", kNumberLength);
  lblUnitTG = spr::wizard::MakeLabel(Body, "lblUnitTG", "МПа");

  lblFactorMu = spr::wizard::MakeLabel(Body, "lblFactorMu", "Коэффициент Пуассона");
  lblSymbolMu = SymbolLabel(Body, "lblSymbolMu", TMathLabel::SymbolChar('m'));
  edtFactorMu = spr::wizard::MakeNumericEdit(Body, "edtFactorMu", kNumberLength);

  lblMaterialID = new QLabel(Body);
  lblMaterialID->setObjectName(QStringLiteral("lblMaterialID"));
  lblMaterialID->hide();
  btnApply = new QPushButton(Body);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setToolTip(Caption("Применить материал"));
  btnApply->hide();
  btnRefuse = new QPushButton(Body);
  btnRefuse->setObjectName(QStringLiteral("btnRefuse"));
  btnRefuse->setToolTip(Caption("Отказаться"));
  btnRefuse->hide();
  rgMethod = new QGroupBox(Body);
  rgMethod->setObjectName(QStringLiteral("rgMethod"));
  auto* methodLayout = new QVBoxLayout(rgMethod);
  methodLayout->addWidget(new QRadioButton(QStringLiteral("...GetObject"), rgMethod));
  auto* executeRequest = new QRadioButton(QStringLiteral("...ExecuteRequest"), rgMethod);
  executeRequest->setChecked(true);
  methodLayout->addWidget(executeRequest);
  rgMethod->hide();
  Res = new QPlainTextEdit(Body);
  Res->setObjectName(QStringLiteral("Res"));
  Res->hide();

  for (QLineEdit* edit : {edtFactorGE, edtRo, edtPowerTG, edtFactorMu}) edit->setFixedWidth(120);
  edtNameMaterial->setFixedWidth(160);  // catalogue names are longer than what may be typed
  for (QWidget* w : {static_cast<QWidget*>(edtNameMaterial), static_cast<QWidget*>(cxButton1),
                     static_cast<QWidget*>(edtFactorGE), static_cast<QWidget*>(edtRo),
                     static_cast<QWidget*>(edtPowerTG), static_cast<QWidget*>(edtFactorMu)})
    spr::wizard::SetHelpContext(w, kHelpContext);

  grid->addWidget(lblNameMaterial, 0, 0);
  grid->addWidget(edtNameMaterial, 0, 1, 1, 2, Qt::AlignRight);
  grid->addWidget(cxButton1, 0, 3, Qt::AlignLeft);
  grid->addWidget(lblFactorGE, 1, 0);
  grid->addWidget(lblSymbolGE, 1, 1, Qt::AlignRight);
  grid->addWidget(edtFactorGE, 1, 2);
  grid->addWidget(lblUnitGE, 1, 3);
  grid->addWidget(lblRo, 2, 0);
  grid->addWidget(lblSymbolRo, 2, 1, Qt::AlignRight);
  grid->addWidget(edtRo, 2, 2);
  grid->addWidget(MathLabel1, 2, 3, Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(lblPowerTG, 3, 0);
  grid->addWidget(lblSymbolTG, 3, 1, Qt::AlignRight);
  grid->addWidget(edtPowerTG, 3, 2);
  grid->addWidget(lblUnitTG, 3, 3);
  grid->addWidget(lblFactorMu, 4, 0);
  grid->addWidget(lblSymbolMu, 4, 1, Qt::AlignRight);
  grid->addWidget(edtFactorMu, 4, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnMinimumWidth(3, 48);
  grid->setRowStretch(5, 1);

  connect(edtNameMaterial, &QLineEdit::textChanged, this, &TfrMaterial::edtNameMaterialPropertiesChange);
  connect(edtRo, &QLineEdit::textChanged, this, &TfrMaterial::edtPlonostPropertiesChange);
  connect(edtPowerTG, &QLineEdit::textChanged, this, &TfrMaterial::edtPowerTGPropertiesChange);
  connect(edtFactorGE, &QLineEdit::textChanged, this, &TfrMaterial::edtFactorGEPropertiesChange);
  connect(edtFactorMu, &QLineEdit::textChanged, this, &TfrMaterial::edtFactorMuPropertiesChange);
  connect(cxButton1, &QToolButton::clicked, this, &TfrMaterial::cxButton1Click);
}

TfrMaterial::~TfrMaterial() = default;

void TfrMaterial::SetNextEnabled(bool enabled) {
  if (WizardShell* shell = Shell()) shell->SetNextEnabled(enabled);
}

void TfrMaterial::SetBusy(bool busy) {
  if (WizardShell* shell = Shell()) shell->SetBusy(busy);
}

void TfrMaterial::prMaterialCreate(QObject*) {
  const spr::SpringInput& in = spr::Input;
  {
    // The record is shown as it stands; a text round trip must not alter the values it holds.
    const QSignalBlocker b1(edtFactorGE), b2(edtRo), b3(edtPowerTG), b4(edtFactorMu);
    edtFactorGE->setText(EditText(in.ElasticModulus));
    edtRo->setText(EditText(in.Density));
    edtPowerTG->setText(EditText(in.AllowStress));
    edtFactorMu->setText(ShortText(kRatioDecimals, in.PoissonRatio));
  }
  ShowBeginnings();
  lblMaterialID->setText(QString::fromStdString(in.MaterialId.text()));
  const std::string name = in.MaterialName.text();
  if (IsPlaceholder(name)) {
    const QSignalBlocker blocker(edtNameMaterial);
    edtNameMaterial->clear();
    SetNextEnabled(false);
  } else {
    edtNameMaterial->setText(QString::fromStdString(name));
    edtNameMaterial->setCursorPosition(0);
    edtNameMaterialPropertiesChange();
  }
}

// Next needs a name of the material's own, a density, an allowable stress and a modulus of elasticity
// above 0: the same rule after every change, so a density typed before the name cannot open the way with
// the placeholder "Другой материал" still standing as the name.
void TfrMaterial::UpdateNext() {
  const spr::SpringInput& in = spr::Input;
  const std::string name = in.MaterialName.text();
  const bool named = !IsPlaceholder(name) && !spr::RemoveBlanks(name).empty();
  SetNextEnabled(named && in.Density > 0 && in.AllowStress > 0 && in.ElasticModulus > 0);
}

void TfrMaterial::edtNameMaterialPropertiesChange() {
  // A name the engineer types is another material than the catalogue's: its rows no longer rate the wires.
  if (edtNameMaterial->isModified()) spr::Input.MaterialId = spr::ShortString{};
  spr::Input.MaterialName.assign(edtNameMaterial->text().toStdString());
  UpdateNext();
}

void TfrMaterial::edtPlonostPropertiesChange() {
  spr::Input.Density = spr::wizard::ReadEdit(edtRo->text());
  UpdateNext();
}

void TfrMaterial::edtPowerTGPropertiesChange() {
  // A permissible stress the engineer types is the engineer's: the engine no longer rates the wires with the
  // catalogue material's strength by diameter.
  if (edtPowerTG->isModified()) spr::Input.MaterialId = spr::ShortString{};
  spr::Input.AllowStress = spr::wizard::ReadEdit(edtPowerTG->text());
  UpdateNext();
}

void TfrMaterial::edtFactorGEPropertiesChange() {
  spr::Input.ElasticModulus = spr::wizard::ReadEdit(edtFactorGE->text());
  UpdateNext();
}

void TfrMaterial::edtFactorMuPropertiesChange() {
  spr::Input.PoissonRatio = spr::wizard::ReadEdit(edtFactorMu->text());
}

bool TfrMaterial::ConfirmPlausibleValues() {
  const auto values = spr::wizard::ImplausibleMaterialValues(spr::Input);
  if (values.empty()) return true;
  const spr::MessageAnswer answer = spr::ShowMessage(spr::wizard::ImplausibleValuesQuestion(values),
                                                     spr::MessageIcon::Exclamation, spr::MessageButtons::YesNo);
  if (answer == spr::MessageAnswer::Yes) return true;
  // The first doubtful value is where the engineer goes on.
  QLineEdit* edit = edtPowerTG;
  switch (values.front().field) {
    case spr::wizard::MaterialField::ElasticModulus: edit = edtFactorGE; break;
    case spr::wizard::MaterialField::Density: edit = edtRo; break;
    case spr::wizard::MaterialField::AllowStress: edit = edtPowerTG; break;
    case spr::wizard::MaterialField::PoissonRatio: edit = edtFactorMu; break;
  }
  // After the shell has finished with its Next button, which gives the focus to Close.
  QTimer::singleShot(0, edit, [edit] {
    edit->setFocus();
    edit->selectAll();
  });
  return false;
}

void TfrMaterial::cxButton1Click() {
  if (queryRunning_) return;
  queryRunning_ = true;  // from the start: the selection dialog runs a nested event loop
  SetBusy(true);
  materials::ProviderPtr& provider = spr::HeldProvider();
  try {
    std::string reason;
    if (!provider) provider = materials::CreateProvider(spr::LibraryFolder, materials::kProviderProgId, &reason);
    if (!provider) {
      // A missing or damaged catalogue says so, with the file and what is wrong with it.
      queryRunning_ = false;
      SetBusy(false);
      spr::ShowMessage(spr::Translate("Каталог материалов недоступен.") + "\r\n" + reason,
                       spr::MessageIcon::Exclamation);
      return;
    }
    std::string selection;
    std::int16_t accepted = 0;
    {
      // The catalogue's dialog speaks the library's language while it is open.
      const spr::ui::ScopedDictionaryTranslator dictionary;
      Check(*provider, provider->SelectDialog(-1, window(), selection, accepted));
    }
    if (!accepted) {
      // The provider stays for the next query; the animation does not outlive the dialog.
      queryRunning_ = false;
      SetBusy(false);
      return;
    }
    std::string classId, objectId;
    Check(*provider, provider->SplitSelection(selection, classId, objectId));
    lbLocationsInfo(*provider, classId, objectId);
    ReadProperties(*provider, classId, objectId);

    if (spr::SteelMark.empty()) {
      spr::ShowMessage(spr::Translate("Данный материал не является сталью.") + "\r\n" +
                           spr::Translate("Выберите материал заново."),
                       spr::MessageIcon::Exclamation);
    } else {
      FillFromCatalogue();
      edtNameMaterialPropertiesChange();
    }
  } catch (const std::exception& e) {
    // A failing catalogue ends the query like a finished one: the page stays usable and says why.
    spr::ShowMessage(spr::Translate("Каталог материалов не выполнил запрос.") + "\r\n" + e.what(),
                     spr::MessageIcon::Exclamation);
  }
  queryRunning_ = false;
  provider.reset();
  SetBusy(false);
}

void TfrMaterial::lbLocationsInfo(materials::IBOSimpleProvider& provider, const std::string& classId,
                                  const std::string& objectId) {
  materials::Request request;
  request.name = "properties";
  request.parts = {{"Action", "get"}, {"ClassID", classId}, {"ObjectID", objectId}, {"Properties", ""}};
  std::vector<materials::CatalogueObject> answer;
  Check(provider, provider.ExecuteRequest(request, answer));
  // The mark belongs to this selection only; an earlier steel must not let a non-steel through.
  spr::SteelMark.clear();
  WalkDescription(answer);
}

void TfrMaterial::WalkDescription(const std::vector<materials::CatalogueObject>& objects) {
  for (const materials::CatalogueObject& object : objects) {
    spr::sMateril.Name = object.displayName;
    spr::sMateril.ObjectId = object.id;
    if (spr::IsSteelName(object.displayName)) spr::SteelMark = object.displayName;
    WalkDescription(object.subObjects);
  }
}

void TfrMaterial::ReadProperties(materials::IBOSimpleProvider& provider, const std::string& classId,
                                 const std::string& objectId) {
  std::vector<materials::CatalogueObject> answer;
  Check(provider, provider.GetObject(classId, objectId, 7, answer));
  // Every selection starts from nothing: a property this material lacks must not show another's value.
  spr::CatalogueMaterial& m = spr::sMateril;
  m.Density = m.ElasticModulus = m.ShearModulus = m.PoissonRatio = m.AllowStress = m.Value1 = m.Value2 = 0;
  m.DensityUnit.clear();
  m.ElasticModulusUnit.clear();
  m.ShearModulusUnit.clear();
  m.AllowStressUnit.clear();
  m.Value1Unit.clear();
  m.Value2Unit.clear();
  if (answer.empty()) return;
  const materials::ObjectCollection* properties = answer.front().collection("Properties");
  if (!properties) return;
  for (auto it = properties->items.rbegin(); it != properties->items.rend(); ++it) {
    const std::string* id = it->attribute("PropName");
    const std::string* value = it->attribute("Value");
    const std::string* unitText = it->attribute("Unit");
    if (!id || !value) continue;
    const std::string unit = unitText ? *unitText : std::string();
    const auto take = [&](double& field, std::string& fieldUnit) {
      field = spr::ReadNumber(*value);
      fieldUnit = unit;
    };
    if (*id == spr::kPropDensity) take(m.Density, m.DensityUnit);
    else if (*id == spr::kPropElasticModulus) take(m.ElasticModulus, m.ElasticModulusUnit);
    else if (*id == spr::kPropShearModulus) take(m.ShearModulus, m.ShearModulusUnit);
    else if (*id == spr::kPropAllowStress) take(m.AllowStress, m.AllowStressUnit);
    else if (*id == spr::kPropValue1) take(m.Value1, m.Value1Unit);
    else if (*id == spr::kPropValue2) take(m.Value2, m.Value2Unit);
  }
}

void TfrMaterial::FillFromCatalogue() {
  spr::CatalogueMaterial& m = spr::sMateril;
  for (QLineEdit* edit : {edtNameMaterial, edtFactorGE, edtRo, edtPowerTG, edtFactorMu}) edit->clear();
  lblMaterialID->clear();

  edtNameMaterial->setText(QString::fromStdString(m.Name));
  if (!m.DensityUnit.empty())
    if (const auto density = spr::DensityInKgPerM3(m.Density, m.DensityUnit)) edtRo->setText(EditText(*density));
  std::optional<double> e, g;
  if (!m.ElasticModulusUnit.empty()) e = spr::StressInMPa(m.ElasticModulus, m.ElasticModulusUnit);
  if (!m.ShearModulusUnit.empty()) g = spr::StressInMPa(m.ShearModulus, m.ShearModulusUnit);
  if (e) edtFactorGE->setText(EditText(*e));
  if (!m.AllowStressUnit.empty())
    if (const auto stress = spr::StressInMPa(m.AllowStress, m.AllowStressUnit)) edtPowerTG->setText(EditText(*stress));

  // Poisson's ratio from E and G, both in MPa, so that moduli given in different units still agree.
  if (m.PoissonRatio <= 0.00001 && e && g && *e > 0.0001 && *g > 0.0001) {
    m.PoissonRatio = *e / (2 * *g) - 1;
    if (m.PoissonRatio <= 0.00001) m.PoissonRatio = 0;
  }
  {
    // Shown rounded; the calculation takes the catalogue's value.
    const QSignalBlocker blocker(edtFactorMu);
    edtFactorMu->setText(RoundedText(3, m.PoissonRatio));
  }
  spr::Input.PoissonRatio = m.PoissonRatio;
  // The shear modulus is not shown, but the calculation should use the chosen material's.
  if (g && *g > 0.0001) spr::Input.ShearModulus = *g;
  lblMaterialID->setText(QString::fromStdString(m.ObjectId));
  // The engine reads the material's strength by diameter from the catalogue by this identifier.
  spr::Input.MaterialId.assign(m.ObjectId);
  ShowBeginnings();
}

void TfrMaterial::ShowBeginnings() {
  // A long text set by the page shows its beginning, as typed ones do.
  for (QLineEdit* edit : {edtNameMaterial, edtFactorGE, edtRo, edtPowerTG, edtFactorMu}) edit->setCursorPosition(0);
}
