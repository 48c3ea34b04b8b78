// The one set of library-wide records.
#include "library_state.h"

#include "exchange_file.h"

#include <cstring>

namespace spr {

SpringInput Input{};
SpringResult CurrentSpring{};
SpringResult VerifyResult{};
SpringResult DesignVariants[kDesignVariantSlots]{};
std::int32_t SelectedVariant = 0;
std::int32_t CalcKind = 0;
char SpringKind = 0;
std::int32_t EditMode = 0;
MacroBlock EditedBlock{};
std::string LibraryFolder;

void ClearInput() { std::memset(&Input, 0, sizeof Input); }

void SetTorsionKind() {
  SpringKind = kTorsionKind;
  Input.KindCode = kTorsionKindCode;
}

void ResetLibraryState() {
  ClearInput();
  std::memset(&CurrentSpring, 0, sizeof CurrentSpring);
  std::memset(&VerifyResult, 0, sizeof VerifyResult);
  std::memset(DesignVariants, 0, sizeof DesignVariants);
  SelectedVariant = 0;
  CalcKind = 0;
  SpringKind = 0;
  EditMode = 0;
  std::memset(&EditedBlock, 0, sizeof EditedBlock);
  LibraryFolder.clear();
  ClearExchange();
}

}  // namespace spr
