// The standard wire diameters of "spces000.DBF" (field "DPR", ascending) in a given folder. Every reader
// returns nullopt when the base cannot be opened and leaves telling the user to the caller.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace spr {

inline constexpr const char* kDiameterBaseFile = "spces000.DBF";

// The standard diameter nearest to x (a tie takes the smaller; below the first gives the first, above the
// last gives the last); x itself for a base without records.
std::optional<double> FindNearestStandardDiameter(const std::string& folder, double x);
// Standard diameters in file order up to, not including, the first v with 2.5*v > outerDiameter.
std::optional<std::vector<double>> ReadStandardDiametersFor(const std::string& folder, double outerDiameter);
// Every diameter of the base, in file order (the engine's candidate series). The series is read once per
// state of the file (its device, inode, size and time stamps) and then answered from memory; a file changed
// less than two seconds before it was read is read again on the next call.
std::optional<std::vector<double>> ReadAllStandardDiameters(const std::string& folder);

}  // namespace spr
