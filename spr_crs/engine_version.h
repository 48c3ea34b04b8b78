// The version record of spr_crs.so and its reader. The record sits in the module's section ".spr_version";
// the reader finds it in the file's bytes, so the about box learns the version without loading the engine.
#pragma once

#include <cstdint>
#include <string>

namespace spr {

// Byte format (20 bytes, little-endian, packed):
//   0  8 bytes  marker "SPRCRSV\x01"
//   8  uint16   major
//  10  uint16   minor
//  12  uint16   release
//  14  uint16   build
//  16  uint32   check = 0x5A17C0DE ^ (major | minor << 16) ^ (release | build << 16)
inline constexpr char kEngineVersionMarker[8] = {'S', 'P', 'R', 'C', 'R', 'S', 'V', '\x01'};
inline constexpr std::uint32_t kEngineVersionSalt = 0x5A17C0DE;

struct EngineVersion {
  std::uint16_t major = 0, minor = 0, release = 0, build = 0;
  std::string text() const;  // "major.minor.release.build"
};

std::uint32_t EngineVersionCheck(const EngineVersion& version);

// Reads the version record of the engine file at `path`; false when the file cannot be read or holds no
// valid record.
bool ReadEngineVersion(const std::string& path, EngineVersion& version);

}  // namespace spr
