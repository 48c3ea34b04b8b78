// The variable scan of the exchange file: the first 64 lines, the last answer wins, "#" ends the entries.
#include "ReportVariables.h"

#include "cp1251.h"
#include "library_state.h"
#include "text_functions.h"
#include "translation.h"
#include "working_angle.h"

#include <cmath>
#include <sstream>
#include <string>

namespace spr::report {

QString WireDiameterText(double wireDiameter) {
  const bool whole = std::isfinite(wireDiameter) && wireDiameter == std::floor(wireDiameter);
  // The interface's separator: "Проволока Б-2-1,200" in Russian, "Wire B-2-1.200" in English.
  return QString::fromStdString(InterfaceNumber(wireDiameter, whole ? 0 : 3));
}

double ReportedWireDiameter() {
  // SelectedVariant comes from a table row; outside the slots it names no variant, and the reported spring
  // is then the one in CurrentSpring (the shell copies the chosen variant there).
  if (CalcKind == kCalcDesign && SelectedVariant >= 0 && SelectedVariant < kDesignVariantSlots)
    return DesignVariants[SelectedVariant].WireDiameter;
  return CurrentSpring.WireDiameter;
}

std::optional<QString> AnswerVariable(std::string_view exchange, const QString& name,
                                      const QString& otherMaterial, const QString& wireText) {
  if (exchange.empty()) return std::nullopt;
  std::istringstream file{std::string(exchange)};
  const std::string wanted = name.toStdString();
  const std::string other = otherMaterial.toStdString();
  const std::string wire = wireText.toStdString();
  std::optional<std::string> answer;
  std::string raw;
  for (int lineNo = 0; lineNo < kVariableScanLines && std::getline(file, raw); ++lineNo) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();  // the engine may write CR LF
    std::string rest = TrimBlanks(cp1251::toUtf8(raw));
    const std::string key = SplitAt(rest, U' ');
    std::string value = rest;
    // The engine names a material by its list entry as written ("Проволока Б-2", "Другой материал"); the
    // sheet shows it as the interface does.
    // So are its standard and delivery condition, which the engine writes in its own (Russian) words.
    if (key == "InpMat_Spring" || key == "Mat_Spring" || key == "MatStandard" || key == "MatCondition")
      value = Translate(value);
    // An empty name is no material: completing it would answer "-2" for the material of the spring.
    const bool named = !RemoveBlanks(value).empty();
    if (key == "InpMat_Spring" && value != other && named) {
      value += "-" + wire;
      if (wanted == "Mat_Spring") answer = value;
    }
    if (key == "Mat_Spring" && value != other && named) {
      value += "-" + wire;
      if (wanted == "Mat_Spring") answer = value;
      continue;
    }
    // The material's standard and delivery condition are texts of several words.
    if (wanted == key) answer = key == "MatStandard" || key == "MatCondition" ? value : RemoveBlanks(value);
    // A "#" line ends the entries, whether the mark stands as the key or as the value.
    if (key == "#" || RemoveBlanks(value) == "#") break;
  }
  if (!answer) return std::nullopt;
  return QString::fromStdString(*answer);
}

std::optional<QString> DerivedVariable(const QString& name,
                                      const std::function<std::optional<QString>(const QString&)>& fileValue) {
  if (name != u"AngleDeviation" && name != u"AngleOutsideTolerance") return std::nullopt;
  const auto number = [&](const char* variable) {
    const auto text = fileValue(QString::fromLatin1(variable));
    return text ? TryReadNumber(text->toStdString()) : std::nullopt;
  };
  const auto required = number("WorkAngle"), alpha1 = number("Alpha1"), alpha2 = number("Alpha2");
  if (!required || !alpha1 || !alpha2) return QString();
  const auto deviation = CompareWorkingAngle(*required, *alpha2 - *alpha1);
  if (!deviation) return QString();
  if (name == u"AngleOutsideTolerance") return deviation->outside ? QStringLiteral("1") : QString();
  return QString::fromStdString(FixedTextPoint(0, 3, deviation->percent));
}

}  // namespace spr::report
