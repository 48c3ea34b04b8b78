// The five C entries of spr_crs.so. Each checks the record size, runs its calculation and never lets an
// exception out: the caller is a C interface that would end the host.
#include "catalogue_strength.h"
#include "data_writer.h"
#include "diameter_base.h"
#include "engine_abi.h"
#include "module_path.h"
#include "result_layout.h"
#include "spring_calc.h"

#include "cp1251.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#define SPR_CRS_EXPORT extern "C" __attribute__((visibility("default")))

using spr::ShortString;
using spr::SpringInput;
using spr::SpringResult;
namespace engine = spr::engine;

namespace {

std::string EngineFolder() {
  static const char anchor = 0;  // any address inside this module
  return spr::ModuleFolderOf(&anchor);
}

// The catalogue material's strength by diameter, for a material from the input that names one.
std::vector<spr::engine::StrengthPoint> CatalogueStrength(const SpringInput& input) {
  if (input.OtherMaterial == 0 || input.MaterialId.length == 0) return {};
  return spr::engine::ReadCatalogueStrength(EngineFolder() + spr::engine::kCatalogueFile, input.MaterialId.text());
}

void ClearAll(SpringResult* records, int count) {
  for (int i = 0; i < count; ++i) std::memset(&records[i], 0, sizeof(SpringResult));
}

}  // namespace

SPR_CRS_EXPORT std::uint8_t SPR_STDCALL ECCRSPROJEKT(std::int32_t size, SpringInput input, SpringResult* variants,
                                                     std::int32_t capacity) {
  if (size != static_cast<std::int32_t>(sizeof(SpringInput)) || variants == nullptr || capacity < 1)
    return engine::kDesignSize;
  const int slots = std::min<int>(capacity, engine::kMaxCapacity);
  try {
    // Element 0 upward without gaps, every element after the last variant zero.
    ClearAll(variants, slots);
    const auto diameters = spr::ReadAllStandardDiameters(EngineFolder());
    // Without its diameter table the installation is broken, not the input: the structure message sends
    // the engineer to the developers, where "cannot calculate with such data" would mislead.
    if (!diameters) return engine::kDesignStructure;
    const auto catalogue = CatalogueStrength(input);
    const engine::DesignOutcome out = engine::Design(input, *diameters, slots, catalogue);
    if (out.code == engine::kDesignOk)
      for (std::size_t i = 0; i < out.springs.size(); ++i)
        variants[i] = engine::MakeResult(out.springs[i], input, spr::kCalcDesign, out.code, 0);
    // The range that excluded every wire goes back in element 0 (no spring in it), for the message.
    if (out.code == engine::kDesignImpossible && out.excludedByRangeMax > 0) {
      engine::SpringFigures range;
      range.wireMin = out.excludedByRangeMin;
      range.wireMax = out.excludedByRangeMax;
      variants[0] = engine::MakeRangeResult(range, spr::kCalcDesign, out.code);
    }
    return out.code;
  } catch (...) {
    ClearAll(variants, slots);
    return engine::kDesignImpossible;
  }
}

SPR_CRS_EXPORT std::uint8_t SPR_STDCALL ECCRSVERIFY(std::int32_t size, SpringInput input, SpringResult* result) {
  if (size != static_cast<std::int32_t>(sizeof(SpringInput)) || result == nullptr) return engine::kVerifySize;
  try {
    const auto catalogue = CatalogueStrength(input);
    const engine::CheckOutcome out = engine::Verify(input, catalogue);
    // Code 8's advice is built from the spring's angle and turns, so the figures go back with it too.
    if (out.hasSpring)
      *result = engine::MakeResult(out.spring, input, spr::kCalcVerify, out.code, 0);
    else if (out.code == engine::kVerifyWireRange)
      *result = engine::MakeRangeResult(out.spring, spr::kCalcVerify, out.code);
    else
      *result = SpringResult{};
    return out.code;
  } catch (...) {
    *result = SpringResult{};
    return engine::kVerifyImpossible;
  }
}

SPR_CRS_EXPORT std::uint8_t SPR_STDCALL ECCRSUSER(std::int32_t size, SpringInput input, std::int32_t tabIndex,
                                                  SpringResult* current) {
  if (size != static_cast<std::int32_t>(sizeof(SpringInput)) || current == nullptr) return engine::kUserSize;
  try {
    const auto catalogue = CatalogueStrength(input);
    const engine::CheckOutcome out = engine::UserVariant(input, tabIndex, catalogue);
    // CurrentSpring is the spring the library reports and draws: it changes only for a valid variant.
    if (out.code == engine::kUserOk)
      *current = engine::MakeResult(out.spring, input, spr::kCalcDesign, out.code, tabIndex + 1);
    return out.code;
  } catch (...) {
    return engine::kUserFailed;
  }
}

SPR_CRS_EXPORT std::uint8_t SPR_STDCALL ECCRSPSAVETMP(std::int32_t size, SpringResult spring, std::int32_t calcKind) {
  if (size != static_cast<std::int32_t>(sizeof(SpringResult))) return 0;
  try {
    const std::string folder = EngineFolder();
    if (folder.empty()) return 0;
    return engine::WriteFileReplacing(folder + "spr_crs.tmp", engine::FormatSpringData(spring, calcKind)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

SPR_CRS_EXPORT std::uint8_t SPR_STDCALL ECCRSPSAVEUSE(std::int32_t size, SpringResult spring, std::int32_t calcKind,
                                                      const ShortString* fileName) {
  if (size != static_cast<std::int32_t>(sizeof(SpringResult)) || fileName == nullptr || fileName->length == 0)
    return 0;
  try {
    std::string path = spr::cp1251::toUtf8(fileName->bytes());
    if (path.find('\0') != std::string::npos) return 0;
    // A bare name belongs into the engine's folder, as "spr_crs.tmp" does.
    if (path.find('/') == std::string::npos) path = EngineFolder() + path;
    return engine::WriteFileReplacing(path, engine::FormatSpringData(spring, calcKind)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

SPR_CRS_EXPORT std::int32_t SPR_STDCALL ECCRSPSPRINGDATA(std::int32_t size, SpringResult spring, std::int32_t calcKind,
                                                         char* buffer, std::int32_t capacity) {
  if (size != static_cast<std::int32_t>(sizeof(SpringResult)) || buffer == nullptr || capacity <= 0) return 0;
  try {
    const std::string text = engine::FormatSpringData(spring, calcKind);
    // The text is about 2 KB: a length that does not fit the answer is refused as no spring.
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    const auto length = static_cast<std::int32_t>(text.size());
    if (length <= capacity) std::memcpy(buffer, text.data(), text.size());
    return length;
  } catch (...) {
    return 0;
  }
}
