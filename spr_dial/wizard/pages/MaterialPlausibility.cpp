// Ranges of spring materials, and the question the material page asks about values outside them.
#include "MaterialPlausibility.h"

#include "text_functions.h"
#include "translation.h"

namespace spr::wizard {
namespace {

std::string Number(double x) { return GeneralText(x, InterfaceDecimalSeparator()); }

}  // namespace

std::vector<ImplausibleValue> ImplausibleMaterialValues(const SpringInput& input) {
  std::vector<ImplausibleValue> out;
  const auto check = [&out](MaterialField field, const char* caption, double value, const double (&range)[2],
                            const char* unit) {
    if (value > 0 && (value < range[0] || value > range[1]))
      out.push_back({field, caption, value, range[0], range[1], unit});
  };
  check(MaterialField::ElasticModulus, "Модуль упругости", input.ElasticModulus, kElasticModulusRange, "МПа");
  check(MaterialField::Density, "Плотность материала", input.Density, kDensityRange, "кг/м³");
  check(MaterialField::AllowStress, "Допускаемое напряжение при изгибе", input.AllowStress, kAllowStressRange,
        "МПа");
  check(MaterialField::PoissonRatio, "Коэффициент Пуассона", input.PoissonRatio, kPoissonRatioRange, "");
  return out;
}

std::string ImplausibleValuesQuestion(const std::vector<ImplausibleValue>& values) {
  std::string text = Translate("Внимание!") + "\r\n" + Translate("Значения вне диапазона пружинных материалов:");
  for (const ImplausibleValue& v : values) {
    const std::string unit = *v.unit ? " " + Translate(v.unit) : std::string();
    text += "\r\n" + Translate(v.caption) + " " + Number(v.value) + unit + " (" + Translate("ожидается") + " " +
            Number(v.low) + " - " + Number(v.high) + unit + ")";
  }
  text += "\r\n" + Translate("Проверьте единицы измерения.") + "\r\n" + Translate("Продолжить с этими значениями?");
  return text;
}

}  // namespace spr::wizard
