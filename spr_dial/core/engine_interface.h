// Calls into the calculation engine: load spr_crs.so from LibraryFolder by absolute path, look up the entry,
// call, unload, for every call. Calls are made only when SpringKind is 'i'.
#pragma once

#include "records.h"

#include <cstdint>
#include <string>

namespace spr {

// Result codes of our own for a call that could not be made (the engine never returns them).
inline constexpr std::uint8_t kEngineNotLoaded = 250;  // spr_crs.so missing or not loadable
inline constexpr std::uint8_t kEntryNotFound = 251;    // the entry is not exported
inline constexpr std::uint8_t kKindNotTorsion = 252;   // SpringKind is not 'i': no call

// "ECCRSPROJEKT" with Input, DesignVariants and capacity 20.
std::uint8_t fnCalcProjekt();
// "ECCRSVERIFY" with Input and VerifyResult; on return VerifyResult is copied into CurrentSpring.
std::uint8_t fnCalcVerify();
// "ECCRSUSER" with Input, the active tab and CurrentSpring; 0 when the library or entry is missing.
std::uint8_t fnCalcUser(std::int32_t tabIndex);
// "ECCRSPSAVETMP": true when LibraryFolder + "spr_crs.tmp" now describes the spring.
bool fnSaveTmp(const SpringResult& spring, std::int32_t calcKind);
// "ECCRSPSAVEUSE": the engine writes the spring's input data to fileName (cut to 255 characters).
void fnSaveUse(const SpringResult& spring, std::int32_t calcKind, const std::string& fileName);
// prSaveData: "ECCRSPSAVEUSE" of CurrentSpring to LibraryFolder + "spr_crs.tmp".
void prSaveData();

// The message for a call that could not be made, or empty for an engine code.
std::string EngineFailureText(std::uint8_t code);

}  // namespace spr
