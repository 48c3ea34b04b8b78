// The exports of spr_dial.so: C linkage, default visibility, plain machine words only.
#include <cstdint>

#include "EntryProcedure.h"
#include "QtFileDialogService.h"
#include "QtMessageService.h"
#include "engine_abi.h"
#include "file_dialog_service.h"
#include "message_service.h"
#include "tvAPI2D5.h"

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
