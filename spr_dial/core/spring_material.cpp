// The material lines of the engine's data file.
#include "spring_material.h"

#include "data_file.h"
#include "engine_abi.h"
#include "engine_interface.h"
#include "exchange_file.h"
#include "library_state.h"
#include "text_functions.h"

#include <cmath>

namespace spr {

SpringMaterial SpringMaterialOfData(std::string_view bytes) {
  SpringMaterial material;
  const auto text = [&](const char* key) { return TrimBlanks(KeyOfBytes(bytes, key).value_or(std::string())); };
  material.standard = text("MatStandard");
  material.condition = text("MatCondition");
  material.materialId = text("MaterialId");
  const std::optional<double> arbor = TryReadNumber(text("Arbor"));
  material.arbor = arbor && std::isfinite(*arbor) && *arbor > 0 ? *arbor : 0.0;
  return material;
}

SpringMaterial EngineSpringMaterial(const SpringResult& spring) {
  // The engine writes a design's and a verification's file alike but for their kind; any other kind is
  // written as a design.
  const std::int32_t kind = CalcKind == kCalcVerify ? kCalcVerify : kCalcDesign;
  if (const std::optional<std::string> text = fnSpringData(spring, kind)) return SpringMaterialOfData(*text);
  // An engine without the entry: the lines of the exchange file it writes.
  if (!fnSaveTmp(spring, kind)) return {};
  return SpringMaterialOfData(ExchangeBytes());
}

bool HardenedCondition(const SpringMaterial& material) {
  return !material.condition.empty() && material.condition != engine::kColdDrawnCondition;
}

}  // namespace spr
