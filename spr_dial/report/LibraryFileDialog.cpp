// The file dialog as the report commands ask for it.
#include "LibraryFileDialog.h"

#include "library_state.h"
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

}  // namespace spr::report
