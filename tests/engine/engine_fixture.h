// Inputs and helpers shared by the engine's tests: a design and a verification input as the pages leave
// them, the standard diameter series from its reviewable list, and a scan of a record's doubles.
#pragma once

#include "records.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace spr::testing {

// A decimal number with a point, whatever the process locale (the leading number of the text; 0 for none).
inline double PointNumber(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  double value = 0;
  if (start != std::string::npos) std::from_chars(text.data() + start, text.data() + text.size(), value);
  return value;
}

// The wire series of "spces000.DBF", read from the list it is built from.
inline std::vector<double> StandardDiameters() {
  std::ifstream list(std::string(SPRING_SOURCE_DIR) + "install/spces000.txt");
  std::vector<double> diameters;
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("date", 0) == 0 || line.rfind("field", 0) == 0) continue;
    diameters.push_back(PointNumber(line));
  }
  return diameters;
}

// Class 1, grade 2 (no endurance), wire class 2, D = 20, M1 = 200, M2 = 500 N*mm over 90 degrees, delta 0.05.
inline SpringInput DesignInput() {
  SpringInput in{};
  in.AllowStress = 912;
  in.AllowStress2 = 684;
  in.ShearModulus = 78500;
  in.Density = 8000;
  in.ElasticModulus = 206000;
  in.PoissonRatio = 206000.0 / (2 * 78500.0) - 1;
  in.MaterialName.assign("Проволока Б-2");
  in.OtherMaterialName.assign("Другой материал");
  in.CalcKindCopy = kCalcDesign;
  in.SpringClass = 1;
  in.SpringGrade = 2;
  in.FigureIndex = 0;
  in.FigurePosition = 1;
  in.Clearance = 0.05;
  in.OuterDiameter = 20;
  in.WorkAngle = 90;
  in.AngleIndex = 1;
  in.TorqueM1 = 200;
  in.TorqueM2 = 500;
  in.KindCode = kTorsionKindCode;
  return in;
}

// The spring of the worked example: D = 22 (mean 20), d = 2, 6 turns, M1 = 200 N*mm, 60 degrees of work.
inline SpringInput VerifyInput() {
  SpringInput in = DesignInput();
  in.CalcKindCopy = kCalcVerify;
  in.OuterDiameter = 22;
  in.WireDiameter = 2;
  in.WorkTurns = 6;
  in.EngineValue960 = in.TorqueM1;
  in.WorkAngle = 60;
  in.TorqueM2 = 0;
  return in;
}

// Offsets of the doubles of a SpringResult (every 8-byte field that is not a string or an integer).
inline bool AllDoublesFinite(const SpringResult& r) {
  auto finite = [&](std::size_t offset) {
    double v;
    std::memcpy(&v, reinterpret_cast<const char*>(&r) + offset, sizeof v);
    return std::isfinite(v);
  };
  for (std::size_t o = 0; o < 80; o += 8)
    if (!finite(o)) return false;
  for (std::size_t o = 120; o < 544; o += 8)
    if (!finite(o)) return false;
  for (std::size_t o = 1056; o < 1104; o += 8)
    if (!finite(o)) return false;
  return true;
}

}  // namespace spr::testing
