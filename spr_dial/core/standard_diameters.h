// The standard diameters as the wizard's pages ask for them: the table's readers with the messages the user
// sees when the base cannot be opened.
#pragma once

#include "diameter_base.h"

namespace spr {

// The standard diameter nearest to x. When the base cannot be opened the plain message "База SPCES000.DBF
// не доступна" is shown and x itself is returned; a base without records returns x without a message.
double NearestStandardDiameter(const std::string& folder, double x);
// The diameters a wire may have for the outer diameter; nullopt after the exclamation message when the base
// cannot be opened.
std::optional<std::vector<double>> ListStandardDiameters(const std::string& folder, double outerDiameter);

}  // namespace spr
