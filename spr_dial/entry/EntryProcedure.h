// The lifetime of one call of the library's entry: bind the library's windows to the host's main window,
// restore a placed spring when the host edits one, run the modal wizard, release everything.
#pragma once

#include "records.h"

#include <cstdint>

class QWidget;

namespace spr::entry {

inline constexpr std::uint16_t kEntryCommand = 100;
inline constexpr std::int32_t kLibraryId = 100;

// The host operations the entry uses (the host's 2D interface in the product, fakes in tests).
struct HostOperations {
  void* (*GetHWindow)() = nullptr;
  std::int32_t (*EditMacroMode)() = nullptr;
  std::int32_t (*GetMacroParam)(std::int32_t ref, void* buffer, std::int32_t length) = nullptr;
};

// The macro-block test: false when one of the tested doubles of the block is not a number.
bool MacroBlockTest(const MacroBlock& block);

// Step 3 of the entry while the host edits a placed spring: EditMode 1, the block read into EditedBlock and
// its spring into CurrentSpring. False (EditMode 0, nothing taken) when the block fails the test.
bool TakeEditedSpring(const HostOperations& host);

// The entry procedure with a command code; only code 100 runs the wizard.
void EntryProcedure(std::uint16_t code, const HostOperations& host);

// The window the library's windows and message boxes are bound to during a call (nullptr outside).
QWidget* ApplicationWindow();

}  // namespace spr::entry
