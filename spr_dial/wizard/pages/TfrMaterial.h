// The Material page: name, density, allowable stress and the elastic constants of a material that is not in
// the spring class page's list, typed in or taken from the materials catalogue.
#pragma once

#include "TfrBaseFrame.h"

#include <QLineEdit>  // the shell reads edtNameMaterial

#include <optional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TMathLabel;

namespace materials {
class IBOSimpleProvider;
struct CatalogueObject;
}  // namespace materials

namespace spr {

// The last catalogue answer (`sMateril`), kept while the library is loaded. Values are as the catalogue
// gives them, each with its unit text.
struct CatalogueMaterial {
  std::string Name;
  double Density = 0;
  double ElasticModulus = 0;  // E
  double ShearModulus = 0;    // G
  double PoissonRatio = 0;
  double AllowStress = 0;
  double Value1 = 0;  // further values: kept, not shown
  double Value2 = 0;
  std::string DensityUnit, ElasticModulusUnit, ShearModulusUnit, AllowStressUnit, Value1Unit, Value2Unit;
  std::string ObjectId;
};
extern CatalogueMaterial sMateril;
// Non-empty (the matching display name) when the selected catalogue object is a steel.
extern std::string SteelMark;

// Catalogue property identifiers.
inline constexpr const char* kPropDensity = "V8EFB215CDFE4411CB0CE0B5018D5F718";
inline constexpr const char* kPropElasticModulus = "V169107A76E3245DEAB953C856F90481B";
inline constexpr const char* kPropShearModulus = "V707A407D7B224146B4F3FA7597BE77AF";
inline constexpr const char* kPropAllowStress = "VC170468A81F14B25A4302FBAAF685339";
inline constexpr const char* kPropValue1 = "VACB8F874C27A4EF59DF57B05B96175FA";
inline constexpr const char* kPropValue2 = "V3B2E38A900654AFD964A29740EC75C3E";

// Unit conversions of the page (unit texts compared with their translations): density to kg/m3 and
// moduli or stresses to MPa; nullopt for a unit the page does not know.
std::optional<double> DensityInKgPerM3(double value, const std::string& unit);
std::optional<double> StressInMPa(double value, const std::string& unit);
// The steel test: the display name contains the translated "Сталь" or "Ст" (letter case counts).
bool IsSteelName(const std::string& displayName);
// Back to the state of a freshly loaded library: no catalogue answer, no steel mark, no provider held.
void ResetMaterialCatalogue();

}  // namespace spr

class TfrMaterial : public TfrBaseFrame {
  Q_OBJECT
 public:
  explicit TfrMaterial(QWidget* parent = nullptr);
  ~TfrMaterial() override;

  // Fills the page from `Input`.
  void prMaterialCreate(QObject* sender);

  // Before the shell's Next: true when every value lies within the range of spring materials, or when the
  // engineer confirms the values outside it; false keeps the page open.
  bool ConfirmPlausibleValues();

  // The catalogue query (ignored while one runs).
  void cxButton1Click();
  bool QueryRunning() const { return queryRunning_; }

  // --- change handlers ---
  void edtNameMaterialPropertiesChange();
  void edtPlonostPropertiesChange();  // density, edtRo
  void edtPowerTGPropertiesChange();  // allowable stress
  void edtFactorGEPropertiesChange();  // E
  void edtFactorMuPropertiesChange();  // Poisson's ratio

  // --- components ---
  QLabel* lblNameMaterial = nullptr;
  QLineEdit* edtNameMaterial = nullptr;
  QToolButton* cxButton1 = nullptr;
  QLabel* lblFactorGE = nullptr;
  QLabel* lblSymbolGE = nullptr;
  QLineEdit* edtFactorGE = nullptr;
  QLabel* lblUnitGE = nullptr;
  QLabel* lblRo = nullptr;
  QLabel* lblSymbolRo = nullptr;
  QLineEdit* edtRo = nullptr;
  TMathLabel* MathLabel1 = nullptr;
  QLabel* lblPowerTG = nullptr;
  QLabel* lblSymbolTG = nullptr;
  QLineEdit* edtPowerTG = nullptr;
  QLabel* lblUnitTG = nullptr;
  QLabel* lblFactorMu = nullptr;
  QLabel* lblSymbolMu = nullptr;
  QLineEdit* edtFactorMu = nullptr;
  QLabel* lblMaterialID = nullptr;  // hidden
  // Kept hidden: never shown.
  QPushButton* btnApply = nullptr;
  QPushButton* btnRefuse = nullptr;
  QGroupBox* rgMethod = nullptr;
  QPlainTextEdit* Res = nullptr;

 private:
  void SetNextEnabled(bool enabled);
  void UpdateNext();
  void SetBusy(bool busy);
  // The description request for the selected object: name, identifier and steel mark from its answer.
  void lbLocationsInfo(materials::IBOSimpleProvider& provider, const std::string& classId,
                       const std::string& objectId);
  void WalkDescription(const std::vector<materials::CatalogueObject>& objects);
  // The object read: the property values and units of the catalogue record.
  void ReadProperties(materials::IBOSimpleProvider& provider, const std::string& classId,
                      const std::string& objectId);
  void FillFromCatalogue();
  void ShowBeginnings();

  bool queryRunning_ = false;
};
