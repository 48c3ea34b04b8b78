// Builds small parts through the automation interface for the tests: a part document, and a wire swept
// along a plain helix.
#pragma once

#include "tvAPI5_object.h"

namespace test5 {

struct PartDocument {
  tv5::Object app, document, part;
};
// A new part document made as the library makes one.
PartDocument NewPartDocument();

struct HelixSpec {
  double turns = 5, height = 12, meanDiameter = 18, wireDiameter = 2;
  bool axialSection = false;  // the sweep's section in the plane through the helix' axis
  double clearance = 0;       // then left between the turns, mm
};
// A circle of the wire's diameter swept along a helix on base plane 2; returns the sweep entity.
tv5::Object SweepAlongHelix(const tv5::Object& part, const HelixSpec& spec);

}  // namespace test5
