#include "part_builder.h"

namespace test5 {

PartDocument NewPartDocument() {
  PartDocument p;
  p.app = tv5::Object::Application();
  p.document = p.app.Get(2);
  p.document.Call(5, {false, true});
  p.part = p.document.Get(7, {-3});
  return p;
}

tv5::Object SweepAlongHelix(const tv5::Object& part, const HelixSpec& s) {
  tv5::Object helix = part.Get(17, {56});
  tv5::Object def = helix.Get(5);
  def.Call(14, {part.Get(16, {2}).AsArgument()});
  def.Call(16, {0.0, 0.0});
  def.Put(1, s.turns);
  def.Put(4, 2);
  def.Put(3, true);
  def.Put(6, s.height);
  def.Put(12, 90.0);
  def.Put(10, s.meanDiameter);
  helix.Call(9);

  tv5::Object sketch = part.Get(17, {5});
  tv5::Object sketchDef = sketch.Get(5);
  sketchDef.Call(3, {part.Get(16, {1}).AsArgument()});
  sketch.Call(9);
  sketchDef.Get(9).Call(3, {0.0, 0.0, s.wireDiameter / 2, 1});
  sketchDef.Call(2);

  tv5::Object sweep = part.Get(17, {45});
  tv5::Object sweepDef = sweep.Get(5);
  sweepDef.Put(1, 1);
  sweepDef.Get(4).Call(10, {helix.AsArgument()});
  sweepDef.Call(2, {sketch.AsArgument()});
  sweepDef.Get(7).Call(6, {false, 2, 0.01, 0.01});
  if (s.axialSection) {
    sweepDef.Put(8, 1);
    sweepDef.Put(9, s.clearance);
  }
  sweep.Call(9);
  return sweep;
}

}  // namespace test5
