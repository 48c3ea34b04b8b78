#include "standard_diameters.h"

#include "message_service.h"
#include "text_functions.h"
#include "translation.h"

namespace spr {

double NearestStandardDiameter(const std::string& folder, double x) {
  if (const auto nearest = FindNearestStandardDiameter(folder, x)) return *nearest;
  // The template is filled by replacement, never used as a format: a dictionary may hold any text.
  ShowMessage(ReplaceAll(Translate("База %s не доступна"), "%s", "SPCES000.DBF"), MessageIcon::Information);
  return x;
}

std::optional<std::vector<double>> ListStandardDiameters(const std::string& folder, double outerDiameter) {
  auto diameters = ReadStandardDiametersFor(folder, outerDiameter);
  if (!diameters) ShowMessage(Translate("База SPCES000.DBF не доступна"), MessageIcon::Exclamation);
  return diameters;
}

}  // namespace spr
