// The library-wide records and scalars of a loaded library: zero at load, kept between entry calls.
#pragma once

#include "records.h"

#include <cstdint>
#include <string>

namespace spr {

constexpr int kDesignCapacity = 20;       // variants the engine may return
constexpr int kDesignVariantSlots = 21;   // one more for a user variant

extern SpringInput Input;
extern SpringResult CurrentSpring;
extern SpringResult VerifyResult;
extern SpringResult DesignVariants[kDesignVariantSlots];
extern std::int32_t SelectedVariant;
extern std::int32_t CalcKind;   // 0, kCalcDesign or kCalcVerify
extern char SpringKind;         // 0 until chosen, then kTorsionKind
extern std::int32_t EditMode;   // 1 while a placed spring is edited
// The whole parameter block of the placed spring being edited, as the entry read it (its tail keeps how the
// spring was drawn); zero outside an edit.
extern MacroBlock EditedBlock;
// Folder of the library's own file, ending in '/'.
extern std::string LibraryFolder;

// Clears `Input` (all 1480 bytes), as every wizard run starts.
void ClearInput();
// `SpringKind` := 'i' and `Input.KindCode` := 105.
void SetTorsionKind();
// Back to the state of a freshly loaded library (tests and library unload).
void ResetLibraryState();

}  // namespace spr
