// Any bytes as a dBase table: opening, walking every record in both directions, reading every field as
// text and number, and locating must stay inside the buffers (AddressSanitizer) and keep the reader's rules.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dbf_file.h"

namespace {

std::string TablePath() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder != nullptr ? folder : "/tmp") + "/refdata_dbf_fuzz_" + std::to_string(getpid()) +
         ".dbf";
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = TablePath();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  spr::DbfFile base;
  if (!base.open(path)) {
    Check(!base.isOpen() && base.recordCount() == 0 && base.fieldText("DPR").empty());
    return 0;
  }
  Check(base.fieldCount() <= spr::DbfFile::kMaxFields);
  Check(base.recordCount() >= 0);
  // Only complete records are reachable.
  Check(size >= 32 && static_cast<std::uint64_t>(base.recordCount()) <= size);
  Check(base.recordCount() == 0 || base.currentRecord() == 1);

  const std::int32_t last = base.recordCount();
  for (std::int32_t n = last + 1; n >= -1; --n) {
    const bool moved = base.goTo(n);
    Check(moved == (n >= 1 && n <= last));
    for (const spr::DbfFieldDescriptor& field : base.fields()) {
      int index = 0;
      const std::string text = base.fieldText(field.name, &index);
      Check(index >= 1 && index <= base.fieldCount() + 1);
      (void)base.fieldNumber(field.name);
    }
  }
  if (!base.fields().empty()) {
    const std::string& name = base.fields().front().name;
    base.locate(name, 1.5, true);
    base.locate(name, -1e300, false);
    base.locate(name, 1e300, false);
    Check(base.recordCount() == 0 || (base.currentRecord() >= 1 && base.currentRecord() <= last));
  }
  return 0;
}
