// The exports of spr_dial.so: C linkage, default visibility, plain machine words only.
#include <cstdint>

#include "BatchBuild.h"
#include "EntryProcedure.h"
#include "QtFileDialogService.h"
#include "QtMessageService.h"
#include "engine_abi.h"
#include "file_dialog_service.h"
#include "message_service.h"
#include "library_state.h"
#include "module_path.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#define SPR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// "Пружины кручения" in Windows-1251.
constexpr char kLibraryName[] = "\xCF\xF0\xF3\xE6\xE8\xED\xFB\x20\xEA\xF0\xF3\xF7\xE5\xED\xE8\xFF";

void* HostWindow() { return GetHWindow(); }
std::int32_t HostEditMacroMode() { return EditMacroMode(); }
std::int32_t HostGetMacroParam(std::int32_t ref, void* buffer, std::int32_t length) {
  return GetMacroParam(ref, buffer, length);
}

// Message boxes and file dialogs of the product: Qt's, owned by the bound host window.
void InstallQtServices() {
  static spr::QtMessageService messages;
  static spr::QtFileDialogService dialogs;
  static bool installed = false;
  if (installed) return;
  installed = true;
  spr::SetMessageService(&messages);
  spr::SetFileDialogService(&dialogs);
}

}  // namespace

SPR_EXPORT void SPR_STDCALL ECCRS() {
  InstallQtServices();
  const spr::entry::HostOperations host{&HostWindow, &HostEditMacroMode, &HostGetMacroParam};
  spr::entry::EntryProcedure(spr::entry::kEntryCommand, host);
}

SPR_EXPORT const char* SPR_STDCALL LIBRARYNAME() { return kLibraryName; }

SPR_EXPORT std::int32_t SPR_STDCALL LIBRARYID() { return spr::entry::kLibraryId; }

SPR_EXPORT void SPR_STDCALL LIBRARYENTRYDEMO(std::int32_t) {}

// Builds a spring from an input file without windows, for the host's batch runs. `items` are `count`
// zero-terminated UTF-8 "key=value" texts (see BatchBuild.h); on failure the reason (UTF-8, Russian) is
// copied into `message` (at most messageSize bytes, always terminated). Returns 0 built, 2 bad input,
// 3 output not written.
SPR_EXPORT std::int32_t SPR_STDCALL SPRINGBATCH(const char* const* items, std::int32_t count, char* message,
                                                std::int32_t messageSize) {
  std::string error;
  std::int32_t result = spr::drawing::kBatchBadInput;
  try {
    // A host may build many springs with the library loaded: each starts from the records as loaded.
    spr::ResetLibraryState();
    static const int anchor = 0;
    spr::LibraryFolder = spr::ModuleFolderOf(&anchor);
    spr::LoadDictionary(spr::LibraryFolder + spr::kDictionaryFile);
    std::vector<std::string> list;
    for (std::int32_t i = 0; items && i < count; ++i)
      if (items[i]) list.emplace_back(items[i]);
    spr::drawing::BatchRequest request;
    if (spr::drawing::ParseBatchRequest(list, request, error)) result = spr::drawing::RunBatch(request, error);
  } catch (const std::exception& e) {
    error = std::string("внутренняя ошибка: ") + e.what();
    result = spr::drawing::kBatchNotWritten;
  } catch (...) {
    error = "внутренняя ошибка";
    result = spr::drawing::kBatchNotWritten;
  }
  if (message && messageSize > 0) {
    const std::size_t n = std::min(error.size(), static_cast<std::size_t>(messageSize - 1));
    std::memcpy(message, error.data(), n);
    message[n] = '\0';
  }
  return result;
}
