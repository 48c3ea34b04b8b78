// The calling interface of the calculation engine spr_crs.so, shared by the library and the engine.
// Records travel by value (copied whole), results are one byte. No exception crosses it.
#pragma once

#include "records.h"

#include <cstdint>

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

using ProjektFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringInput input, SpringResult* variants,
                                             std::int32_t capacity);
using VerifyFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringInput input, SpringResult* result);
using UserFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringInput input, std::int32_t tabIndex,
                                          SpringResult* current);
using SaveTmpFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringResult spring, std::int32_t calcKind);
using SaveUseFn = std::uint8_t(SPR_STDCALL*)(std::int32_t size, SpringResult spring, std::int32_t calcKind,
                                             const ShortString* fileName);

}  // namespace spr::engine_abi
