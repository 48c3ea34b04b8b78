// A small application library for the host's tests: answers LIBRARYNAME / LIBRARYID and, on ECCRS, places
// a macro with a parameter block, or, in edit mode, reads the edited block and places its successor.
#include "host_records.h"
#include "tvAPI2D5.h"

#include <cstring>
#include <vector>

namespace {
int calls = 0;
int editCalls = 0;
std::vector<unsigned char> lastBlock;
void* lastWindow = nullptr;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* LIBRARYNAME() {
  return "\xd2\xe5\xf1\xf2\xee\xe2\xe0\xff";  // "Тестовая"
}
__attribute__((visibility("default"))) std::int32_t LIBRARYID() { return 77; }

__attribute__((visibility("default"))) void ECCRS() {
  ++calls;
  lastWindow = GetHWindow();
  unsigned char block[1480];
  std::memset(block, 0x11, sizeof block);
  if (EditMacroMode()) {
    ++editCalls;
    std::int32_t n = GetMacroParam(0, block, sizeof block);
    lastBlock.assign(block, block + (n > 0 ? n : 0));
    block[0] = static_cast<unsigned char>(block[0] + 1);  // the edited spring differs a little
  }
  std::int32_t macro = Macro(0);
  EndObj();
  std::int32_t group = NewGroup(0);
  LineSeg(0, 0, 40, 0, tvhost::kStyleMain);
  Circle(20, 0, 10, tvhost::kStyleMain);
  EndGroup();
  tvAddObjectToMacro(macro, group);
  MoveObj(macro, 100, 100);
  SetMacroParam(macro, block, sizeof block, 0, 0, tvhost::kLibraryRunning);
}

// For the tests: how often ECCRS ran, how often in edit mode, the block read, the window seen.
__attribute__((visibility("default"))) int FakeCalls() { return calls; }
__attribute__((visibility("default"))) int FakeEditCalls() { return editCalls; }
__attribute__((visibility("default"))) const unsigned char* FakeLastBlock(int* size) {
  *size = static_cast<int>(lastBlock.size());
  return lastBlock.data();
}
__attribute__((visibility("default"))) void* FakeLastWindow() { return lastWindow; }
}
