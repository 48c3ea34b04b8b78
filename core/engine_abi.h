// The calling interface of the calculation engine spr_crs.so, shared by the library and the engine.
// Records travel by value (copied whole), results are one byte. No exception crosses it.
#pragma once

#include "records.h"

#include <cstdint>
#include <string_view>

#if defined(_WIN32) && !defined(_WIN64)
#define SPR_STDCALL __stdcall
#else
#define SPR_STDCALL
#endif

namespace spr::engine_abi {

inline constexpr const char* kEngineFile = "spr_crs.so";
inline constexpr const char* kProjekt = "ECCRSPROJEKT";
inline constexpr const char* kVerify = "ECCRSVERIFY";
inline constexpr const char* kUser = "ECCRSUSER";
inline constexpr const char* kSaveTmp = "ECCRSPSAVETMP";
inline constexpr const char* kSaveUse = "ECCRSPSAVEUSE";
inline constexpr const char* kSpringData = "ECCRSPSPRINGDATA";

using ProjektFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringInput input, SpringResult* variants,
                                             std::int32_t capacity);
using VerifyFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringInput input, SpringResult* result);
using UserFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringInput input, std::int32_t tabIndex,
                                          SpringResult* current);
using SaveTmpFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringResult spring, std::int32_t calcKind);
using SaveUseFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringResult spring, std::int32_t calcKind,
                                             const ShortString* fileName);
// The text the two entries above write for the spring, into `buffer` of `capacity` bytes instead of a file:
// its length, 0 for a record that describes no spring, more than `capacity` (nothing copied) when it does
// not fit. A reader that needs only the spring's lines then writes no file.
using SpringDataFn = std::int32_t(SPR_STDCALL*)(std::int32_t size, SpringResult spring, std::int32_t calcKind,
                                                char* buffer, std::int32_t capacity);

}  // namespace spr::engine_abi

// The result codes of the entries: the engine answers with them, the shell picks its message by them.
namespace spr::engine {

// The delivery condition the engine writes ("MatCondition") for wire that is cold-drawn and never
// heat-treated after coiling; every other condition of its table is a steel hardened and tempered.
inline constexpr std::string_view kColdDrawnCondition = "холоднотянутая, без термической обработки после навивки";

// Codes of the design entry, as the shell's table reads them.
enum DesignCode : std::uint8_t {
  kDesignOk = 0,
  kDesignImpossible = 1,     // no spring carries the loads, or the inputs make no spring
  kDesignSize = 2,           // record size other than 1480
  kDesignStructure = 3,      // not a torsion spring design input
  kDesignNoAllowStress = 4,  // the input's permissible bending stress is needed and missing
};

// Codes of the verification entry.
enum VerifyCode : std::uint8_t {
  kVerifyOk = 0,
  kVerifySilent = 1,         // the shell says nothing; the engine never answers it
  kVerifySize = 2,
  kVerifyStructure = 3,
  kVerifySlender = 4,        // D > 11 d: make D smaller or d larger
  kVerifyStocky = 5,         // D < 4 d: make D larger or d smaller
  kVerifyNoAllowStress = 6,
  kVerifyImpossible = 7,     // the inputs describe no spring (zero, negative, not a number, overflow)
  kVerifyTurns = 8,          // the spring does not carry its loads: a matter of the number of turns
  kVerifyWireRange = 9,      // the wire diameter lies outside its material's range
};

// Codes of the user variant entry.
enum UserCode : std::uint8_t {
  kUserOk = 0,
  kUserFailed = 1,           // no valid spring with the parameters given
  kUserSize = 2,
  kUserStructure = 3,
};

}  // namespace spr::engine
