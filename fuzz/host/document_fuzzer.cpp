// libFuzzer target of the host's document reader. Half of the inputs get a valid header (length and CRC
// fixed up) so the fuzzer reaches the object records; whatever the reader accepts must write back to a file
// that reads again to the same bytes.
#include "document_file.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tvhost;

namespace {

std::vector<std::uint8_t> WithHeader(const std::uint8_t* body, std::size_t size, std::uint32_t objects) {
  std::vector<std::uint8_t> out(32);
  std::memcpy(out.data(), file::kMagic, 8);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(8, file::kVersion);
  std::uint64_t len = size;
  for (int i = 0; i < 8; ++i) out[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(len >> (8 * i));
  put32(24, static_cast<std::uint32_t>(crc32(0L, body, static_cast<uInt>(size))));
  put32(28, objects);
  out.insert(out.end(), body, body + size);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::vector<std::uint8_t> bytes;
  if (data[0] & 1) {
    bytes.assign(data + 1, data + size);
  } else {
    // The object count stands in the header and again in the body; take it from the body's place.
    std::uint32_t objects = 0;
    bytes = WithHeader(data + 1, size - 1, objects);
    // Try the count the body declares, when it can be found without parsing (no title block cells).
    std::size_t countAt = 1 + 4 + sizeof(SheetRecord) + 4 + 4;
    if (size >= countAt + 4) {
      std::memcpy(&objects, data + countAt, 4);
      bytes[28] = static_cast<std::uint8_t>(objects);
      bytes[29] = static_cast<std::uint8_t>(objects >> 8);
      bytes[30] = static_cast<std::uint8_t>(objects >> 16);
      bytes[31] = static_cast<std::uint8_t>(objects >> 24);
    }
  }
  Ref next = 1;
  auto allocate = [&next]() -> Ref { return next < 0x7FFFFFF0 ? next++ : 0; };
  std::string error;
  auto doc = file::Read(bytes.data(), bytes.size(), allocate, error);
  if (!doc) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::vector<std::uint8_t> again = file::Write(*doc);
  auto second = file::Read(again.data(), again.size(), allocate, error);
  if (!second) std::abort();
  if (file::Write(*second) != again) std::abort();
  return 0;
}
