// Reader of the engine's version record: a scan of the file for the marker, confirmed by the check word.
#include "engine_version.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace spr {
namespace {

constexpr std::size_t kRecordSize = 20;
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;  // no engine is this large

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::string EngineVersion::text() const {
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(release) + '.' +
         std::to_string(build);
}

std::uint32_t EngineVersionCheck(const EngineVersion& v) {
  return kEngineVersionSalt ^ (static_cast<std::uint32_t>(v.major) | static_cast<std::uint32_t>(v.minor) << 16) ^
         (static_cast<std::uint32_t>(v.release) | static_cast<std::uint32_t>(v.build) << 16);
}

bool ReadEngineVersion(const std::string& path, EngineVersion& version) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  if (length <= 0 || static_cast<std::size_t>(length) > kMaxFileBytes) return false;
  file.seekg(0);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), length)) return false;

  const unsigned char* marker = reinterpret_cast<const unsigned char*>(kEngineVersionMarker);
  auto at = bytes.begin();
  while (true) {
    at = std::search(at, bytes.end(), marker, marker + sizeof kEngineVersionMarker);
    if (at == bytes.end() || static_cast<std::size_t>(bytes.end() - at) < kRecordSize) return false;
    const unsigned char* p = &*at;
    EngineVersion candidate;
    candidate.major = U16(p + 8);
    candidate.minor = U16(p + 10);
    candidate.release = U16(p + 12);
    candidate.build = U16(p + 14);
    if (U32(p + 16) == EngineVersionCheck(candidate)) {
      version = candidate;
      return true;
    }
    ++at;  // the marker's bytes by chance: look further
  }
}

}  // namespace spr
