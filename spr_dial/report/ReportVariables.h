// The report's variables: answered by name from the engine's exchange file "spr_crs.tmp" (Windows-1251
// "name value" lines) as this run kept it in memory, the material names completed with the wire diameter
// of the reported spring.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace spr::report {

// The exchange file is scanned over at most this many lines (the engine writes 63 entries and the end mark).
inline constexpr int kVariableScanLines = 64;

// The wire diameter appended to a material name: FixedTextComma(3, 0, d) for a whole number, else
// FixedTextComma(3, 3, d).
QString WireDiameterText(double wireDiameter);
// The wire diameter of the reported spring: the chosen design variant (1001) or CurrentSpring (1002).
double ReportedWireDiameter();

// The answer for variable `name` from the text of an exchange file, or nullopt when the text is empty or
// holds no answer. `otherMaterial` is the translated "Другой материал", `wireText` the appended diameter.
std::optional<QString> AnswerVariable(std::string_view exchange, const QString& name,
                                      const QString& otherMaterial, const QString& wireText);

// Variables the library derives from the file's own: "AngleDeviation", the working angle reached (Alpha2 -
// Alpha1) against the one asked for (WorkAngle) in percent, and "AngleOutsideTolerance", "1" when that is
// beyond the default accuracy group's tolerance and empty otherwise. Nothing for any other name.
std::optional<QString> DerivedVariable(const QString& name, const std::function<std::optional<QString>(const QString&)>& fileValue);

}  // namespace spr::report
