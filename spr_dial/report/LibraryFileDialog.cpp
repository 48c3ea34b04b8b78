// The file dialog as the report commands ask for it.
#include "LibraryFileDialog.h"

#include "library_state.h"
#include "message_service.h"
#include "whole_file.h"
#include "translation.h"

namespace spr::report {

std::optional<std::string> ChooseLibraryFile(FileDialogKind kind, const std::string& pattern,
                                             const char* filter) {
  FileDialogRequest request;
  request.kind = kind;
  request.initialFolder = LibraryFolder;
  request.fileName = pattern;
  request.defaultExtension = pattern;
  request.filter = Translate(filter);
  return FileDialogs().choose(request);
}

bool MayReplace(const std::string& fileName, const char* failure, bool& replaceReadOnly) {
  replaceReadOnly = false;
  const WriteFault fault = TargetFault(fileName, false);
  if (fault == WriteFault::None) return true;
  if (fault == WriteFault::ReadOnly) {
    const std::string question = Translate("Файл защищен от записи:") + "\r\n" + fileName + "\r\n" +
                                 Translate("Заменить его?");
    if (ShowMessage(question, MessageIcon::Exclamation, MessageButtons::YesNo) != MessageAnswer::Yes) return false;
    replaceReadOnly = true;
    return true;
  }
  WriteResult refused;
  refused.fault = fault;
  ShowMessage(Translate(failure) + "\r\n" + fileName + "\r\n" + Translate(WriteFaultText(refused).c_str()),
              MessageIcon::Exclamation);
  return false;
}

}  // namespace spr::report
