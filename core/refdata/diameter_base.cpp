// The standard wire diameter table: nearest standard diameter and the listings for the drop-down grids.
// Every call opens, walks and closes the small table; nothing is cached, so an edited table counts at once.
#include "diameter_base.h"

#include "dbf_file.h"

namespace spr {
namespace {

constexpr const char* kDiameterField = "DPR";

std::string BasePath(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder + kDiameterBaseFile;
  return folder + '/' + kDiameterBaseFile;
}

double Diameter(const DbfFile& base) { return static_cast<double>(base.fieldNumber(kDiameterField)); }

}  // namespace

std::optional<double> FindNearestStandardDiameter(const std::string& folder, double x) {
  DbfFile base;
  if (!base.open(BasePath(folder))) return std::nullopt;
  // A table without records offers nothing to snap to: the value stands as it is.
  if (base.recordCount() < 1) return x;
  if (base.locate(kDiameterField, x, false)) return Diameter(base);
  // The current record holds the first value above x, or the last one when every value is smaller.
  const double upper = Diameter(base);
  base.goTo(base.currentRecord() - 1);
  const double lower = Diameter(base);
  return x - lower > upper - x ? upper : lower;  // half-way takes the smaller diameter
}

std::optional<std::vector<double>> ReadStandardDiametersFor(const std::string& folder, double outerDiameter) {
  DbfFile base;
  if (!base.open(BasePath(folder))) return std::nullopt;
  std::vector<double> diameters;
  for (std::int32_t n = 1; n <= base.recordCount() && base.goTo(n); ++n) {
    const double v = Diameter(base);
    // A wire is offered only while the outer diameter stays at least 2.5 wire diameters (D/d ≥ 2.5).
    if (2.5 * v > outerDiameter) break;
    diameters.push_back(v);
  }
  return diameters;
}

std::optional<std::vector<double>> ReadAllStandardDiameters(const std::string& folder) {
  DbfFile base;
  if (!base.open(BasePath(folder))) return std::nullopt;
  std::vector<double> diameters;
  diameters.reserve(static_cast<std::size_t>(base.recordCount()));
  for (std::int32_t n = 1; n <= base.recordCount() && base.goTo(n); ++n) diameters.push_back(Diameter(base));
  return diameters;
}

}  // namespace spr
