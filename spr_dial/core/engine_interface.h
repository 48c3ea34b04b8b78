// Calls into the calculation engine: load spr_crs.so from LibraryFolder by absolute path, look up the entry,
// call, unload, for every call. Calls are made only when SpringKind is 'i'.
#pragma once

#include "records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace spr {

// Result codes of our own for a call that could not be made (the engine never returns them).
inline constexpr std::uint8_t kEngineNotLoaded = 250;  // spr_crs.so missing or not loadable
inline constexpr std::uint8_t kEntryNotFound = 251;    // the entry is not exported
inline constexpr std::uint8_t kKindNotTorsion = 252;   // SpringKind is not 'i': no call

// "ECCRSPROJEKT" with Input, DesignVariants and capacity 20. VerifyResult is cleared before loading,
// DesignVariants[0] once the entry is found.
std::uint8_t fnCalcProjekt();
// "ECCRSVERIFY" with Input and VerifyResult (cleared before loading and once the entry is found); after
// the call VerifyResult is copied into CurrentSpring. Without a call CurrentSpring keeps the spring it holds.
std::uint8_t fnCalcVerify();
// "ECCRSUSER" with Input, the active tab and CurrentSpring. A call that could not be made gives its code
// above (not 0: CurrentSpring does not hold a user variant then).
std::uint8_t fnCalcUser(std::int32_t tabIndex);
// "ECCRSPSAVETMP": true when LibraryFolder + "spr_crs.tmp" now describes the spring; its text is then kept
// in memory (ExchangeBytes, exchange_file.h), written and read under the exchange lock.
bool fnSaveTmp(const SpringResult& spring, std::int32_t calcKind);
// "ECCRSPSAVEUSE": the engine writes the spring's input data to fileName. True when the call was made.
// A name that is no short string (over 255 Windows-1251 characters, or a character that code page lacks)
// would name another file: nothing is called then.
bool fnSaveUse(const SpringResult& spring, std::int32_t calcKind, const std::string& fileName);
// "ECCRSPSPRINGDATA": the text the engine writes for the spring (as into "spr_crs.tmp"), handed back
// without a file; empty when the record describes no spring, nullopt when the call could not be made (no
// engine, an engine without the entry, another kind of spring).
std::optional<std::string> fnSpringData(const SpringResult& spring, std::int32_t calcKind);
// prSaveData: "ECCRSPSAVEUSE" of CurrentSpring to LibraryFolder + "spr_crs.tmp", kept in memory as
// fnSaveTmp keeps it; true when the file was written and read back.
bool prSaveData();

// The message for a call that could not be made (translated, lines joined with CR LF), or empty for an
// engine code.
std::string EngineFailureText(std::uint8_t code);

}  // namespace spr
