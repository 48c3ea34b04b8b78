// Any 1480 bytes as the engine's input record: the design, the verification and the three user variants,
// the records made of their springs and the text written for each. Every double of a record the engine
// writes must be finite, and its text must read back through the library's reader.
#include "data_file.h"
#include "data_writer.h"
#include "records.h"
#include "spring_calc.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

namespace engine = spr::engine;

// The diameters of the standard table's range, a few of them, so a run stays short.
const std::vector<double> kDiameters = {0.2, 0.5, 0.8, 1.0, 1.2, 1.6, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 12.0};

void CheckRecord(const spr::SpringResult& record, std::int32_t kind) {
  // The doubles of the record's layout (result_layout.h): 0..72, 352..536 and 1056..1096, every 8 bytes.
  auto finiteFrom = [&](std::size_t first, std::size_t last) {
    for (std::size_t at = first; at <= last; at += 8) {
      double value = 0;
      std::memcpy(&value, reinterpret_cast<const char*>(&record) + at, sizeof value);
      if (!std::isfinite(value)) __builtin_trap();
    }
  };
  finiteFrom(0, 72);
  finiteFrom(352, 536);
  finiteFrom(1056, 1096);
  const std::string text = engine::FormatSpringData(record, kind);
  if (text.empty()) return;
  spr::SpringInput back{};
  if (!spr::ReadDataFileBytes(text, spr::DataFileMode::File, back)) __builtin_trap();
  const auto readKind = spr::CalcKindOfBytes(text);
  if (!readKind || *readKind != kind) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(spr::SpringInput)) return 0;
  spr::SpringInput input;
  std::memcpy(&input, data, sizeof input);
  // The kind fields as the pages set them, so the calculations are reached and not refused at once.
  input.KindCode = 105;
  const std::uint8_t mode = size > sizeof input ? data[sizeof input] : 0;
  input.CalcKindCopy = mode & 1 ? spr::kCalcVerify : spr::kCalcDesign;
  input.MaterialName.length = std::min<std::uint8_t>(input.MaterialName.length, sizeof input.MaterialName.chars);
  input.OtherMaterialName.length =
      std::min<std::uint8_t>(input.OtherMaterialName.length, sizeof input.OtherMaterialName.chars);
  input.MaterialId.length = std::min<std::uint8_t>(input.MaterialId.length, sizeof input.MaterialId.chars);

  if (input.CalcKindCopy == spr::kCalcDesign) {
    const engine::DesignOutcome design = engine::Design(input, kDiameters, 4);
    for (const engine::SpringFigures& spring : design.springs)
      CheckRecord(engine::MakeResult(spring, input, spr::kCalcDesign, design.code, 0), spr::kCalcDesign);
    for (int tab = 0; tab < 3; ++tab) {
      const engine::CheckOutcome user = engine::UserVariant(input, tab);
      if (user.code == engine::kUserOk)
        CheckRecord(engine::MakeResult(user.spring, input, spr::kCalcDesign, user.code, tab + 1), spr::kCalcDesign);
    }
  } else {
    const engine::CheckOutcome check = engine::Verify(input);
    if (check.hasSpring) CheckRecord(engine::MakeResult(check.spring, input, spr::kCalcVerify, check.code, 0), spr::kCalcVerify);
  }
  return 0;
}
