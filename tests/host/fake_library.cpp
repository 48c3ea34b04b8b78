// A small application library for the host's tests: answers LIBRARYNAME / LIBRARYID and, on ECCRS, places
// a macro with a parameter block, or, in edit mode, reads the edited block and places its successor. Its
// SPRINGBATCH draws a circle of the radius its input's name gives, or fails as that name asks.
#include "host_records.h"
#include "tvAPI2D5.h"

#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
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

// "input=NAME": NAME "crash" ends the process as a failed assertion would (abort, which no sanitizer
// catches), "hang" never returns, as a build caught in an endless loop, "refuse" answers 2 with a message,
// "leak" writes to standard output as a careless library might; every name but the first two adds a circle to the current drawing, made when there is none, as the
// library places an assembly (so a host that kept the drawings of the springs before would write them again).
__attribute__((visibility("default"))) std::int32_t SPRINGBATCH(const char* const* items, std::int32_t count,
                                                                char* message, std::int32_t size) {
  std::string input;
  for (std::int32_t i = 0; i < count; ++i)
    if (std::strncmp(items[i], "input=", 6) == 0) input = items[i] + 6;
  if (input.find("crash") != std::string::npos) std::abort();
  if (input.find("hang") != std::string::npos)
    for (;;) ::pause();
  if (input.find("refuse") != std::string::npos) {
    std::strncpy(message, "\xd0\xbe\xd1\x82\xd0\xba\xd0\xb0\xd0\xb7\nsecond line", static_cast<std::size_t>(size) - 1);
    return 2;
  }
  if (input.find("leak") != std::string::npos) std::fputs("library output\n", stdout);
  tvhost::NewDocumentRecord record{};
  record.Sheets = 1;
  record.Kind = tvhost::kDocumentDrawing;
  record.Format = 4;
  record.Frame = 0;
  record.Orientation = 0;
  if (tvGetCurrentDocument(tvhost::kDocumentDrawing) == 0 && PascalCreateDocument(&record) == 0) return 3;
  Circle(0, 0, 10, tvhost::kStyleMain);
  return 0;
}
}
