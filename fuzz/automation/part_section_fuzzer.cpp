// The part section reader: whatever it accepts must write back to the same bytes; anything else is refused
// without touching its target.
#include "part_model.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  tvhost::part::PartData out;
  const std::vector<std::uint8_t> untouched = tvhost::part::Serialize(out);
  std::string error;
  if (tvhost::part::Deserialize(bytes, out, error)) {
    if (tvhost::part::Serialize(out) != bytes) std::abort();
  } else if (tvhost::part::Serialize(out) != untouched) {
    std::abort();
  }
  return 0;
}
