// Any bytes as a data file: the positional reader in both modes, the kind reader and the key reader.
#include "data_file.h"
#include "records.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  spr::SpringInput input{};
  spr::ReadDataFileBytes(bytes, spr::DataFileMode::Defaults, input);
  spr::ReadDataFileBytes(bytes, spr::DataFileMode::File, input);
  // The short strings the reader wrote must be whole: a length within the field, text that decodes.
  (void)input.MaterialName.text();
  (void)input.OtherMaterialName.text();
  const auto kind = spr::CalcKindOfBytes(bytes);
  if (kind && *kind <= 0) __builtin_trap();
  return 0;
}
