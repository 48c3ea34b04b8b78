// libFuzzer target of the DXF writer: any document the host's reader accepts (half of the inputs get a
// valid header, as in the document fuzzer) is written as R2007 and R2000 DXF, and the text must be what a
// DXF reader takes: group code and value lines in pairs, codes in the DXF range, every coordinate, size
// and angle a finite number, sections opened and closed in turn, and the file ending with EOF.
#include "document_file.h"
#include "dxf_writer.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace tvhost;

namespace {

std::vector<std::uint8_t> WithHeader(const std::uint8_t* body, std::size_t size) {
  std::vector<std::uint8_t> out(32);
  std::memcpy(out.data(), file::kMagic, 8);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(8, file::kVersion);
  const std::uint64_t len = size;
  for (int i = 0; i < 8; ++i) out[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(len >> (8 * i));
  put32(24, static_cast<std::uint32_t>(crc32(0L, body, static_cast<uInt>(size))));
  // The object count stands in the header and again in the body; take it from the body's place.
  const std::size_t countAt = 4 + sizeof(SheetRecord) + 4 + 4;
  std::uint32_t objects = 0;
  if (size >= countAt + 4) std::memcpy(&objects, body + countAt, 4);
  put32(28, objects);
  out.insert(out.end(), body, body + size);
  return out;
}

// Codes whose values are real numbers.
bool RealCode(long code) {
  return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
         (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

void CheckDxf(const std::string& text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) std::abort();  // every line ends
    std::string_view line(text.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  if (lines.size() % 2 != 0 || lines.size() < 2) std::abort();
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    std::string_view code = lines[i], value = lines[i + 1];
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    if (code.empty() || code.size() > 4) std::abort();
    long number = 0;
    for (char c : code) {
      if (c < '0' || c > '9') std::abort();
      number = number * 10 + (c - '0');
    }
    if (number > 1071) std::abort();
    if (value.find('\0') != std::string_view::npos) std::abort();
    if (RealCode(number)) {
      const std::string v(value);
      // DXF reals are written with a point whatever the locale; from_chars reads them the same way.
      double x = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
      if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) std::abort();
    }
    if (number == 0 && value == "SECTION") {
      if (inSection) std::abort();
      inSection = true;
    } else if (number == 0 && value == "ENDSEC") {
      if (!inSection) std::abort();
      inSection = false;
    }
  }
  if (inSection || lines[lines.size() - 2] != "0" || lines.back() != "EOF") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::vector<std::uint8_t> bytes =
      data[0] & 1 ? std::vector<std::uint8_t>(data + 1, data + size) : WithHeader(data + 1, size - 1);
  Ref next = 1;
  auto allocate = [&next]() -> Ref { return next < 0x7FFFFFF0 ? next++ : 0; };
  std::string error;
  auto doc = file::Read(bytes.data(), bytes.size(), allocate, error);
  if (!doc) return 0;
  CheckDxf(dxf::Write(*doc, dxf::Version::R2007));
  CheckDxf(dxf::Write(*doc, dxf::Version::R2000));
  return 0;
}
