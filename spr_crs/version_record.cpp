// The version record of this module, in its own section, for readers that do not load the module.
#include "engine_version.h"

#include <cstdint>

#ifndef SPR_CRS_VERSION_MAJOR
#define SPR_CRS_VERSION_MAJOR 1
#define SPR_CRS_VERSION_MINOR 0
#define SPR_CRS_VERSION_RELEASE 0
#define SPR_CRS_VERSION_BUILD 0
#endif

namespace {

#pragma pack(push, 1)
struct VersionRecord {
  char marker[8];
  std::uint16_t major, minor, release, build;
  std::uint32_t check;
};
#pragma pack(pop)
static_assert(sizeof(VersionRecord) == 20);

}  // namespace

// "used" keeps the record although nothing refers to it.
__attribute__((used, section(".spr_version"))) const VersionRecord kSprCrsVersionRecord{
    {'S', 'P', 'R', 'C', 'R', 'S', 'V', '\x01'},
    SPR_CRS_VERSION_MAJOR,
    SPR_CRS_VERSION_MINOR,
    SPR_CRS_VERSION_RELEASE,
    SPR_CRS_VERSION_BUILD,
    spr::kEngineVersionSalt ^ (static_cast<std::uint32_t>(SPR_CRS_VERSION_MAJOR) |
                               static_cast<std::uint32_t>(SPR_CRS_VERSION_MINOR) << 16) ^
        (static_cast<std::uint32_t>(SPR_CRS_VERSION_RELEASE) | static_cast<std::uint32_t>(SPR_CRS_VERSION_BUILD) << 16)};
