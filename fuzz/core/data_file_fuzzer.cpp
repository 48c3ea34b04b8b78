// Any bytes as a data file: the positional reader in both modes, the kind reader and the strict reader of
// user files.
#include "data_file.h"
#include "list_materials.h"
#include "records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // The strict reader of user files: a file it takes has a known kind, a list material of the list and an
  // identity only for a material from the input; a file it refuses leaves the input as it was.
  spr::SpringInput user{};
  const spr::UserDataFile loaded = spr::LoadUserDataBytes(bytes, user);
  if (loaded.ok) {
    if (loaded.kind != spr::kCalcDesign && loaded.kind != spr::kCalcVerify) __builtin_trap();
    if (user.OtherMaterial == 0 && (!spr::ListMaterialOf(user.MaterialName.text()) || user.MaterialId.length != 0))
      __builtin_trap();
  } else {
    const spr::SpringInput untouched{};
    if (std::memcmp(&user, &untouched, sizeof user) != 0) __builtin_trap();
  }
  return 0;
}
